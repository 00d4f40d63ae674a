// Fuzz target of the TSP data reader.  There is no writer to go back
// through: a record read is checked instead.  Every array holds the entries
// its dimension calls for (read here, so that AddressSanitizer sees a short
// one), and the distances of an instance have the properties the format
// gives them: symmetric for a TSP of coordinates or of symmetric weights,
// zero on the diagonal of upper-row weights.

#include <cmath>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "ovix/tsp.h"

namespace {

using namespace ovx_fuzz;

// Distances of coordinates up to this magnitude fit in an int; beyond it
// tsp_distance may end the process, as it is meant to.
constexpr double kMaxCoord = 1e8;

double touch(const double *a, int n) {
    double s = 0.0;
    for (int k = 1; k <= n; k++) s += a[k];
    return s;
}

bool coords_in_range(const TSP *tsp) {
    for (int k = 1; k <= tsp->dimension; k++)
        if (!(std::fabs(tsp->node_x[k]) <= kMaxCoord && std::fabs(tsp->node_y[k]) <= kMaxCoord))
            return false;
    return true;
}

void check_record(TSP *tsp) {
    const int n = tsp->dimension;
    volatile double sink = 0.0;
    if (tsp->node_x != nullptr) sink = sink + touch(tsp->node_x, n) + touch(tsp->node_y, n);
    if (tsp->dply_x != nullptr) sink = sink + touch(tsp->dply_x, n) + touch(tsp->dply_y, n);
    if (tsp->tour != nullptr) {
        // A tour visits every node once.
        std::vector<char> seen(n + 1, 0);
        for (int k = 1; k <= n; k++) {
            int node = tsp->tour[k];
            if (!(1 <= node && node <= n)) fail("tour node %d out of range", k);
            if (seen[node]) fail("the tour visits node %d twice", node);
            seen[node] = 1;
        }
    }
    if (tsp->edge_weight != nullptr) {
        long long cells = static_cast<long long>(n) * n;
        for (long long k = 1; k <= cells; k++) sink = sink + tsp->edge_weight[k];
    }
    if (tsp->type != TSP_TSP && tsp->type != TSP_ATSP) return;
    bool explicit_weights = tsp->edge_weight_type == TSP_EXPLICIT && tsp->edge_weight != nullptr;
    bool coords = TSP_EUC_2D <= tsp->edge_weight_type && tsp->edge_weight_type <= TSP_ATT &&
                  tsp->node_x != nullptr && coords_in_range(tsp);
    if (!explicit_weights && !coords) return;
    bool symmetric = coords || tsp->edge_weight_format == TSP_UPPER_ROW ||
                     tsp->edge_weight_format == TSP_LOWER_DIAG_ROW;
    // The first and last nodes, and a few between.
    int step = n > 16 ? n / 16 : 1;
    for (int i = 1; i <= n; i += step)
        for (int j = 1; j <= n; j += step) {
            int d = tsp_distance(tsp, i, j);
            if (symmetric && d != tsp_distance(tsp, j, i))
                fail("distance %d from %d to %d but %d back", d, i, j, tsp_distance(tsp, j, i));
            if (i == j && tsp->edge_weight_format == TSP_UPPER_ROW && explicit_weights && d != 0)
                fail("upper-row weight %d on the diagonal at %d", d, i);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    install_hooks();
    static Scratch input("input");
    Balance balance;
    input.write(data, size);
    TSP *tsp = tsp_read_data(input.path());
    if (tsp != nullptr) {
        if (tsp->dimension < 0) fail("dimension %d", tsp->dimension);
        check_record(tsp);
        tsp_free_data(tsp);
    }
    balance.check(tsp != nullptr ? "after freeing the record" : "after a failed read");
    return 0;
}
