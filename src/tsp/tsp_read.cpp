// Reader of travelling-salesman instances and tours in a subset of the
// TSPLIB format, and the release of the record it builds.
//
// The arrays of a section are built only once the section has been read:
// until then its data grow with what the file holds, so that a short file
// that declares a huge dimension fails at its end instead of having the
// library take memory for nodes that never come.

#include <cerrno>
#include <cfloat>
#include <cstring>

#include "io/io_internal.h"
#include "ovix/tsp.h"

using ovx::Block;
using namespace ovx::io;

namespace {

constexpr int kKeywordMax = 31;
constexpr int kTokenMax = 255;
constexpr int kCommentMax = 255;

// Whether the library can still take a block of the given size without
// reaching its memory limit; the slack covers the small blocks (names,
// the record) that a read takes besides its arrays.
bool room_for(double bytes) {
    constexpr double kSlack = 4096;
    const LIBENV *env = lib_env_ptr();
    return bytes + LIB_MEM_SIZE + kSlack <= static_cast<double>(env->mem_limit) - env->mem_total;
}

// Array that doubles up to a known final length.
template <typename T>
class Growing {
  public:
    explicit Growing(long long most) : most_(most) {}
    int size() const { return size_; }
    T &operator[](int k) const { return buf_[k]; }
    // false when the library has no room for the larger array
    bool push(const T &x) {
        if (size_ == cap_ && !reserve(cap_ < 1024 ? 1024 : 2LL * cap_)) return false;
        xassert(size_ < cap_);
        buf_[size_++] = x;
        return true;
    }
    bool reserve(long long cap) {
        if (cap > most_) cap = most_;
        if (cap <= cap_) return true;
        if (!room_for(static_cast<double>(cap) * sizeof(T))) return false;
        Block<T> bigger(static_cast<int>(cap));
        if (size_ > 0) std::memcpy(bigger.get(), buf_.get(), sizeof(T) * size_);
        buf_.reset(bigger.release());
        cap_ = static_cast<int>(cap);
        return true;
    }
    T *release() { return buf_.release(); }

  private:
    Block<T> buf_;
    int size_ = 0, cap_ = 0;
    long long most_;
};

// Owner of the record under construction; a failed read frees it.
class TspOwner {
  public:
    TspOwner() : tsp_(ovx::alloc<TSP>(1)) {
        tsp_->name = nullptr;
        tsp_->type = TSP_UNDEF;
        tsp_->comment = nullptr;
        tsp_->dimension = 0;
        tsp_->edge_weight_type = TSP_UNDEF;
        tsp_->edge_weight_format = TSP_UNDEF;
        tsp_->display_data_type = TSP_UNDEF;
        tsp_->node_x = tsp_->node_y = nullptr;
        tsp_->dply_x = tsp_->dply_y = nullptr;
        tsp_->tour = nullptr;
        tsp_->edge_weight = nullptr;
    }
    TspOwner(const TspOwner &) = delete;
    TspOwner &operator=(const TspOwner &) = delete;
    ~TspOwner() {
        if (tsp_ != nullptr) tsp_free_data(tsp_);
    }
    TSP *get() const { return tsp_; }
    TSP *release() {
        TSP *tsp = tsp_;
        tsp_ = nullptr;
        return tsp;
    }

  private:
    TSP *tsp_;
};

// A keyword of a file and the code it stands for.
struct Code {
    const char *keyword;
    int code;
};

const Code kTypes[] = {{"TSP", TSP_TSP}, {"ATSP", TSP_ATSP}, {"TOUR", TSP_TOUR}};
const Code kWeightTypes[] = {{"EXPLICIT", TSP_EXPLICIT},
                             {"EUC_2D", TSP_EUC_2D},
                             {"CEIL_2D", TSP_CEIL_2D},
                             {"GEO", TSP_GEO},
                             {"ATT", TSP_ATT}};
const Code kWeightFormats[] = {{"FUNCTION", TSP_FUNCTION},
                               {"FULL_MATRIX", TSP_FULL_MATRIX},
                               {"UPPER_ROW", TSP_UPPER_ROW},
                               {"LOWER_DIAG_ROW", TSP_LOWER_DIAG_ROW}};
const Code kDisplayTypes[] = {{"COORD_DISPLAY", TSP_COORD_DISPLAY},
                              {"TWOD_DISPLAY", TSP_TWOD_DISPLAY}};

// A node of a coordinate section, with the line that gave it.
struct NodeLine {
    int node, line;
    double x, y;
};

// A node of the tour, with the line that gave it.
struct TourNode {
    int node, line;
};

bool is_keyword_char(int c) {
    return ('A' <= c && c <= 'Z') || ('a' <= c && c <= 'z') || ('0' <= c && c <= '9') || c == '_';
}

char *copy_text(const char *text) {
    char *s = ovx::alloc<char>(static_cast<int>(std::strlen(text)) + 1);
    std::strcpy(s, text);
    return s;
}

class TspReader : public CharReader {
  public:
    TspReader(const char *fname, FILE *fp, TSP *tsp) : CharReader(fname, fp), tsp_(tsp) {}
    void read();

