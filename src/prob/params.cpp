// Control parameters: one field of the problem object per code, described
// by two tables that give the defaults and the accepted values.

#include <cfloat>
#include <iterator>

#include "prob/prob_internal.h"

using namespace ovx::prob;

namespace {

// Selects the test in accepts(); max is read only for kUpTo, so the other entries just carry 0
// there.
enum class IntRange { kAny, kUpTo, kPositive };

struct IntParm {
    int code;
    const char *name;
    // A pointer to member, so one lookup yields the place to read, write or reset in whichever
    // problem object is at hand.
    int LPX::*field;
    int def;
    IntRange range;
    unsigned max; // with kUpTo: accepted values 0..max
};

struct RealParm {
    int code;
    const char *name;
    double LPX::*field;
    double def;
    bool checked; // accepted values lo..hi if set, any value otherwise
    double lo, hi;
};

// Defaults are written by lpx_reset_parms without passing accepts(), so a changed default has to
// be kept within its own range by hand.
constexpr IntParm kIntParms[] = {
    {LPX_K_MSGLEV, "MSGLEV", &LPX::msg_lev, 3, IntRange::kUpTo, 3},
    {LPX_K_SCALE, "SCALE", &LPX::scale, 1, IntRange::kUpTo, 3},
    {LPX_K_DUAL, "DUAL", &LPX::dual, 0, IntRange::kUpTo, 1},
    {LPX_K_PRICE, "PRICE", &LPX::price, 1, IntRange::kUpTo, 1},
    {LPX_K_ROUND, "ROUND", &LPX::round, 0, IntRange::kUpTo, 1},
    {LPX_K_ITLIM, "ITLIM", &LPX::it_lim, -1, IntRange::kAny, 0},
    {LPX_K_ITCNT, "ITCNT", &LPX::it_cnt, 0, IntRange::kAny, 0},
    {LPX_K_OUTFRQ, "OUTFRQ", &LPX::out_frq, 200, IntRange::kPositive, 0},
    {LPX_K_BRANCH, "BRANCH", &LPX::branch, 2, IntRange::kUpTo, 3},
    {LPX_K_BTRACK, "BTRACK", &LPX::btrack, 2, IntRange::kUpTo, 3},
    {LPX_K_MPSINFO, "MPSINFO", &LPX::mps_info, 1, IntRange::kUpTo, 1},
    {LPX_K_MPSOBJ, "MPSOBJ", &LPX::mps_obj, 2, IntRange::kUpTo, 2},
    {LPX_K_MPSORIG, "MPSORIG", &LPX::mps_orig, 0, IntRange::kUpTo, 1},
    {LPX_K_MPSWIDE, "MPSWIDE", &LPX::mps_wide, 1, IntRange::kUpTo, 1},
    {LPX_K_MPSFREE, "MPSFREE", &LPX::mps_free, 0, IntRange::kUpTo, 1},
    {LPX_K_MPSSKIP, "MPSSKIP", &LPX::mps_skip, 0, IntRange::kUpTo, 1},
    {LPX_K_LPTORIG, "LPTORIG", &LPX::lpt_orig, 0, IntRange::kUpTo, 1},
    {LPX_K_PRESOL, "PRESOL", &LPX::presol, 0, IntRange::kUpTo, 1},
};

// Both limits are inclusive, so RELAX takes 0.0 and 1.0 themselves. Where checked is false, the
// two zeros are placeholders and limit nothing.
constexpr RealParm kRealParms[] = {
    {LPX_K_RELAX, "RELAX", &LPX::relax, 0.07, true, 0.0, 1.0},
    {LPX_K_TOLBND, "TOLBND", &LPX::tol_bnd, 1e-07, true, DBL_EPSILON, 0.001},
    {LPX_K_TOLDJ, "TOLDJ", &LPX::tol_dj, 1e-07, true, DBL_EPSILON, 0.001},
    {LPX_K_TOLPIV, "TOLPIV", &LPX::tol_piv, 1e-09, true, DBL_EPSILON, 0.001},
    {LPX_K_OBJLL, "OBJLL", &LPX::obj_ll, -DBL_MAX, false, 0.0, 0.0},
    {LPX_K_OBJUL, "OBJUL", &LPX::obj_ul, +DBL_MAX, false, 0.0, 0.0},
    {LPX_K_TMLIM, "TMLIM", &LPX::tm_lim, -1.0, false, 0.0, 0.0},
    {LPX_K_OUTDLY, "OUTDLY", &LPX::out_dly, 0.0, false, 0.0, 0.0},
    {LPX_K_TOLINT, "TOLINT", &LPX::tol_int, 1e-05, true, DBL_EPSILON, 0.001},
    {LPX_K_TOLOBJ, "TOLOBJ", &LPX::tol_obj, 1e-07, true, DBL_EPSILON, 0.001},
};

// Compares totals only: 18 integer and 10 real entries must fill the 28 codes of the range. A new
// code therefore needs an entry in one of the tables, and a code beyond PRESOL needs a new upper
// end here.
static_assert(std::size(kIntParms) + std::size(kRealParms) == LPX_K_PRESOL - LPX_K_MSGLEV + 1,
              "every code from MSGLEV to PRESOL is an int or a real parameter");

// A code of the other kind is not found either, so asking for a real parameter through the integer
// routines ends in the same fault as an unknown code.
const IntParm *find_int(int code) {
    for (const IntParm &p : kIntParms)
        if (p.code == code) return &p;
    return nullptr;
}

const RealParm *find_real(int code) {
    for (const RealParm &p : kRealParms)
        if (p.code == code) return &p;
    return nullptr;
}

bool accepts(const IntParm &p, int val) {
    switch (p.range) {
    case IntRange::kUpTo:
        // The cast folds two tests into one: -1 becomes the largest unsigned value, far above max,
        // so negative values fail together with those that are too large.
        return static_cast<unsigned>(val) <= p.max;
    case IntRange::kPositive:
        return val > 0;
    default:
        return true;
    }
}

} // namespace

