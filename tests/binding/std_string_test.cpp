// std.string and std.wstring as scripts see them.
#include <gtest/gtest.h>

#include <string>

#include "tests/binding/std_fixture.h"

namespace corvid::test {
namespace {

std::wstring g_Received;
unsigned TakeWide(const std::wstring& text) {
    g_Received = text;
    return static_cast<unsigned>(text.size());
}
const std::string& ConstText() {
    static const std::string text("fixed");
    return text;
}

class StdStringTest : public StdTest {
protected:
    StdStringTest() {
        m_Host->Insert(corvid::Namespace("app")
                           ->AddFunction(corvid::Function("TakeWide", &TakeWide))
                           ->AddFunction(corvid::Function("ConstText", &ConstText)));
    }
};

TEST_F(StdStringTest, ConstructorsFollowTheStandardOnes) {
    const Case cases[] = {
        {"std.string()", ""},
        {"std.string('abc')", "abc"},
        {"std.string('abc', 2)", "ab"},
        {"std.string('abc', 9)", "abc"},  // never past the text's end
        {"std.string(3, 'x')", "xxx"},
        {"std.string(std.string('abcd'), 1)", "bcd"},
        {"std.string(std.string('abcd'), 1, 2)", "bc"},
        {"std.string(std.string('abc'))", "abc"},
        {"std.string(nil)", ""},
        {"std.wstring('wide')", "wide"},
        {"std.wstring(2, 'w')", "ww"},
        {"__get_typeex(std.string('a'))", "std.string owned"},
    };
    ExpectAll(cases);
    EXPECT_NE(Run("local s = std.string(3, 'xy')").find("Can't match constructor to create std.string"),
              std::string::npos);
}

TEST_F(StdStringTest, MethodsFollowTheStandardOperations) {
    ASSERT_EQ(Run("s = std.string('abcabc'); w = std.wstring('abcabc')"), "");
    const Case cases[] = {
        {"s.size()", "6"},
        {"s.length()", "6"},
        {"s.find('b', 0)", "1"},
        {"s.find('b', 2)", "4"},
        {"s.find('z', 0)", "4294967295"},
        {"s.find('z', 0) == std.string.npos", "true"},
        {"s.npos", "4294967295"},
        {"s.find('bcx', 0, 2)", "1"},
        {"s.find(std.string('ca'), 0)", "2"},
        {"w.rfind('b', w.npos)", "4"},  // the character overload: cost 1 against 2 for wide text
        {"s.rfind('ab', s.npos)", "3"},
        {"s.find_first_of('cb', 0)", "1"},
        {"s.find_last_of('ab', s.npos)", "4"},
        {"s.find_first_not_of('ab', 0)", "2"},
        {"s.find_last_not_of('c', s.npos)", "4"},
        {"w.find('c', 0)", "2"},
        {"w.find('z', 0)", "4294967295"},
        {"s.at(0)", "a"},
        {"s.at(2)", "c"},
        {"w.at(1)", "b"},
        {"s.c_str()", "abcabc"},
        {"s.compare('abcabc')", "0"},
        {"s.compare('b') < 0", "true"},
        {"s.compare(1, 2, 'bc')", "0"},
        {"s.compare(std.string('abc')) > 0", "true"},
        {"s.substr(1, 3)", "bca"},
        {"__get_typeex(s.substr(1, 3))", "std.string owned"},
        {"s.substr(4, s.npos)", "bc"},
        {"s.empty()", "false"},
        {"std.string().empty()", "true"},
        {"s.max_size()", "4294967294"},
        {"w.max_size()", "2147483646"},
        {"s.capacity() >= 6", "true"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(FailsWith("local x = s.find('b')"));
    // A one-character text fits the character and the text overloads of "rfind" equally well.
    EXPECT_TRUE(FailsWith("local x = s.rfind('b', 9)", "ambiguity"));
    EXPECT_TRUE(FailsWith("local x = s:size()"));  // the colon form passes the object once more
}

TEST_F(StdStringTest, EditsReturnTheSameObject) {
    ASSERT_EQ(Run("s = std.string('ab'); r = s.append('c'); r.append('d').append(2, 'e')"), "");
    EXPECT_EQ(Eval("s"), "abcdee");
    EXPECT_EQ(Eval("__get_typeex(r)"), "std.string");
    const Case cases[] = {
        {"std.string('x').assign('abc', 2)", "ab"},
        {"std.string('x').assign(std.string('abcd'), 1, 2)", "bc"},
        {"std.string('abcd').erase(1, 2)", "ad"},
        {"std.string('ad').insert(1, 'bc')", "abcd"},
        {"std.string('ad').insert(1, 'bcx', 2)", "abcd"},
        {"std.string('ad').insert(1, std.string('xbcx'), 1, 2)", "abcd"},
        {"std.string('ad').insert(1, 2, 'z')", "azzd"},
        {"std.string('abcd').replace(1, 2, 'XY')", "aXYd"},
        {"std.string('abcd').replace(1, 2, 'XYZ', 1)", "aXd"},
        {"std.string('abcd').replace(1, 2, 3, 'z')", "azzzd"},
        {"std.string('abcd').replace(0, 1, std.string('Q'))", "Qbcd"},
        {"std.string('ab').append(std.string('cdef'), 1, 2)", "abde"},
        {"std.string('ab').append(nil)", "ab"},
        {"std.wstring('ab').append('cd')", "abcd"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("t = std.string('ab'); t.push_back('c'); t.resize(5, '-'); t.reserve(100)"), "");
    EXPECT_EQ(Eval("t"), "abc--");
    ASSERT_EQ(Run("u = std.string('xy'); t.swap(u)"), "");
    EXPECT_EQ(Eval("t .. '|' .. u"), "xy|abc--");
    ASSERT_EQ(Run("t.clear()"), "");
    EXPECT_EQ(Eval("t.size()"), "0");
}

TEST_F(StdStringTest, PositionsOutOfRangeAreReported) {
    ASSERT_EQ(Run("s = std.string('abc')"), "");
    for (const char* code : {"s.at(3)", "s.substr(4, 1)", "s.insert(9, 'x')", "s.erase(5, 1)",
                             "std.string(std.string('a'), 2)"}) {
        const std::string error = Run(code);
        EXPECT_NE(error.find("C++ exception in '"), std::string::npos) << code << ": " << error;
    }
    EXPECT_EQ(Eval("s"), "abc");
}

TEST_F(StdStringTest, ANegativeCountOrPositionMatchesNoUnsignedParameter) {
    ASSERT_EQ(Run("s = std.string('abc')"), "");
    for (const char* code : {"s.append(-1, 'x')", "s.assign(-1, 'x')", "s.substr(-1, 1)", "s.at(-1)",
                             "s.resize(-1, 'x')", "std.string(-1, 'x')", "s.erase(0, -1)"}) {
        const std::string error = Run(code);
        EXPECT_NE(error.find("Caused by: no one can be used."), std::string::npos) << code << ": " << error;
    }
    EXPECT_EQ(Eval("s"), "abc");
}

TEST_F(StdStringTest, ACountPastTheScriptBoundIsRefusedBeforeAnyAllocation) {
    ASSERT_EQ(Run("s = std.string('abc') w = std.wstring('abc') it = w.begin()"), "");
    // Each call twice: with 2^32-1 and with 1e308 (which reaches the parameter as 2^32-1).
    const char* hostile[] = {
        "s.append(N, 'x')",       "w.append(N, 'x')",     "s.assign(N, 'x')",   "w.assign(N, 'x')",
        "s.insert(0, N, 'x')",    "w.insert(it, N, 'x')", "s.replace(0, 1, N, 'x')",
        "w.replace(0, 1, N, 'x')", "s.reserve(N)",        "w.reserve(N)",       "s.resize(N, 'x')",
        "w.resize(N, 'x')",       "std.string(N, 'x')",   "std.wstring(N, 'x')",
    };
    for (const char* n : {"4294967295", "1e308"})
        for (std::string code : hostile) {
            code.replace(code.find('N'), 1, n);
            const std::string error = Run(code);
            EXPECT_NE(error.find("too large"), std::string::npos) << code << ": " << error;
        }
    EXPECT_EQ(Eval("s .. ' ' .. w.size()"), "abc 3");
    EXPECT_NE(Run("w.reserve(1048577)").find("too large"), std::string::npos);
    EXPECT_EQ(Eval("std.wstring(1048576, 'x').size()"), "1048576");  // the bound itself is allowed
}

TEST_F(StdStringTest, OperatorsBuildNewStrings) {
    ASSERT_EQ(Run("s = std.string('ab'); t = std.string('cd')"), "");
    const Case cases[] = {
        {"s .. t", "abcd"},
        {"s .. 'x'", "abx"},
        {"'x' .. s", "xab"},
        {"__get_typeex('x' .. s)", "std.string owned"},
        {"__get_typeex(s .. 'x')", "std.string owned"},
        {"s + t", "abcd"},
        {"s + 'x'", "abx"},
        {"s == std.string('ab')", "true"},
        {"s == t", "false"},
        {"s == 'ab'", "false"},  // Lua compares a userdata with a string without the metamethod
        {"tostring(s)", "ab"},
        {"std.wstring('w') .. 'x'", "wx"},
        {"'x' .. std.wstring('w')", "xw"},
        {"tostring(std.wstring('wide'))", "wide"},
        {"s .. nil", "ab"},
    };
    ExpectAll(cases);
    // Concatenating strings of different classes matches no overload.
    EXPECT_TRUE(FailsWith("local x = s .. std.wstring('w')"));
}

TEST_F(StdStringTest, ALuaStringServesAConstReferenceToEitherString) {
    EXPECT_EQ(Eval("app.TakeWide('text')"), "4");
    EXPECT_EQ(g_Received, L"text");
    EXPECT_EQ(Eval("app.TakeWide(std.wstring('abc'))"), "3");
    EXPECT_TRUE(FailsWith("app.TakeWide(std.string('abc'))"));
    EXPECT_EQ(Eval("std.string('abc').compare(std.string('abc'))"), "0");
}

TEST_F(StdStringTest, AConstStringOffersOnlyConstOverloads) {
    ASSERT_EQ(Run("c = app.ConstText()"), "");
    EXPECT_EQ(Eval("__get_typeex(c)"), "std.string const");
    EXPECT_EQ(Eval("c.size()"), "5");
    EXPECT_EQ(Eval("c.at(0)"), "f");
    EXPECT_EQ(Eval("__get_typeex(c.begin())"), "std.string.const_iterator owned");
    const std::string error = Run("c.append('x')");
    EXPECT_NE(error.find("Can't match method to call 'std.string.append const'"), std::string::npos) << error;
    EXPECT_EQ(ConstText(), "fixed");
}

}  // namespace
}  // namespace corvid::test
