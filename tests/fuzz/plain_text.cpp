// Fuzz target of the plain text problem reader.
//
// The format declares its sizes and rows and columns need no lines of their
// own, so a few bytes can legitimately ask for millions of rows.  Inputs that
// declare more than kMaxCount rows or columns are skipped, unless they declare
// at least kRefused, which the reader must refuse within its memory limit
// (10^8 records of over 20 bytes) without building anything.

#include <climits>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

using namespace ovx_fuzz;

constexpr long long kMaxCount = 10000;
constexpr long long kRefused = 100000000;

bool is_blank(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// The row and column counts of the problem line, the first line not a
// comment: "P class sense m n nnz".  A count that is not a plain number is
// left to the reader.
bool declares_too_many(const uint8_t *data, size_t size) {
    size_t pos = 0;
    while (pos < size && data[pos] == '*')
        while (pos < size && data[pos++] != '\n') {
        }
    std::vector<std::string> items;
    while (pos < size && data[pos] != '\n' && items.size() < 5) {
        while (pos < size && is_blank(data[pos])) pos++;
        std::string item;
        while (pos < size && data[pos] != '\n' && !is_blank(data[pos]))
            item += static_cast<char>(data[pos++]);
        if (!item.empty()) items.push_back(item);
    }
    // The rows are added once their count is read, before the rest of the
    // line is looked at.
    if (items.empty() || items[0] != "P") return false;
    for (size_t k = 3; k < items.size(); k++) {
        char *end;
        long long count = std::strtoll(items[k].c_str(), &end, 10);
        if (*end == '\0' && count > kMaxCount && count < kRefused) return true;
    }
    return false;
}

bool always(LPX *) {
    return true;
}

void no_settings(LPX *, uint32_t) {}

const ProblemFormat kFormat = {lpx_read_prob, lpx_write_prob, no_settings, always,
                               expect_plain_text_copy};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (declares_too_many(data, size)) return -1; // not added to the corpus
    return run_problem_reader(kFormat, data, size);
}
