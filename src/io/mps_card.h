// Cards of the fixed MPS layout: 80 columns, six fields at fixed positions.
// Read by the fixed MPS reader and by the basis file reader.

#ifndef OVIX_SRC_IO_MPS_CARD_H
#define OVIX_SRC_IO_MPS_CARD_H

#include "io/io_internal.h"

namespace ovx::io {

class CardReader : public InputPlace {
  public:
    CardReader(const char *fname, FILE *fp) : InputPlace(fname), in_(fp) {}

    // Reads the next card that is not a comment; a malformed line, the end of
    // the file or a read error abandon the read with their message.
    void read_card();

    // An indicator card begins in column 1.
    bool is_indicator() const { return card_[0] != ' '; }
    // Whether the card begins with the word followed by a blank.
    bool indicator_is(const char *word) const;

    // Cuts a data card into its fields, checking the columns between them.
    void split_fields();
    // Field k (1..6) of the last split card; "" when empty.
    const char *field(int k) const { return field_[k]; }

    // Columns 15-22 of the card taken as a name field (the name of a NAME
    // card); "" when blank.
    const char *name_at_15();

  private:
    void cut_name(int first, int last, char *out) const;
    void cut_number(int first, int last, char *out) const;
    void check_blank(int first, int last, const char *what) const;

    TextInput in_;
    char card_[81];
    char field_[7][13];
};

} // namespace ovx::io

#endif
