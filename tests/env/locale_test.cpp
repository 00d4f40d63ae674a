// Numbers keep the C form whatever locale the host process has set.

#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

#include "ovix/lib.h"

namespace {

// A locale whose decimal separator is a comma, for the length of a test.
class CommaLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the locale de_DE.UTF-8 is missing (scripts/setup.sh generates it)";
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5") << "the process itself now writes a comma";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

} // namespace

TEST_F(CommaLocale, MessagesWriteAPoint) {
    testing::internal::CaptureStdout();
    lib_print("objval = %17.9e; %g", -3.75, 0.5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "objval =  -3.750000000e+00; 0.5\n");
}

TEST_F(CommaLocale, ConversionReadsAPoint) {
    double x = 0.0;
    EXPECT_EQ(lib_str2dbl("1.5", &x), 0);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(lib_str2dbl("-2.5e-3", &x), 0);
    EXPECT_EQ(x, -2.5e-3);
    EXPECT_EQ(lib_str2dbl("1,5", &x), 2);
}
