// Control parameters: defaults, accepted values, messages and the tolerance rule.

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "prob/prob_test_util.h"

using prob_test::Prob;

namespace {

// One integer parameter: its code, its name as it appears in messages, its default, and values
// that the setter must take or refuse. Where the range is limited, the values sit at its ends and
// just beyond.
struct IntCase {
    int code;
    const char *name;
    int def;
    std::vector<int> accepted, rejected;
};

// The order of the accepted values matters, since the last one stays in the problem and is looked
// at again after the loops. ITLIM and ITCNT take any integer, so they have nothing to reject.
const IntCase kInt[] = {
    {LPX_K_MSGLEV, "MSGLEV", 3, {0, 3}, {-1, 4, INT_MIN}},
    {LPX_K_SCALE, "SCALE", 1, {0, 3}, {-1, 4}},
    {LPX_K_DUAL, "DUAL", 0, {0, 1}, {-1, 2}},
    {LPX_K_PRICE, "PRICE", 1, {0, 1}, {-1, 2}},
    {LPX_K_ROUND, "ROUND", 0, {0, 1}, {-1, 2}},
    {LPX_K_ITLIM, "ITLIM", -1, {-5, 0, INT_MAX, INT_MIN}, {}},
    {LPX_K_ITCNT, "ITCNT", 0, {-5, 7, INT_MAX}, {}},
    {LPX_K_OUTFRQ, "OUTFRQ", 200, {1, INT_MAX}, {0, -1, INT_MIN}},
    {LPX_K_BRANCH, "BRANCH", 2, {0, 3}, {-1, 4}},
    {LPX_K_BTRACK, "BTRACK", 2, {0, 3}, {-1, 4}},
    {LPX_K_MPSINFO, "MPSINFO", 1, {0, 1}, {-1, 2}},
    {LPX_K_MPSOBJ, "MPSOBJ", 2, {0, 2}, {-1, 3}},
    {LPX_K_MPSORIG, "MPSORIG", 0, {0, 1}, {-1, 2}},
    {LPX_K_MPSWIDE, "MPSWIDE", 1, {0, 1}, {-1, 2}},
    {LPX_K_MPSFREE, "MPSFREE", 0, {0, 1}, {-1, 2}},
    {LPX_K_MPSSKIP, "MPSSKIP", 0, {0, 1}, {-1, 2}},
    {LPX_K_LPTORIG, "LPTORIG", 0, {0, 1}, {-1, 2}},
    {LPX_K_PRESOL, "PRESOL", 0, {0, 1}, {-1, 2}},
};

// The same for a real parameter. The defaults are compared exactly, so they must be written as the
// very values the library sets.
struct RealCase {
    int code;
    const char *name;
    double def;
    std::vector<double> accepted, rejected;
};

// The tolerances share one range, DBL_EPSILON to 0.001, with both ends allowed.
const std::vector<double> kTolAccepted{DBL_EPSILON, 1e-10, 0.001};
// 1e-17 is below DBL_EPSILON, about 2.2e-16. NAN compares false with everything, so a check that
// only asks whether a value is too small or too large would let it through.
const std::vector<double> kTolRejected{1e-17, 0.002, 0.0, -1e-7, NAN};
// Infinity comes last so that TMLIM is left at it for the check after the loops.
const std::vector<double> kAny{-1e300, 0.0, 1e300, -INFINITY};

const RealCase kReal[] = {
    {LPX_K_RELAX, "RELAX", 0.07, {0.0, 1.0}, {-0.1, 1.5, NAN}},
    {LPX_K_TOLBND, "TOLBND", 1e-07, kTolAccepted, kTolRejected},
    {LPX_K_TOLDJ, "TOLDJ", 1e-07, kTolAccepted, kTolRejected},
    {LPX_K_TOLPIV, "TOLPIV", 1e-09, kTolAccepted, kTolRejected},
    {LPX_K_OBJLL, "OBJLL", -1.7976931348623157e+308, kAny, {}},
    {LPX_K_OBJUL, "OBJUL", +1.7976931348623157e+308, kAny, {}},
    {LPX_K_TMLIM, "TMLIM", -1.0, kAny, {}},
    {LPX_K_OUTDLY, "OUTDLY", 0.0, kAny, {}},
    {LPX_K_TOLINT, "TOLINT", 1e-05, kTolAccepted, kTolRejected},
    {LPX_K_TOLOBJ, "TOLOBJ", 1e-07, kTolAccepted, kTolRejected},
};

} // namespace

