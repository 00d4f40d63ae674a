// Bounds of a row or column as one record, for tests and fuzz targets.

#ifndef OVIX_TESTS_COMMON_BOUNDS_H
#define OVIX_TESTS_COMMON_BOUNDS_H

#include "ovix/lpx.h"

namespace ovx_test {

struct Bounds {
    int type;
    double lb, ub;
    bool operator==(const Bounds &o) const { return type == o.type && lb == o.lb && ub == o.ub; }
};

inline Bounds row_bounds(LPX *lp, int i) {
    Bounds b;
    lpx_get_row_bnds(lp, i, &b.type, &b.lb, &b.ub);
    return b;
}

inline Bounds col_bounds(LPX *lp, int j) {
    Bounds b;
    lpx_get_col_bnds(lp, j, &b.type, &b.lb, &b.ub);
    return b;
}

} // namespace ovx_test

#endif
