// Iterators over std.string and std.wstring and the container members of the string classes.
#include <gtest/gtest.h>

#include <string>

#include "tests/binding/std_fixture.h"

namespace corvid::test {
namespace {

class StdIteratorTest : public StdTest {
protected:
    StdIteratorTest() { EXPECT_EQ(Run("s = std.string('abc'); w = std.wstring('abc')"), ""); }
};

TEST_F(StdIteratorTest, IteratorsWalkTheirStringInBothDirections) {
    const Case cases[] = {
        {"s.begin().value", "a"},
        {"(function() local i = s.begin(); i.inc(); return i.value end)()", "b"},
        {"(function() local i = s._end(); i.dec(); return i.value end)()", "c"},
        {"s.rbegin().value", "c"},
        {"(function() local i = s.rend(); i.dec(); return i.value end)()", "a"},
        {"(function() local i = s.rbegin(); i.inc(); return i.value end)()", "b"},
        {"s.begin() + 3 == s._end()", "true"},
        {"s.begin() < s._end()", "true"},
        {"s._end() <= s.begin()", "false"},
        {"s.rbegin() < s.rend()", "true"},
        {"s.rend() < s.rbegin()", "false"},
        {"s._end() - 1 == s.begin() + 2", "true"},
        {"(s.rbegin() + 1).value", "b"},
        {"(s.begin() + true).value", "b"},
        {"w.begin().value", "a"},
        {"(w.rbegin() + 2).value", "a"},
        {"__get_typeex(s.begin())", "std.string.iterator owned"},
        {"__get_typeex(s.rend())", "std.string.reverse_iterator owned"},
        {"__get_typeex(w.begin())", "std.wstring.iterator owned"},
        {"type(std.string.const_reverse_iterator)", "table"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(FailsWith("local x = 1 + s.begin()"));
    EXPECT_TRUE(FailsWith("local x = s._end() - s.begin()"));
}

TEST_F(StdIteratorTest, ValueWritesThroughTheMutableKindsOnly) {
    ASSERT_EQ(Run("s.begin().value = 'x'; (s.rbegin()).value = 'z'; w.begin().value = 'q'"), "");
    EXPECT_EQ(Eval("s"), "xbz");
    EXPECT_EQ(Eval("w"), "qbc");
    EXPECT_EQ(Run("s.begin().value = 'xy'"),
              "FreePropertyClass::PerformNewIndexOperator: can't convert params to call setter.\n"
              "Parameters are:\n* string\n");
    EXPECT_EQ(Eval("s"), "xbz");
    ASSERT_EQ(Run("c = __const(std.string('abc')); ci = c.begin()"), "");
    EXPECT_EQ(Eval("__get_typeex(ci)"), "std.string.const_iterator owned");
    EXPECT_EQ(Eval("ci.value"), "a");
    EXPECT_EQ(Run("ci.value = 'x'"),
              "FreePropertyClass::PerformNewIndexOperator: can't assign - no setter available.\n");
    EXPECT_EQ(Run("c.rbegin().value = 1"),
              "FreePropertyClass::PerformNewIndexOperator: can't assign - no setter available.\n");
}

TEST_F(StdIteratorTest, EraseAndInsertTakePositionsAndRanges) {
    EXPECT_EQ(Eval("s.erase(s.begin()).value"), "b");
    EXPECT_EQ(Eval("s"), "bc");
    ASSERT_EQ(Run("t = std.string('xyz'); t.insert(t._end(), s.begin(), s._end())"), "");
    EXPECT_EQ(Eval("t"), "xyzbc");
    ASSERT_EQ(Run("t.insert(t.begin(), t.begin(), t._end())"), "");  // a range of the string itself
    EXPECT_EQ(Eval("t"), "xyzbcxyzbc");
    ASSERT_EQ(Run("u = std.string('ad'); u.insert(u.begin() + 1, u.rbegin(), u.rend())"), "");
    EXPECT_EQ(Eval("u"), "adad");
    EXPECT_EQ(Eval("u.erase(u.begin() + 1, u._end() - 1).value"), "d");
    EXPECT_EQ(Eval("u"), "ad");
    EXPECT_EQ(Eval("u.insert(u._end(), 'e').value"), "e");
    ASSERT_EQ(Run("u.insert(u.begin(), 2, 'z')"), "");
    EXPECT_EQ(Eval("u"), "zzade");
    ASSERT_EQ(Run("v = std.string('-'); v.append(u.rbegin(), u.rend()); v.assign(v.begin(), v.begin() + 3)"),
              "");
    EXPECT_EQ(Eval("v"), "-ed");
    EXPECT_TRUE(FailsWith("s.erase(s.rbegin())"));
    EXPECT_TRUE(FailsWith("s.erase(w.begin())"));
    EXPECT_TRUE(FailsWith("s.erase(__const(s).begin())"));
    EXPECT_TRUE(FailsWith("s.swap('text')"));
}

TEST_F(StdIteratorTest, PositionsOutsideTheirStringAreRefused) {
    ASSERT_EQ(Run("e = s._end(); r = s.rend(); old = s.begin() + 1\n"
                  "s.append(string.rep('x', 100))"),  // moves the characters elsewhere
              "");
    for (const char* code : {"local v = e.value", "local v = r.value", "e.value = 'q'", "e.inc()", "r.inc()",
                             "s.begin().dec()", "local i = s.begin() + 1000", "local i = s._end() - 1000",
                             "local v = old.value", "old.value = 'q'", "old.inc()", "s.erase(old)",
                             "s.append(old, s._end())", "s.insert(s.begin(), old, s._end())"}) {
        const std::string error = Run(code);
        EXPECT_NE(error.find("C++ exception in '"), std::string::npos) << code << ": " << error;
    }
    EXPECT_EQ(Eval("s.size()"), "103");
    EXPECT_EQ(Eval("(s._end() - 1).value"), "x");
}

TEST_F(StdIteratorTest, AnIteratorKeepsItsStringAlive) {
    ASSERT_EQ(Run("function first() local t = std.string('kept'); return t.begin() + 1 end\n"
                  "i = first(); collectgarbage(); collectgarbage()"),
              "");
    EXPECT_EQ(Eval("i.value"), "e");
    EXPECT_EQ(Eval("(i + 2).value"), "t");
}

TEST_F(StdIteratorTest, PositionsOfAnotherStringAreRefused) {
    ASSERT_EQ(Run("other = std.string('zz')"), "");
    for (const char* code : {"s.erase(other.begin())", "s.insert(other.begin(), 'x')", "s.erase(s._end())",
                             "s.insert(s.begin(), s._end(), s.begin())"}) {
        EXPECT_NE(Run(code).find("C++ exception in '"), std::string::npos) << code;
    }
    EXPECT_EQ(Eval("s"), "abc");
}

}  // namespace
}  // namespace corvid::test
