// Reading and cutting the cards of the fixed MPS layout.

#include <cstring>

#include "io/mps_card.h"

namespace ovx::io {

void CardReader::read_card() {
    for (;;) {
        line_++;
        std::memset(card_, ' ', 80);
        card_[80] = '\0';
        int len = 0;
        bool any = false; // a character of this line, a carriage return included
        for (;;) {
            int c = in_.get();
            if (c == TextInput::kReadError) fail("read error - %s", in_.error_text());
            if (c == TextInput::kEof) {
                if (any) fail("missing final NL");
                fail("unexpected EOF");
            }
            any = true;
            if (c == '\n') break;
            if (c == '\r') continue;
            if (is_control(c)) fail("invalid control character 0x%02X", c);
            if (len == 80) fail("card image exceeds 80 chars");
            card_[len++] = static_cast<char>(c);
        }
        if (card_[0] != '*') return;
    }
}

bool CardReader::indicator_is(const char *word) const {
    size_t len = std::strlen(word);
    return std::memcmp(card_, word, len) == 0 && card_[len] == ' ';
}

// Columns first..last (counted from 1): trailing blanks dropped, inner and
// leading blanks replaced by '_'.
void CardReader::cut_name(int first, int last, char *out) const {
    int end = last;
    while (end >= first && card_[end - 1] == ' ') end--;
    int len = 0;
    for (int k = first; k <= end; k++) out[len++] = card_[k - 1] == ' ' ? '_' : card_[k - 1];
    out[len] = '\0';
}

// Columns first..last with every blank removed.
void CardReader::cut_number(int first, int last, char *out) const {
    int len = 0;
    for (int k = first; k <= last; k++)
        if (card_[k - 1] != ' ') out[len++] = card_[k - 1];
    out[len] = '\0';
}

void CardReader::check_blank(int first, int last, const char *what) const {
    for (int k = first; k <= last; k++)
        if (card_[k - 1] != ' ') fail("invalid data card; %s must be blank", what);
}

void CardReader::split_fields() {
    check_blank(4, 4, "column 4");
    check_blank(13, 14, "columns 13-14");
    cut_number(2, 3, field_[1]);
    cut_name(5, 12, field_[2]);
    for (int k = 3; k <= 6; k++) field_[k][0] = '\0';
    // A '$' in column 15 or 40 makes the rest of the card a comment.
    if (card_[14] == '$') return;
    check_blank(23, 24, "columns 23-24");
    check_blank(37, 39, "columns 37-39");
    cut_name(15, 22, field_[3]);
    cut_number(25, 36, field_[4]);
    if (card_[39] == '$') return;
    check_blank(48, 49, "columns 48-49");
    check_blank(62, 72, "columns 62-72");
    cut_name(40, 47, field_[5]);
    cut_number(50, 61, field_[6]);
}

const char *CardReader::name_at_15() {
    cut_name(15, 22, field_[3]);
    return field_[3];
}

} // namespace ovx::io
