// Names that the MPS and basis file writers put in their files.

#ifndef OVIX_SRC_IO_MPS_NAMES_H
#define OVIX_SRC_IO_MPS_NAMES_H

#include "io/io_internal.h"

namespace ovx::io {

// Room for any name a writer produces.
constexpr int kNameBuf = LPX_NAME_MAX + 1;

// Fixed format: with MPSORIG set, the object's name where the fixed reader
// gives it back (at most 8 characters, no control character, not all blank,
// not beginning with '$', which starts a comment); otherwise "R%07d" for row
// i (i = 0: the objective) and "C%07d" for column j.
const char *fixed_row_name(LPX *lp, int i, char *buf);
const char *fixed_col_name(LPX *lp, int j, char *buf);

// Free format: the object's name with blanks and control characters
// replaced by '_'; the generated name when there is none or it begins with
// '$'.
const char *free_row_name(LPX *lp, int i, char *buf);
// The same for any text; null when it cannot be written (none or a leading '$').
const char *free_text(const char *name, char *buf);
const char *free_col_name(LPX *lp, int j, char *buf);

// Names that an MPS file cannot keep, although the rules above would: one of
// the generated form for another number ("R0000007" for a row other than 7),
// which another row could be written with too, and the row name 'MARKER',
// which would turn the COLUMNS line of a coefficient in that row into a
// marker line.  The MPS writers generate a name in their place.  (Basis
// files keep them: they are read back into the problem that has them.)
bool mps_reserved_name(const char *name, char letter, int k);

} // namespace ovx::io

#endif
