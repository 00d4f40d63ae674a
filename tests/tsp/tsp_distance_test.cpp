// TSP distances: each distance type on pairs computed by hand, and the
// fatal errors of tsp_distance with their messages.

#include <string>

#include "tsp/tsp_test_util.h"

namespace {

using tsp_test::Messages;
using tsp_test::read_text;
using tsp_test::Tsp;

// An instance of two nodes with the given weight type and coordinates; the
// caller's msgs collects the messages.
Tsp two_nodes(Messages &msgs, const char *type, double x1, double y1, double x2, double y2) {
    // Seventeen significant digits are enough for any double to survive the trip through text, so
    // a value such as 2147483646.5 reaches the reader unchanged.
    auto num = [](double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    // TYPE and EDGE_WEIGHT_TYPE are both given because tsp_distance faults without either. Node 1
    // is always (x1, y1) and node 2 (x2, y2).
    Tsp tsp = read_text(std::string("TYPE: TSP\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: ") + type +
                            "\nNODE_COORD_SECTION\n1 " + num(x1) + " " + num(y1) + "\n2 " +
                            num(x2) + " " + num(y2) + "\nEOF\n",
                        msgs);
    // An ASSERT cannot be used in a function that returns a value, so a failed read is only
    // recorded here and the caller may still get null.
    EXPECT_NE(tsp, nullptr) << msgs.last();
    return tsp;
}

TEST(TspDistance, HandComputedPairs) {
    struct Case {
        const char *type;
        double x1, y1, x2, y2;
        int expected;
    } cases[] = {
        // nearest integer of the Euclidean distance
        {"EUC_2D", 0, 0, 3, 4, 5},
        {"EUC_2D", 0, 0, 1, 1, 1},     // 1.414
        {"EUC_2D", 1, 2, 3, 5, 4},     // 3.606
        {"EUC_2D", 0, 0, 0.5, 0, 1},   // halves round up
        {"EUC_2D", 0, 0, 0.49, 0, 0},  //
        {"EUC_2D", -7, 3, -7, 3, 0},   //
        {"CEIL_2D", 0, 0, 3, 4, 5},    // exact
        {"CEIL_2D", 0, 0, 1, 1, 2},    // 1.414
        {"CEIL_2D", 0, 0, 0.01, 0, 1}, //
        {"CEIL_2D", 2, 2, 2, 2, 0},    //
        // r = sqrt(d^2 / 10), t = nint(r); t + 1 when t < r
        {"ATT", 0, 0, 1, 0, 1},   // r = 0.316, t = 0
        {"ATT", 0, 0, 10, 0, 4},  // r = 3.162, t = 3
        {"ATT", 0, 0, 3, 4, 2},   // r = 1.581, t = 2
        {"ATT", 0, 0, 40, 0, 13}, // r = 12.649, t = 13
        {"ATT", 5, 5, 5, 5, 0},   //
        // degrees.minutes; pi taken as 3.141592 and the degrees truncated
        // towards zero: the last pair gives 9598 with the full pi and 9662
        // with the degrees rounded down.
        {"GEO", 16.47, 96.10, 16.47, 94.44, 153},
        {"GEO", 16.47, 96.10, 20.09, 92.54, 510},
        {"GEO", -33.52, 151.13, 51.30, -0.07, 17014},
        {"GEO", 10.0, 20.0, 10.0, 20.0, 1},
        {"GEO", -9.94, -1.5, -42.71, -96.35, 9597},
    };
    Messages msgs;
    for (const Case &c : cases) {
        Tsp tsp = two_nodes(msgs, c.type, c.x1, c.y1, c.x2, c.y2);
        // tsp_distance ends the process on a null record, so the test has to stop here if the read
        // failed.
        ASSERT_NE(tsp, nullptr);
        EXPECT_EQ(tsp_distance(tsp.get(), 1, 2), c.expected)
            << c.type << " (" << c.x1 << ", " << c.y1 << ") (" << c.x2 << ", " << c.y2 << ")";
        // The reversed pair must agree exactly. For GEO this covers the 1 added before truncation,
        // which is why two equal points are 1 apart and not 0.
        EXPECT_EQ(tsp_distance(tsp.get(), 2, 1), c.expected) << c.type;
    }
}

// Coordinates far apart leave the distance in range up to the largest int.
TEST(TspDistance, LargestDistances) {
    Messages msgs;
    // The temporary record lives until the end of the whole expression, so the pointer from get()
    // stays valid during the call. Rounding must not push 2147483647 past the range.
    EXPECT_EQ(tsp_distance(two_nodes(msgs, "EUC_2D", 0, 0, 2147483647.0, 0).get(), 1, 2),
              2147483647);
    // Rounding 2147483646.5 up gives exactly the largest int, the last value accepted.
    EXPECT_EQ(tsp_distance(two_nodes(msgs, "CEIL_2D", 0, 0, 2147483646.5, 0).get(), 1, 2),
              2147483647);
    // 89.59 means 89 degrees 59 minutes, so the two points lie almost opposite each other on the
    // globe. Half the circumference is about 20038.3, and the added 1 gives 20039 after
    // truncation.
    EXPECT_EQ(tsp_distance(two_nodes(msgs, "GEO", 89.59, 0, -89.59, 179.59).get(), 1, 2), 20039);
}

TEST(TspDistance, ExplicitWeightsOfAnAsymmetricInstance) {
    Messages msgs;
    // The weights are listed row by row with the row as the starting node, so 1 to 2 is the second
    // number and 2 to 1 the fourth. The pairs differ, which shows a swap of the arguments.
    Tsp tsp = read_text("TYPE: ATSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EXPLICIT\n"
                        "EDGE_WEIGHT_FORMAT: FULL_MATRIX\nEDGE_WEIGHT_SECTION\n"
                        "0 1 2\n3 0 -4\n5 2147483647 0\nEOF\n",
                        msgs);
    ASSERT_NE(tsp, nullptr) << msgs.last();
    EXPECT_EQ(tsp_distance(tsp.get(), 1, 2), 1);
    EXPECT_EQ(tsp_distance(tsp.get(), 2, 1), 3);
    // Explicit weights come back as given: negative ones, the largest int and the diagonal
    // included.
    EXPECT_EQ(tsp_distance(tsp.get(), 2, 3), -4);
    EXPECT_EQ(tsp_distance(tsp.get(), 3, 2), 2147483647);
    EXPECT_EQ(tsp_distance(tsp.get(), 3, 3), 0);
}

// What a record lacks for a distance is fatal, with the routine's message.
TEST(TspDistanceDeathTest, FatalErrors) {
    Messages msgs;
    // The header leaves out TYPE so that each record below can choose its own or have none. Each
    // faulty record lacks or spoils one thing, which ties the message to that cause.
    const std::string euc = "DIMENSION: 2\nEDGE_WEIGHT_TYPE: EUC_2D\n";
    const std::string coords = "NODE_COORD_SECTION\n1 0 0\n2 3 4\n";
    Tsp tour = read_text("TYPE: TOUR\n" + euc + coords + "TOUR_SECTION\n1 2 -1\nEOF\n", msgs);
    Tsp untyped = read_text(euc + coords + "EOF\n", msgs);
    Tsp no_weight_type = read_text("TYPE: TSP\nDIMENSION: 2\n" + coords + "EOF\n", msgs);
    Tsp no_coords = read_text("TYPE: TSP\n" + euc + "EOF\n", msgs);
    // Display coordinates are present but do not stand in for node coordinates. The ATSP type
    // passes the type check, so the fault comes from the coordinates.
    Tsp no_geo_coords = read_text(
        "TYPE: ATSP\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: GEO\nDISPLAY_DATA_SECTION\n1 0 0\n2 1 "
        "1\nEOF\n",
        msgs);
    // With EXPLICIT weights the node coordinates are no substitute for the missing matrix.
    Tsp no_weights =
        read_text("TYPE: TSP\nDIMENSION: 2\nEDGE_WEIGHT_TYPE: EXPLICIT\n" + coords + "EOF\n", msgs);
    // Each coordinate fits a double, but their difference of 2e308 overflows to infinity.
    Tsp far = two_nodes(msgs, "EUC_2D", -1e308, 0, 1e308, 0);
    // Here the arithmetic stays finite: sqrt(1e20 / 10) is about 3.16e9, which is above the
    // largest int 2147483647.
    Tsp too_far = two_nodes(msgs, "ATT", 0, 0, 1e10, 0);
    Tsp good = read_text("TYPE: TSP\n" + euc + coords + "EOF\n", msgs);
    // The reader accepts all nine records, incomplete ones too. What they lack comes to light only
    // when a distance is asked for.
    for (const Tsp *t : {&tour, &untyped, &no_weight_type, &no_coords, &no_geo_coords, &no_weights,
                         &far, &too_far, &good})
        ASSERT_NE(*t, nullptr);
    EXPECT_FAULT(tsp_distance(tour.get(), 1, 2), "tsp_distance: invalid TSP instance");
    EXPECT_FAULT(tsp_distance(untyped.get(), 1, 2), "tsp_distance: invalid TSP instance");
    EXPECT_FAULT(tsp_distance(nullptr, 1, 2), "tsp_distance: invalid TSP instance");
    // Valid numbers are 1 and 2 here. The three calls cover zero, one past the end and a negative
    // number, in either argument.
    EXPECT_FAULT(tsp_distance(good.get(), 0, 1), "tsp_distance: node number out of range");
    EXPECT_FAULT(tsp_distance(good.get(), 1, 3), "tsp_distance: node number out of range");
    EXPECT_FAULT(tsp_distance(good.get(), -1, 1), "tsp_distance: node number out of range");
    EXPECT_FAULT(tsp_distance(no_weight_type.get(), 1, 2),
                 "tsp_distance: edge weight type not specified");
    EXPECT_FAULT(tsp_distance(no_coords.get(), 1, 2),
                 "tsp_distance: node coordinates not specified");
    EXPECT_FAULT(tsp_distance(no_geo_coords.get(), 1, 2),
                 "tsp_distance: node coordinates not specified");
    EXPECT_FAULT(tsp_distance(no_weights.get(), 1, 2), "tsp_distance: edge weights not specified");
    EXPECT_FAULT(tsp_distance(far.get(), 1, 2), "tsp_distance: distance out of range");
    EXPECT_FAULT(tsp_distance(too_far.get(), 1, 2), "tsp_distance: distance out of range");
    // This statement alters the good record itself, so it stays after the checks that need it
    // intact. A weight type that is not known gives the same message as a wrong TYPE.
    EXPECT_FAULT(
        {
            good->edge_weight_type = 6;
            tsp_distance(good.get(), 1, 2);
        },
        "tsp_distance: invalid TSP instance");
}

} // namespace
