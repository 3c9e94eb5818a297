// The functions of the namespace std.
#include <gtest/gtest.h>

#include <string>

#include "tests/binding/std_fixture.h"

namespace corvid::test {
namespace {

class StdMathTest : public StdTest {};

TEST_F(StdMathTest, FunctionsGiveTheStandardResults) {
    const Case cases[] = {
        {"std.abs(-2.5)", "2.5"},
        {"std.floor(-0.5)", "-1"},
        {"std.ceil(-0.5)", "-0"},
        {"std.atan2(1, 0) == math.pi / 2", "true"},
        {"std.pow(2, 10)", "1024"},
        {"std.sqrt(true)", "1"},
        {"std.sqrt(-1) ~= std.sqrt(-1)", "true"},  // NaN, reported by nothing
        {"std.log(0)", "-inf"},
        {"std.log10(1000)", "3"},
        {"std.exp(0) + std.cos(0) + std.cosh(0)", "3"},
        {"std.sin(0) + std.sinh(0) + std.tan(0) + std.tanh(0) + std.asin(0) + std.atan(0)", "0"},
        {"std.acos(1)", "0"},
        {"std.atof('2.5xyz')", "2.5"},
        {"std.atof('xyz')", "0"},
        {"std.atof(nil)", "0"},
    };
    ExpectAll(cases);
}

TEST_F(StdMathTest, WrongArgumentsMatchNothing) {
    EXPECT_EQ(Run("std.sqrt('4')"),
              "Can't match function to call std.sqrt, candidates are:\nstd.sqrt(double)\nParameters are:\n"
              "* string\nCaused by: no one can be used.\n");
    EXPECT_TRUE(FailsWith("std.pow(1)"));
    EXPECT_TRUE(FailsWith("std.rand(1)"));
    EXPECT_TRUE(FailsWith("std.atof(1)"));
}

TEST_F(StdMathTest, RandRepeatsAfterTheSameSeed) {
    ASSERT_EQ(Run("std.srand(7); a = {}; for i = 1, 50 do a[i] = std.rand() end"), "");
    ASSERT_EQ(Run("std.srand(7.9); for i = 1, 50 do local r = std.rand(); "
                  "if r ~= a[i] or r < 0 or r > 32767 or r ~= math.floor(r) then error('bad ' .. r) end end"),
              "");
    ASSERT_EQ(Run("std.srand(8); b = std.rand(); std.srand(8.0)"), "");
    EXPECT_EQ(Eval("std.rand() == b"), "true");
}

}  // namespace
}  // namespace corvid::test