extern "C" {

// Also sets the iteration count it_cnt back to 0, since it is held as a parameter. lpx_create_prob
// relies on this call to give all parameter fields their first values.
void lpx_reset_parms(LPX *lp) {
    for (const IntParm &p : kIntParms) lp->*p.field = p.def;
    for (const RealParm &p : kRealParms) lp->*p.field = p.def;
}

int lpx_get_int_parm(LPX *lp, int parm) {
    const IntParm *p = find_int(parm);
    if (p == nullptr) lib_fault("lpx_get_int_parm: parm = %d; invalid parameter", parm);
    return lp->*p->field;
}

// The value is checked before it is stored, and no solution status is touched. ITLIM accepts any
// int, its default -1 included, while OUTFRQ starts at 1.
void lpx_set_int_parm(LPX *lp, int parm, int val) {
    const IntParm *p = find_int(parm);
    if (p == nullptr) lib_fault("lpx_set_int_parm: parm = %d; invalid parameter", parm);
    if (!accepts(*p, val)) lib_fault("lpx_set_int_parm: %s = %d; invalid value", p->name, val);
    lp->*p->field = val;
}

double lpx_get_real_parm(LPX *lp, int parm) {
    const RealParm *p = find_real(parm);
    if (p == nullptr) lib_fault("lpx_get_real_parm: parm = %d; invalid parameter", parm);
    return lp->*p->field;
}

// Tightening TOLBND from 1e-07 to 1e-09 resets p_stat and d_stat, whereas raising it to 1e-06
// keeps them.
void lpx_set_real_parm(LPX *lp, int parm, double val) {
    const RealParm *p = find_real(parm);
    if (p == nullptr) lib_fault("lpx_set_real_parm: parm = %d; invalid parameter", parm);
    // Written so that a NaN fails the test.
    if (p->checked && !(p->lo <= val && val <= p->hi))
        lib_fault("lpx_set_real_parm: %s = %g; invalid value", p->name, val);
    // A solution found feasible under a looser tolerance may no longer be.
    if ((parm == LPX_K_TOLBND || parm == LPX_K_TOLDJ) && val < lp->*p->field)
        invalidate(lp, kStaleBasic);
    // Has to come last, because the test above compares val with the value still stored in the
    // field.
    lp->*p->field = val;
}
}
