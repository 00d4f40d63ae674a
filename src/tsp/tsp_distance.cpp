// Distances between the nodes of a travelling-salesman instance by the
// TSPLIB distance functions.

#include <climits>
#include <cmath>

#include "env/lib_internal.h"
#include "ovix/tsp.h"

namespace {

// Integer part of a non-negative distance.  Coordinates far apart can give
// a distance no int holds, which has no answer to return.
int integer_part(double d) {
    if (!(0.0 <= d && d < static_cast<double>(INT_MAX) + 1.0))
        lib_fault("tsp_distance: distance out of range");
    return static_cast<int>(d);
}

// Degrees.minutes to radians, with the value of pi the TSPLIB distances were
// computed with.
double geo_radians(double x) {
    constexpr double kPi = 3.141592;
    double deg = std::trunc(x);
    return kPi * (deg + 5.0 * (x - deg) / 3.0) / 180.0;
}

int geo_distance(const TSP *tsp, int i, int j) {
    constexpr double kEarthRadius = 6378.388;
    double lat_i = geo_radians(tsp->node_x[i]), lon_i = geo_radians(tsp->node_y[i]);
    double lat_j = geo_radians(tsp->node_x[j]), lon_j = geo_radians(tsp->node_y[j]);
    double q1 = std::cos(lon_i - lon_j), q2 = std::cos(lat_i - lat_j), q3 = std::cos(lat_i + lat_j);
    // Rounding can carry the cosine of nearly coincident points just past 1,
    // where acos has no value.
    double c = ((1.0 + q1) * q2 - (1.0 - q1) * q3) / 2.0;
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    return integer_part(kEarthRadius * std::acos(c) + 1.0);
}

} // namespace

extern "C" {

int tsp_distance(TSP *tsp, int i, int j) {
    if (tsp == nullptr || !(tsp->type == TSP_TSP || tsp->type == TSP_ATSP))
        lib_fault("tsp_distance: invalid TSP instance");
    const int n = tsp->dimension;
    if (!(1 <= i && i <= n && 1 <= j && j <= n))
        lib_fault("tsp_distance: node number out of range");
    const int type = tsp->edge_weight_type;
    if (type == TSP_UNDEF) lib_fault("tsp_distance: edge weight type not specified");
    if (type == TSP_EXPLICIT) {
        if (tsp->edge_weight == nullptr) lib_fault("tsp_distance: edge weights not specified");
        return tsp->edge_weight[static_cast<long long>(i - 1) * n + j];
    }
    if (!(TSP_EUC_2D <= type && type <= TSP_ATT)) lib_fault("tsp_distance: invalid TSP instance");
    if (tsp->node_x == nullptr || tsp->node_y == nullptr)
        lib_fault("tsp_distance: node coordinates not specified");
    if (type == TSP_GEO) return geo_distance(tsp, i, j);
    double xd = tsp->node_x[i] - tsp->node_x[j], yd = tsp->node_y[i] - tsp->node_y[j];
    double sq = xd * xd + yd * yd;
    switch (type) {
    case TSP_EUC_2D:
        return integer_part(std::sqrt(sq) + 0.5);
    case TSP_CEIL_2D:
        return integer_part(std::ceil(std::sqrt(sq)));
    default: { // TSP_ATT
        double r = std::sqrt(sq / 10.0);
        int t = integer_part(r + 0.5);
        return t < r ? integer_part(t + 1.0) : t;
    }
    }
}
}