  private:
    void skip_blanks() {
        while (c_ == ' ') read_char();
    }
    // Letters, digits and underscores into kw_; fails when there are none.
    const char *keyword();
    void colon(const char *entry);
    // The next token into tok_, on this line or, across lines, on the next
    // one that has one; false when there is none.
    bool token(bool across);
    void end_of_line();
    int integer(bool across);
    double number();
    // ": KEYWORD" with the keyword one of the table's; the line ends there.
    template <size_t N>
    int coded_entry(const char *entry, const Code (&table)[N], const char *complaint);
    void need_dimension();
    [[noreturn]] void no_memory(const char *section);

    void read_name();
    void read_comment();
    void read_dimension();
    void read_coords(const char *section, double *&x, double *&y);
    void read_tour();
    void read_edge_weights();

    TSP *tsp_;
    char kw_[kKeywordMax + 1];
    char tok_[kTokenMax + 1];
};

const char *TspReader::keyword() {
    skip_blanks();
    int len = 0;
    while (is_keyword_char(c_)) {
        if (len == kKeywordMax) {
            kw_[len] = '\0';
            fail("keyword `%s...' too long", kw_);
        }
        kw_[len++] = static_cast<char>(c_);
        read_char();
    }
    kw_[len] = '\0';
    if (len == 0) fail("missing keyword");
    return kw_;
}

void TspReader::colon(const char *entry) {
    skip_blanks();
    if (c_ != ':') fail("missing colon after `%s'", entry);
    read_char();
}

bool TspReader::token(bool across) {
    while (c_ == ' ' || (across && c_ == '\n')) read_char();
    int len = 0;
    while (c_ != ' ' && c_ != '\n' && c_ != kEof) {
        if (len == kTokenMax) {
            tok_[len] = '\0';
            fail("token `%.31s...' too long", tok_);
        }
        tok_[len++] = static_cast<char>(c_);
        read_char();
    }
    tok_[len] = '\0';
    return len > 0;
}

void TspReader::end_of_line() {
    skip_blanks();
    if (c_ != '\n' && c_ != kEof) fail("extra symbols detected");
}

int TspReader::integer(bool across) {
    if (!token(across)) fail("missing integer");
    int x = 0;
    if (lib_str2int(tok_, &x) != 0) fail("integer `%s' invalid", tok_);
    return x;
}

double TspReader::number() {
    if (!token(false)) fail("missing number");
    double x = 0.0;
    if (lib_str2dbl(tok_, &x) != 0) fail("number `%s' invalid", tok_);
    return x;
}

template <size_t N>
int TspReader::coded_entry(const char *entry, const Code (&table)[N], const char *complaint) {
    colon(entry);
    const char *word = keyword();
    for (const Code &c : table) {
        if (std::strcmp(word, c.keyword) == 0) {
            end_of_line();
            lib_print("tsp_read_data: %s: %s", entry, c.keyword);
            return c.code;
        }
    }
    fail("%s `%s' not recognized", complaint, word);
}

void TspReader::need_dimension() {
    if (tsp_->dimension == 0) fail("DIMENSION entry not specified");
}

void TspReader::no_memory(const char *section) {
    fail("not enough memory for %s", section);
}

void TspReader::read_name() {
    if (tsp_->name != nullptr) fail("NAME entry multiply defined");
    colon("NAME");
    if (!token(false)) fail("NAME entry incomplete");
    end_of_line();
    tsp_->name = copy_text(tok_);
    lib_print("tsp_read_data: NAME: %s", tsp_->name);
}

void TspReader::read_comment() {
    if (tsp_->comment != nullptr) fail("COMMENT entry multiply defined");
    colon("COMMENT");
    skip_blanks();
    int len = 0;
    while (c_ != '\n' && c_ != kEof) {
        if (len == kCommentMax) fail("comment too long");
        tok_[len++] = static_cast<char>(c_);
        read_char();
    }
    tok_[len] = '\0';
    tsp_->comment = copy_text(tok_);
    lib_print("tsp_read_data: COMMENT: %s", tsp_->comment);
}

void TspReader::read_dimension() {
    if (tsp_->dimension != 0) fail("DIMENSION entry multiply defined");
    colon("DIMENSION");
    int n = integer(false);
    if (n < 1) fail("invalid dimension");
    end_of_line();
    tsp_->dimension = n;
    lib_print("tsp_read_data: DIMENSION: %d", n);
}

// n lines "node x y", one for each node.
void TspReader::read_coords(const char *section, double *&x, double *&y) {
    if (x != nullptr) fail("%s multiply specified", section);
    need_dimension();
    end_of_line();
    const int n = tsp_->dimension;
    // The final arrays must fit before anything is read for them.
    if (!room_for(2.0 * (n + 1.0) * sizeof(double))) no_memory(section);
    Growing<NodeLine> given(n);
    for (int k = 1; k <= n; k++) {
        read_char();
        int node = integer(false);
        if (!(1 <= node && node <= n)) fail("invalid node number %d", node);
        NodeLine entry{node, line_, 0.0, 0.0};
        entry.x = number();
        entry.y = number();
        end_of_line();
        if (!given.push(entry)) no_memory(section);
    }
    const int end_line = line_;
    if (!room_for(2.0 * (n + 1.0) * sizeof(double) + (n + 1.0))) no_memory(section);
    Block<double> xs(n + 1), ys(n + 1);
    Block<char> seen(n + 1);
    for (int k = 0; k <= n; k++) {
        xs[k] = ys[k] = DBL_MAX;
        seen[k] = 0;
    }
    for (int k = 0; k < n; k++) {
        const NodeLine &e = given[k];
        if (seen[e.node]) {
            line_ = e.line;
            fail("node number %d multiply specified", e.node);
        }
        seen[e.node] = 1;
        xs[e.node] = e.x;
        ys[e.node] = e.y;
    }
    line_ = end_line;
    x = xs.release();
    y = ys.release();
}

// n node numbers, spread over lines as they come, then -1.
void TspReader::read_tour() {
    if (tsp_->tour != nullptr) fail("TOUR_SECTION multiply specified");
    need_dimension();
    end_of_line();
    const int n = tsp_->dimension;
    if (!room_for((n + 1.0) * sizeof(int))) no_memory("TOUR_SECTION");
    Growing<TourNode> given(n);
    for (int k = 1; k <= n; k++) {
        int node = integer(true);
        if (!(1 <= node && node <= n)) fail("invalid node number %d", node);
        if (!given.push(TourNode{node, line_})) no_memory("TOUR_SECTION");
    }
    // Whatever stands in place of the closing -1 means more nodes than n.
    if (!token(true)) fail("missing integer");
    int last = 0;
    if (lib_str2int(tok_, &last) != 0 || last != -1) fail("extra node(s) detected");
    end_of_line();
    const int end_line = line_;
    if (!room_for((n + 1.0) * (sizeof(int) + 1))) no_memory("TOUR_SECTION");
    Block<int> tour(n + 1);
    Block<char> seen(n + 1);
    tour[0] = 0;
    for (int k = 0; k <= n; k++) seen[k] = 0;
    for (int k = 0; k < n; k++) {
        const TourNode &e = given[k];
        // A tour visits every node once.
        if (seen[e.node]) {
            line_ = e.line;
            fail("node number %d multiply specified", e.node);
        }
        seen[e.node] = 1;
        tour[k + 1] = e.node;
    }
    line_ = end_line;
    tsp_->tour = tour.release();
}

// The weights of the format in the order of the file, then spread into the
// n x n matrix in place.
void TspReader::read_edge_weights() {
    if (tsp_->edge_weight != nullptr) fail("EDGE_WEIGHT_SECTION multiply specified");
    need_dimension();
    const int format = tsp_->edge_weight_format;
    if (format == TSP_UNDEF) fail("EDGE_WEIGHT_FORMAT entry not specified");
    if (format == TSP_FUNCTION) fail("EDGE_WEIGHT_SECTION not allowed with FUNCTION format");
    end_of_line();
    const long long n = tsp_->dimension, total = n * n + 1;
    if (!room_for(static_cast<double>(total) * sizeof(int))) no_memory("EDGE_WEIGHT_SECTION");
    const long long count = format == TSP_FULL_MATRIX ? n * n
                            : format == TSP_UPPER_ROW ? n * (n - 1) / 2
                                                      : n * (n + 1) / 2;
    Growing<int> w(total);
    if (!w.push(0)) no_memory("EDGE_WEIGHT_SECTION");
    for (long long k = 1; k <= count; k++)
        if (!w.push(integer(true))) no_memory("EDGE_WEIGHT_SECTION");
    end_of_line();
    if (!w.reserve(total)) no_memory("EDGE_WEIGHT_SECTION");
    // The k-th weight of the file moves to a place at or after k and the
    // places grow with k, so going from the last weight down never
    // overwrites one that has still to move.
    const auto at = [&](long long i, long long j) -> int & { return w[(i - 1) * n + j]; };
    long long k = count;
    if (format == TSP_UPPER_ROW) {
        for (long long i = n - 1; i >= 1; i--)
            for (long long j = n; j > i; j--) at(i, j) = w[k--];
        for (long long i = 1; i <= n; i++) {
            at(i, i) = 0;
            for (long long j = i + 1; j <= n; j++) at(j, i) = at(i, j);
        }
    } else if (format == TSP_LOWER_DIAG_ROW) {
        for (long long i = n; i >= 1; i--)
            for (long long j = i; j >= 1; j--) at(i, j) = w[k--];
        for (long long i = 1; i <= n; i++)
            for (long long j = 1; j < i; j++) at(j, i) = at(i, j);
    }
    tsp_->edge_weight = w.release();
}

void TspReader::read() {
    for (;;) {
        read_char(); // the first character of the next line
        const char *key = keyword();
        if (std::strcmp(key, "NAME") == 0) {
            read_name();
        } else if (std::strcmp(key, "TYPE") == 0) {
            if (tsp_->type != TSP_UNDEF) fail("TYPE entry multiply defined");
            tsp_->type = coded_entry("TYPE", kTypes, "data type");
        } else if (std::strcmp(key, "COMMENT") == 0) {
            read_comment();
        } else if (std::strcmp(key, "DIMENSION") == 0) {
            read_dimension();
        } else if (std::strcmp(key, "EDGE_WEIGHT_TYPE") == 0) {
            if (tsp_->edge_weight_type != TSP_UNDEF)
                fail("EDGE_WEIGHT_TYPE entry multiply defined");
            tsp_->edge_weight_type =
                coded_entry("EDGE_WEIGHT_TYPE", kWeightTypes, "edge weight type");
        } else if (std::strcmp(key, "EDGE_WEIGHT_FORMAT") == 0) {
            if (tsp_->edge_weight_format != TSP_UNDEF)
                fail("EDGE_WEIGHT_FORMAT entry multiply defined");
            tsp_->edge_weight_format =
                coded_entry("EDGE_WEIGHT_FORMAT", kWeightFormats, "edge weight format");
        } else if (std::strcmp(key, "DISPLAY_DATA_TYPE") == 0) {
            if (tsp_->display_data_type != TSP_UNDEF)
                fail("DISPLAY_DATA_TYPE entry multiply defined");
            tsp_->display_data_type =
                coded_entry("DISPLAY_DATA_TYPE", kDisplayTypes, "display data type");
        } else if (std::strcmp(key, "NODE_COORD_SECTION") == 0) {
            read_coords("NODE_COORD_SECTION", tsp_->node_x, tsp_->node_y);
        } else if (std::strcmp(key, "DISPLAY_DATA_SECTION") == 0) {
            read_coords("DISPLAY_DATA_SECTION", tsp_->dply_x, tsp_->dply_y);
        } else if (std::strcmp(key, "TOUR_SECTION") == 0) {
            read_tour();
        } else if (std::strcmp(key, "EDGE_WEIGHT_SECTION") == 0) {
            read_edge_weights();
        } else if (std::strcmp(key, "EOF") == 0) {
            end_of_line();
            lib_print("tsp_read_data: %d lines were read", line_);
            return;
        } else {
            fail("keyword `%s' not recognized", key);
        }
    }
}

} // namespace

