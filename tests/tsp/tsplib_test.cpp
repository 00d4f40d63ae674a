// The TSPLIB instances of the shared test data: every file reads as it is,
// the entries match the table of the folder, every published optimal tour
// has exactly the optimal length, and the optima of the small instances
// without a tour are confirmed by dynamic programming over subsets.

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tsp/tsp_test_util.h"

namespace {

using tsp_test::Messages;
using tsp_test::Tsp;

const std::string kDir = OVIX_TSP_DIR;

// A line of optimal.tsv.
struct Instance {
    // The fields stand in the order of the columns, which table() reads one after another. A "-"
    // means none in the format, display and tour columns.
    std::string name, type, weight_type, weight_format, display_type;
    int nodes;
    long long optimum;
    std::string tour_file;
};

std::vector<Instance> table() {
    std::ifstream in(kDir + "/optimal.tsv");
    std::vector<Instance> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Instance r;
        s >> r.name >> r.type >> r.weight_type >> r.weight_format >> r.display_type >> r.nodes >>
            r.optimum >> r.tour_file;
        // A line with too few columns or a bad number puts the stream in a failed state and is
        // dropped without a message. The row and tour counts checked by the test guard against
        // losing instances this way, or against a missing table, which gives no rows.
        if (s) rows.push_back(r);
    }
    return rows;
}

// The keyword of a code, "-" for none.
std::string keyword(int code, std::vector<std::string> words) {
    // Codes count from 1, so words must list the keywords in the order of their codes. A code past
    // the end makes at() throw, which fails the test instead of reading beyond the list.
    return code == 0 ? "-" : words.at(code - 1);
}

Tsp read(const std::string &path) {
    Messages msgs;
    Tsp tsp(tsp_read_data(path.c_str()));
    // A failed EXPECT in a helper does not stop the caller, so a null record is still returned and
    // callers must test for it before using it.
    EXPECT_NE(tsp, nullptr) << msgs.all();
    return tsp;
}

// Length of the shortest tour by Held-Karp: best[S][j] is the shortest path
// from node 1 through the nodes of S ending at j (S holds nodes 2..n).
long long held_karp(TSP *tsp) {
    // Bit j of a set stands for node j + 2, which is row j + 1 of the 0-based matrix d. The
    // function needs at least two nodes; with one, there are no sets and inf would come back.
    const int n = tsp->dimension, m = n - 1;
    std::vector<long long> d(n * n);
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) d[i * n + j] = tsp_distance(tsp, i + 1, j + 1);
    // A quarter of the range, so that adding a distance to inf cannot overflow.
    const long long inf = LLONG_MAX / 4;
    // The table has 2^m * m entries: 17 nodes give 65536 * 16, about a million values or 8 MB, and
    // each further node more than doubles it.
    std::vector<long long> best((size_t{1} << m) * m, inf);
    for (int j = 0; j < m; j++) best[(size_t{1} << j) * m + j] = d[j + 1];
    // Adding a node always gives a larger number than s, so going upwards means best[s] is final
    // before it is extended.
    for (size_t s = 1; s < (size_t{1} << m); s++)
        for (int j = 0; j < m; j++) {
            long long b = best[s * m + j];
            // Skips ends that are not in the set, and states not reached.
            if (b == inf || !(s >> j & 1)) continue;
            for (int k = 0; k < m; k++) {
                if (s >> k & 1) continue;
                long long &t = best[(s | size_t{1} << k) * m + k];
                // The distance is taken from j to k, in the direction of travel, so the result
                // also holds for asymmetric instances.
                t = std::min(t, b + d[(j + 1) * n + k + 1]);
            }
        }
    long long len = inf;
    const size_t all = (size_t{1} << m) - 1;
    // Closes the tour with the way back to node 1, which is column 0 of d.
    for (int j = 0; j < m; j++) len = std::min(len, best[all * m + j] + d[(j + 1) * n]);
    return len;
}

