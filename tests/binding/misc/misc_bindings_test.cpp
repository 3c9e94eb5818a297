// Namespace tree of brio.misc, the global text conversions and the free utility functions.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/binding/misc/misc_fixture.h"

namespace brio::misc::test {
namespace {

using MiscRegistrationTest = MiscBindingsTest;

TEST_F(MiscRegistrationTest, TextConversionsAreGlobals) {
    const Case cases[] = {
        {"type(_T) .. type(T_) .. type(brio.misc._T)", "functionfunctionnil"},
        {"__get_typeex(_T('ab'))", "std.wstring owned"},
        {"__get_typeex(_T(T_(_T('ab'))))", "std.wstring owned"},
        {"__get_typeex(T_(_T('ab')))", "std.string owned"},
        {"T_(_T('abc')).c_str()", "abc"},
    };
    ExpectAll(cases);
    EXPECT_NE(Run("local s = T_('plain')").find("mbiguity"), std::string::npos);
}

TEST_F(MiscRegistrationTest, NamespacesHoldTheirEntries) {
    const Case cases[] = {
        {"type(brio.misc.FloatVector)", "table"},
        {"type(brio.misc.MatrixRotation)", "function"},
        {"brio.misc.FloatVector.__CORVID_LUANAMESPACEDESCRIPTIONTAG", "brio.misc.FloatVector"},
    };
    ExpectAll(cases);
}

TEST_F(MiscRegistrationTest, EachStateGetsItsOwnTables) {
    lua::CLua other(L"", false);
    misc::RegisterBindings(other);
    ASSERT_EQ(Run("brio.misc.Extra = 1; brio.misc.FloatVector.Extra = 2"), "");
    lua_State* L = other.GetLuaState();
    ASSERT_EQ(luaL_dostring(L, "return tostring(brio.misc.Extra) .. tostring(brio.misc.FloatVector.Extra)"
                               " .. brio.misc.FloatVector(1, 2).Y"),
              0);
    EXPECT_STREQ(lua_tostring(L, -1), "nilnil2");
    lua_pop(L, 1);
}

TEST_F(MiscRegistrationTest, StringsAndBits) {
    const Case cases[] = {
        {"brio.misc.StringCompare('ab', 'ab')", "true"},
        {"brio.misc.StringCompare('ab', 'abc')", "true"},
        {"brio.misc.StringCompare('abc', 'ab')", "false"},
        {"brio.misc.StringCompare('B', 'a')", "true"},
        {"brio.misc.StringCompare('a', 'B')", "false"},
        {"brio.misc.BitwiseAnd(6, 3)", "2"},
        {"brio.misc.BitwiseOr(true, 4)", "5"},
        {"brio.misc.BitwiseXor(5, 3)", "6"},
        {"brio.misc.BitwiseOr(-2147483648, 0)", "-2147483648"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(Fails("brio.misc.BitwiseXor(5, 'x')"));
}

TEST_F(MiscRegistrationTest, GeometryFunctions) {
    ASSERT_EQ(Run("m = brio.misc; v = m.FloatVector; function s(p) return p.X .. ',' .. p.Y end"), "");
    const Case cases[] = {
        {"m.CalculateFloatVectorModule(v(3, 4))", "5"},
        {"m.CalculateFloatVectorModule(m.IntVector(3, 4))", "5"},
        {"s(m.GetBezierPos(v(0, 0), v(4, 4), v(1, 3), v(3, 1), 0))", "0,0"},
        {"s(m.GetBezierPos(v(0, 0), v(4, 4), v(1, 3), v(3, 1), 1))", "4,4"},
        {"s(m.GetOrthogonalPos(v(0, 0), v(4, 0), v(2, 3)))", "2,0"},
        {"string.format('%.3f,%.3f', (v(1, 0) * m.MatrixRotation(math.pi / 2)).X,"
         " (v(1, 0) * m.MatrixRotation(math.pi / 2)).Y)",
         "-0.000,1.000"},
        {"string.format('%.3f,%.3f', (v(1, 0) * m.MatrixRotation(math.pi, 2, 0)).X,"
         " (v(1, 0) * m.MatrixRotation(math.pi, 2, 0)).Y)",
         "3.000,0.000"},
        {"s(v(1, 2) * m.MatrixInvert(m.MatrixTranslation(1, 1)))", "0,1"},
        {"tostring(m.GetAngle(v(1, 1), v(1, 1), v(2, 2)).first) .. m.GetAngle(v(1, 1), v(1, 1), v(2, 2)).second",
         "false0"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("out = v(7, 7); ok = m.GetLinesIntersect(v(0, 0), v(1, 0), v(0, 1), v(1, 1), out)"), "");
    EXPECT_EQ(Eval("tostring(ok) .. s(out)"), "false7,7");
    ASSERT_EQ(Run("ok = m.GetLinesIntersect(v(3, -1), v(3, 5), v(-2, 2), v(8, 2), out)"), "");
    EXPECT_EQ(Eval("tostring(ok) .. s(out)"), "true3,2");
}

class MiscFileTest : public MiscBindingsTest {
protected:
    MiscFileTest() {
        m_Dir = std::filesystem::temp_directory_path() / ("misc_bindings_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Dir);
        m_OldDir = std::filesystem::current_path();
    }
    ~MiscFileTest() override {
        std::filesystem::current_path(m_OldDir);
        std::filesystem::remove_all(m_Dir);
    }
    std::filesystem::path m_Dir;
    std::filesystem::path m_OldDir;
};

TEST_F(MiscFileTest, WriteFileOverloadsAndCrc) {
    const std::string dir = m_Dir.string();
    ASSERT_EQ(Run("d = '" + dir + "'; m = brio.misc"), "");
    EXPECT_EQ(Eval("m.WriteFile(d .. '/a.txt', 'abc', 3, false)"), "true");
    EXPECT_EQ(Eval("m.CalcFileCRC(d .. '/a.txt')"), "-899311408");
    EXPECT_EQ(Eval("m.WriteFile(d .. '/e.txt', 'abc', false, false)"), "true");
    EXPECT_EQ(std::filesystem::file_size(m_Dir / "e.txt"), 0u);
    EXPECT_EQ(Eval("m.CalcFileCRC(d .. '/e.txt')"), "0");
    EXPECT_EQ(Eval("m.CalcFileCRC(d .. '/missing')"), "-1");
    // A size beyond the text never reads past it.
    EXPECT_EQ(Eval("m.WriteFile(d .. '/s.txt', 'ab', 1000, false)"), "true");
    EXPECT_EQ(std::filesystem::file_size(m_Dir / "s.txt"), 2u);
    EXPECT_EQ(Eval("m.WriteFile(d .. '/w.txt', _T('hi'), false, false)"), "true");
    EXPECT_EQ(std::filesystem::file_size(m_Dir / "w.txt"), 2u);
    EXPECT_EQ(Eval("m.CheckExistPath(d .. '/w.txt')"), "true");
}

TEST_F(MiscFileTest, CurrentDirectoryRoundTrips) {
    const std::string dir = std::filesystem::canonical(m_Dir).string();
    ASSERT_EQ(Run("brio.misc.SetCurrentDirectory('" + dir + "')"), "");
    EXPECT_EQ(Eval("T_(brio.misc.GetCurrentDirectory()).c_str()"), dir);
    EXPECT_EQ(Run("brio.misc.SetCurrentDirectory('/no/such/folder')"), "");
    EXPECT_EQ(Eval("T_(brio.misc.GetCurrentDirectory()).c_str()"), dir);
}

}  // namespace
}  // namespace brio::misc::test
