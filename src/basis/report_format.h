// Pieces common to the text reports on a problem object: the sensitivity
// report and the problem and solution listings.

#ifndef OVIX_SRC_BASIS_REPORT_FORMAT_H
#define OVIX_SRC_BASIS_REPORT_FORMAT_H

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "env/lib_internal.h"
#include "ovix/lpx.h"

namespace ovx::report {

// Sets ROUND to 1 while it lives, so that values that are practically zero
// read as 0, and puts the caller's setting back.
class RoundOne {
  public:
    explicit RoundOne(LPX *lp) : lp_(lp), saved_(lpx_get_int_parm(lp, LPX_K_ROUND)) {
        lpx_set_int_parm(lp, LPX_K_ROUND, 1);
    }
    RoundOne(const RoundOne &) = delete;
    RoundOne &operator=(const RoundOne &) = delete;
    ~RoundOne() { lpx_set_int_parm(lp_, LPX_K_ROUND, saved_); }

  private:
    LPX *lp_;
    int saved_;
};

// A name of at most 12 characters keeps its column; a longer one takes the
// rest of the line, and the fields after it continue below, in place.
inline void put_name_field(FILE *fp, const char *name) {
    if (name == nullptr) name = "";
    if (std::strlen(name) <= 12)
        std::fprintf(fp, "%-12s ", name);
    else
        std::fprintf(fp, "%s\n%20s", name, "");
}

inline const char *stat_text(int stat) {
    switch (stat) {
    case LPX_BS:
        return "B ";
    case LPX_NL:
        return "NL";
    case LPX_NU:
        return "NU";
    case LPX_NF:
        return "NF";
    case LPX_NS:
        return "NS";
    default:
        return "??";
    }
}

// Text of a generic status of the basic solution (lpx_get_status).
inline const char *status_text(int status) {
    switch (status) {
    case LPX_OPT:
        return "OPTIMAL";
    case LPX_FEAS:
        return "FEASIBLE";
    case LPX_INFEAS:
        return "INFEASIBLE (INTERMEDIATE)";
    case LPX_NOFEAS:
        return "INFEASIBLE (FINAL)";
    case LPX_UNBND:
        return "UNBOUNDED";
    case LPX_UNDEF:
        return "UNDEFINED";
    default:
        return "???";
    }
}

// Opens fname for writing; on failure prints fail_fmt with the file name and
// the system's reason and returns NULL.
inline FILE *open_report(const char *fname, const char *fail_fmt) {
    FILE *fp = lib_ufopen(fname, "w");
    if (fp == nullptr) lib_print(fail_fmt, fname, std::strerror(errno));
    return fp;
}

// Flushes and closes a report: 0, or 1 after printing fail_fmt with the file
// name and the system's reason if the stream reports an error.
inline int close_report(FILE *fp, const char *fname, const char *fail_fmt) {
    std::fflush(fp);
    int ret = 0;
    if (std::ferror(fp)) {
        lib_print(fail_fmt, fname, std::strerror(errno));
        ret = 1;
    }
    lib_ufclose(fp);
    return ret;
}

} // namespace ovx::report

#endif