TEST(Tsplib, EveryFileOfTheFolderReads) {
    DIR *dir = opendir(kDir.c_str());
    ASSERT_NE(dir, nullptr) << kDir;
    int files = 0;
    ovx_test::MemSnapshot before;
    while (dirent *e = readdir(dir)) {
        std::string name = e->d_name;
        auto ends = [&](const std::string &suffix) {
            // The strict comparison leaves out a file named by the suffix alone. ".atsp" needs its
            // own test below, because such a name ends in "atsp" and not in ".tsp".
            return name.size() > suffix.size() &&
                   name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        if (!ends(".tsp") && !ends(".atsp") && !ends(".tour")) continue;
        Tsp tsp = read(kDir + "/" + name);
        files++;
        // read() has already recorded the failure, so the loop goes on and reports every bad file
        // in one run.
        if (tsp == nullptr) continue;
        EXPECT_GT(tsp->dimension, 0) << name;
        EXPECT_NE(tsp->name, nullptr) << name;
    }
    closedir(dir);
    // A lower bound keeps the test from passing on an almost empty folder while letting files be
    // added.
    EXPECT_GE(files, 11);
    EXPECT_TRUE(before.unchanged());
}

TEST(Tsplib, EntriesAndOptimalTours) {
    const std::vector<Instance> rows = table();
    ASSERT_GE(rows.size(), 7u) << kDir;
    const std::vector<std::string> types = {"TSP", "ATSP", "TOUR"},
                                   weight_types = {"EXPLICIT", "EUC_2D", "CEIL_2D", "GEO", "ATT"},
                                   formats = {"FUNCTION", "FULL_MATRIX", "UPPER_ROW",
                                              "LOWER_DIAG_ROW"},
                                   displays = {"COORD_DISPLAY", "TWOD_DISPLAY"};
    int tours = 0, confirmed = 0;
    for (const Instance &r : rows) {
        ovx_test::MemSnapshot before;
        const std::string file = kDir + "/" + r.name + (r.type == "ATSP" ? ".atsp" : ".tsp");
        Tsp tsp = read(file);
        ASSERT_NE(tsp, nullptr) << file;
        EXPECT_STREQ(tsp->name, r.name.c_str());
        EXPECT_EQ(keyword(tsp->type, types), r.type) << r.name;
        EXPECT_EQ(keyword(tsp->edge_weight_type, weight_types), r.weight_type) << r.name;
        EXPECT_EQ(keyword(tsp->edge_weight_format, formats), r.weight_format) << r.name;
        EXPECT_EQ(keyword(tsp->display_data_type, displays), r.display_type) << r.name;
        EXPECT_EQ(tsp->dimension, r.nodes) << r.name;
        bool explicit_weights = tsp->edge_weight_type == TSP_EXPLICIT;
        // Weights and coordinates exclude each other in these instances: explicit ones have a
        // matrix and no node_x, the others the reverse.
        EXPECT_EQ(tsp->edge_weight != nullptr, explicit_weights) << r.name;
        EXPECT_EQ(tsp->node_x != nullptr, !explicit_weights) << r.name;
        EXPECT_EQ(tsp->dply_x != nullptr, tsp->display_data_type == TSP_TWOD_DISPLAY) << r.name;
        // An ATSP matrix may differ by direction, so only instances of type TSP are checked for
        // symmetry.
        if (tsp->edge_weight != nullptr && tsp->type == TSP_TSP) {
            for (int i = 1; i <= r.nodes; i++)
                for (int j = 1; j <= r.nodes; j++)
                    ASSERT_EQ(tsp_distance(tsp.get(), i, j), tsp_distance(tsp.get(), j, i))
                        << r.name;
        }
        if (r.tour_file != "-") {
            Tsp tour = read(kDir + "/" + r.tour_file);
            ASSERT_NE(tour, nullptr);
            EXPECT_EQ(tour->type, TSP_TOUR);
            // This must hold before the length is computed, since tour_length reads tour[1] to
            // tour[nodes].
            ASSERT_EQ(tour->dimension, r.nodes) << r.tour_file;
            EXPECT_EQ(tsp_test::tour_length(tsp.get(), tour->tour, r.nodes), r.optimum)
                << r.tour_file;
            tours++;
        } else if (r.nodes <= 17) {
            EXPECT_EQ(held_karp(tsp.get()), r.optimum) << r.name;
            confirmed++;
        }
        tsp.reset();
        EXPECT_TRUE(before.unchanged()) << r.name;
    }
    // Exact counts, so that a row dropped by table() or a lost tour name cannot quietly skip a
    // check. They have to be updated when the table changes.
    EXPECT_EQ(tours, 4);
    EXPECT_EQ(confirmed, 2);
}

// Held-Karp itself, on instances whose shortest tour is known by
// construction: points on a circle in scrambled order, where the polygon is
// the shortest tour.
TEST(Tsplib, HeldKarpOnAPolygon) {
    const int n = 9;
    const int order[n] = {4, 7, 1, 9, 3, 6, 2, 8, 5};
    std::string text = "TYPE: TSP\nDIMENSION: 9\nEDGE_WEIGHT_TYPE: EUC_2D\nNODE_COORD_SECTION\n";
    for (int k = 0; k < n; k++) {
        // Position k on the circle gets node order[k], 40 degrees after the one before, so
        // neighbours on the circle have scattered numbers and the tour 1, 2, ..., 9 is not the
        // shortest.
        double a = 2 * 3.14159265358979 * k / n;
        char line[80];
        std::snprintf(line, sizeof line, "%d %.6f %.6f\n", order[k], 1000 * std::cos(a),
                      1000 * std::sin(a));
        text += line;
    }
    Messages msgs;
    Tsp tsp = tsp_test::read_text(text + "EOF\n", msgs);
    ASSERT_NE(tsp, nullptr) << msgs.last();
    int tour[n + 1];
    // Shifted by one, because tour_length expects the nodes in elements 1 to n.
    for (int k = 0; k < n; k++) tour[k + 1] = order[k];
    const long long polygon = tsp_test::tour_length(tsp.get(), tour, n);
    // EUC_2D rounds each side to the nearest integer, 684.04 to 684, before adding, so the length
    // is exactly 6156.
    EXPECT_EQ(polygon, 9 * 684); // side 2000 sin(pi/9) = 684.04
    EXPECT_EQ(held_karp(tsp.get()), polygon);
}

} // namespace
