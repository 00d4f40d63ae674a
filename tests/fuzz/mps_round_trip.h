// The round trip of both MPS formats: what their writers can write, the
// settings they are tried with, and what the copy must keep.

#ifndef OVIX_TESTS_FUZZ_MPS_ROUND_TRIP_H
#define OVIX_TESTS_FUZZ_MPS_ROUND_TRIP_H

#include "fuzz/fuzz_support.h"

namespace ovx_fuzz {

// Whether the writers can put x in their 12 characters: %G with 12 down to
// 6 significant digits (%E below 0.002), the exponent without '+' and
// leading zeros.  They end the process on any other number.
bool mps_number_fits(double x);

// Numbers that come back within the writers' precision: those that fit,
// except the ones of magnitude below 1e-307, which 12 characters may round
// below the smallest normal number, which the readers read as 0.
bool mps_number_keeps(double x);

// No rows or no columns and numbers that do not fit end the writers; the
// round trip is checked when every number written comes back.
bool mps_writable(LPX *lp);

// Original names, one or two pairs a line, with or without the header and
// (fixed format) the repeated column and vector names: the problem read back
// is the same whichever is chosen.
void mps_prepare(LPX *lp, uint32_t variant);

// The name the writer gives the problem ('P'), row k ('R'; 0 is the
// objective) or column k ('C'); "" for none.
using MpsName = std::string (*)(LPX *lp, char what, int k);

// The name of the problem, row or column in the object.
const char *object_name(LPX *lp, char what, int k);

// The name generated for row or column k: "R%07d" or "C%07d".
std::string generated_name(char what, int k);

// Both writers generate a name in place of one of the generated form for
// another number (which could be written twice) and of the row name 'MARKER'
// (which would make a marker line).
bool reserved_name(const char *name, char what, int k);

// The copy keeps rows, columns, their order and the names given by name;
// numbers come back within the writers' 12 characters.  A problem without a
// free row gets its objective as a first extra row.
void mps_compare(LPX *a, LPX *b, MpsName name);

} // namespace ovx_fuzz

#endif