TEST(Params, DefaultsAcceptedValuesAndReset) {
    Prob lp;
    // 18 integer and 10 real entries. A new parameter needs a row in one of the tables and a new
    // total here.
    ASSERT_EQ(std::size(kInt) + std::size(kReal), 28u) << "every code 300..327 is listed";
    for (const IntCase &c : kInt) {
        // The default is read just before the code is first set, and the codes before it have
        // already been changed. A setter that wrote into the field of a later code would show up
        // here.
        EXPECT_EQ(lpx_get_int_parm(lp, c.code), c.def) << c.name;
        for (int v : c.accepted) {
            lpx_set_int_parm(lp, c.code, v);
            EXPECT_EQ(lpx_get_int_parm(lp, c.code), v) << c.name;
        }
    }
    for (const RealCase &c : kReal) {
        EXPECT_EQ(lpx_get_real_parm(lp, c.code), c.def) << c.name;
        for (double v : c.accepted) {
            lpx_set_real_parm(lp, c.code, v);
            EXPECT_EQ(lpx_get_real_parm(lp, c.code), v) << c.name;
        }
    }
    // Each code has a field of its own.
    EXPECT_EQ(lp->it_cnt, INT_MAX);
    EXPECT_EQ(lp->out_frq, INT_MAX);
    EXPECT_EQ(lp->tol_piv, 0.001);
    EXPECT_EQ(lp->tm_lim, -INFINITY);
    // Must undo what the loops left behind; OUTFRQ, for example, returns from INT_MAX to 200.
    lpx_reset_parms(lp);
    for (const IntCase &c : kInt) EXPECT_EQ(lpx_get_int_parm(lp, c.code), c.def) << c.name;
    for (const RealCase &c : kReal) EXPECT_EQ(lpx_get_real_parm(lp, c.code), c.def) << c.name;
}

TEST(ParamsDeathTest, InvalidCodesAndValues) {
    Prob lp;
    for (const IntCase &c : kInt)
        for (int v : c.rejected)
            EXPECT_FAULT(lpx_set_int_parm(lp, c.code, v),
                         "lpx_set_int_parm: " + std::string(c.name) + " = " + std::to_string(v) +
                             "; invalid value");
    for (const RealCase &c : kReal)
        for (double v : c.rejected) {
            char msg[128];
            // Uses the same %g form as the expected message, so 0.002 appears as "0.002" and 1e-17
            // as "1e-17".
            std::snprintf(msg, sizeof msg, "lpx_set_real_parm: %s = %g; invalid value", c.name, v);
            EXPECT_FAULT(lpx_set_real_parm(lp, c.code, v), msg);
        }
    // A code must match the type of the function as well as the range. 304 and 313 belong to real
    // parameters and 300 and 312 to integer ones, while 299 and 328 lie just outside the range.
    EXPECT_FAULT(lpx_get_int_parm(lp, 304), "lpx_get_int_parm: parm = 304; invalid parameter");
    EXPECT_FAULT(lpx_set_int_parm(lp, 313, 0), "lpx_set_int_parm: parm = 313; invalid parameter");
    EXPECT_FAULT(lpx_get_int_parm(lp, 328), "lpx_get_int_parm: parm = 328; invalid parameter");
    EXPECT_FAULT(lpx_get_real_parm(lp, 300), "lpx_get_real_parm: parm = 300; invalid parameter");
    EXPECT_FAULT(lpx_set_real_parm(lp, 299, 0), "lpx_set_real_parm: parm = 299; invalid parameter");
    EXPECT_FAULT(lpx_set_real_parm(lp, 312, 0), "lpx_set_real_parm: parm = 312; invalid parameter");
}

// Lowering TOLBND or TOLDJ makes the basic solution undefined; raising or
// keeping it, or lowering another tolerance, does not.
TEST(Params, TighterFeasibilityToleranceInvalidatesTheBasicSolution) {
    struct Case {
        int code;
        double val;
        bool undefined;
    };
    // Both feasibility tolerances start at 1e-07, so 1e-08 tightens, 1e-06 loosens and 1e-07
    // changes nothing. A solution that is feasible within 1e-07 may violate a bound by more than
    // 1e-08, so its status cannot be kept. TOLPIV and TOLINT are lowered from 1e-09 and 1e-05
    // without any such effect.
    const Case cases[] = {
        {LPX_K_TOLDJ, 1e-08, true},   {LPX_K_TOLBND, 1e-08, true},  {LPX_K_TOLDJ, 1e-06, false},
        {LPX_K_TOLBND, 1e-07, false}, {LPX_K_TOLPIV, 1e-10, false}, {LPX_K_TOLINT, 1e-06, false},
    };
    for (const Case &c : cases) {
        // A new problem for each case restores the default tolerances and the three solution
        // statuses.
        Prob lp(1, 1);
        lpx_set_class(lp, LPX_MIP);
        lpx_put_solution(lp, LPX_P_FEAS, LPX_D_FEAS, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr);
        lpx_put_ipt_soln(lp, LPX_T_OPT, nullptr, nullptr, nullptr, nullptr);
        lpx_put_mip_soln(lp, LPX_I_OPT, nullptr, nullptr);
        // Primal and dual feasible together mean optimal. This is asserted first, because an
        // undefined status after the change proves nothing unless it was defined before.
        ASSERT_EQ(lpx_get_status(lp), LPX_OPT);
        lpx_set_real_parm(lp, c.code, c.val);
        EXPECT_EQ(lpx_get_status(lp), c.undefined ? LPX_UNDEF : LPX_OPT) << c.code << " " << c.val;
        // The dual status is reset even when only the primal tolerance TOLBND is lowered.
        EXPECT_EQ(lpx_get_dual_stat(lp), c.undefined ? LPX_D_UNDEF : LPX_D_FEAS);
        EXPECT_EQ(lpx_ipt_status(lp), LPX_T_OPT) << "other statuses are kept";
        EXPECT_EQ(lpx_mip_status(lp), LPX_I_OPT);
        // The new value is stored whether or not the solution is invalidated.
        EXPECT_EQ(lpx_get_real_parm(lp, c.code), c.val);
    }
}