extern "C" {

TSP *tsp_read_data(const char *fname) {
    lib_print("tsp_read_data: reading TSP data from `%s'...", fname);
    File file(lib_ufopen(fname, "r"));
    if (!file) {
        lib_print("tsp_read_data: unable to open `%s' - %s", fname, std::strerror(errno));
        return nullptr;
    }
    try {
        TspOwner tsp;
        TspReader(fname, file.get(), tsp.get()).read();
        return tsp.release();
    } catch (const InputError &) {
        return nullptr;
    }
}

void tsp_free_data(TSP *tsp) {
    if (tsp == nullptr) return;
    if (tsp->name != nullptr) lib_ufree(tsp->name);
    if (tsp->comment != nullptr) lib_ufree(tsp->comment);
    if (tsp->node_x != nullptr) lib_ufree(tsp->node_x);
    if (tsp->node_y != nullptr) lib_ufree(tsp->node_y);
    if (tsp->dply_x != nullptr) lib_ufree(tsp->dply_x);
    if (tsp->dply_y != nullptr) lib_ufree(tsp->dply_y);
    if (tsp->tour != nullptr) lib_ufree(tsp->tour);
    if (tsp->edge_weight != nullptr) lib_ufree(tsp->edge_weight);
    lib_ufree(tsp);
}
}
