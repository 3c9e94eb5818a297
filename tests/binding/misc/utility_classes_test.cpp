// Utility classes of brio.misc: proxy record, XML writer and elements, string tables, watchers.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/misc/file_watcher.h"
#include "tests/binding/misc/misc_fixture.h"

namespace brio::misc::test {
namespace {

class UtilityClassesTest : public MiscBindingsTest {
protected:
    UtilityClassesTest() {
        m_Dir = std::filesystem::temp_directory_path() / ("misc_classes_" + std::to_string(getpid()));
        std::filesystem::create_directories(m_Dir);
    }
    ~UtilityClassesTest() override { std::filesystem::remove_all(m_Dir); }
    std::string Slurp(const std::string& name) {
        std::ifstream in(m_Dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path m_Dir;
};

TEST_F(UtilityClassesTest, ProxySettingsRecord) {
    ASSERT_EQ(Run("p = brio.misc.ProxySettings()"), "");
    EXPECT_EQ(Eval("tostring(p.Enable) .. '|' .. T_(p.Host).c_str() .. '|' .. p.Port"), "false||80");
    ASSERT_EQ(Run("p.Port = 8080; p.Host = _T('proxy'); p.Enable = true"), "");
    EXPECT_EQ(Eval("tostring(p.Enable) .. '|' .. T_(p.Host).c_str() .. '|' .. p.Port"), "true|proxy|8080");
}

TEST_F(UtilityClassesTest, XmlWriterBuildsADocument) {
    const std::string dir = m_Dir.string();
    ASSERT_EQ(Run("d = '" + dir + "'; m = brio.misc\n"
                  "w = m.CXmlWriter(false)\n"
                  "root = m.CXmlElement(w, 'level')\n"
                  "root.Attr('name', 'First')\n"
                  "child = m.CXmlElement(root, 'brick')\n"
                  "child.Flush(); child.Flush(); root.Flush()\n"
                  "w.Write('<&>')\n"
                  "w.Write('ab', 100)\n"
                  "w.SaveToFile(_T(d .. '/out.xml'))\n"
                  "w.SaveToFile(_T(d .. '/again.xml'))"),
              "");
    const std::string expected = "<level name=\"First\" >\r\n<brick />\r\n</level>\r\n&lt;&amp;&gt;ab";
    EXPECT_EQ(Slurp("out.xml"), expected);
    EXPECT_EQ(Slurp("again.xml"), expected);

    ASSERT_EQ(Run("w2 = m.CXmlWriter(); e = m.CXmlElement(w2, 'x'); e.Flush();"
                  "w2.SaveToFile(_T(d .. '/decl.xml'))"),
              "");
    EXPECT_EQ(Slurp("decl.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<x />\r\n");
}

TEST_F(UtilityClassesTest, ElementNamesOutliveTheirScriptStrings) {
    const std::string dir = m_Dir.string();
    ASSERT_EQ(Run("d = '" + dir + "'; m = brio.misc; w = m.CXmlWriter(false)\n"
                  "root = m.CXmlElement(w, 'r' .. string.rep('o', 40) .. 't')\n"
                  "for i = 1, 50 do local s = string.rep('z', 100 + i) end\n"
                  "collectgarbage(); collectgarbage()\n"
                  "m.CXmlElement(root, 'kid').Flush(); root.Flush(); root.Attr(nil, nil)\n"
                  "w.SaveToFile(_T(d .. '/names.xml'))"),
              "");
    const std::string name = "r" + std::string(40, 'o') + "t";
    EXPECT_EQ(Slurp("names.xml").substr(0, name.size() + 4), "<" + name + " >\r");
    EXPECT_NE(Slurp("names.xml").find("</" + name + ">"), std::string::npos);
}

TEST_F(UtilityClassesTest, AnElementThatOutlivesItsWriterWritesNothing) {
    ASSERT_EQ(Run("m = brio.misc; w = m.CXmlWriter(false); e = m.CXmlElement(w, 'a'); w = nil\n"
                  "collectgarbage(); collectgarbage()\n"
                  "e.Attr('k', 'v'); kid = m.CXmlElement(e, 'b'); kid.Flush(); e.Flush()\n"
                  "e = nil; kid = nil; collectgarbage()"),
              "");
}

TEST_F(UtilityClassesTest, StringTablesAndLocalStrings) {
    {
        std::ofstream out(m_Dir / "strings.xml");
        out << "<strings><string id=\"3\">Three</string><string id=\"4\">Four</string></strings>";
    }
    const std::string path = (m_Dir / "strings.xml").string();
    ASSERT_EQ(Run("m = brio.misc; t = m.CStringTable(); t.SetFileName(_T('" + path + "'))"), "");
    const Case cases[] = {
        {"type(m.g_StringTable) .. type(m.g_StringTable.Instance)", "tablefunction"},
        {"T_(t.GetString(3)).c_str()", "Three"},
        {"T_(t.GetString(9)).c_str()", "String \"$9\" has not found!"},
        {"T_(t.FormatByStringsID(_T('$$ $3-$4'))).c_str()", "$ Three-Four"},
        {"__get_typeex(m.g_StringTable.Instance())", "brio.misc.CStringTable"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("m.g_StringTable.Instance().SetFileName(_T('" + path + "')); l = m.CLocalString(_T('$4'))"),
              "");
    EXPECT_EQ(Eval("l.c_str()"), "Four");
    EXPECT_EQ(Eval("m.CLocalString(l).c_str()"), "Four");
    EXPECT_TRUE(Fails("local r = m.CRefCountedObj()"));
}

TEST_F(UtilityClassesTest, FileWatcherInPollingMode) {
    CFileWatcher::SetDisabled(false);
    {
        std::ofstream out(m_Dir / "w.txt");
        out << "x";
    }
    const std::string path = (m_Dir / "w.txt").string();
    ASSERT_EQ(Run("w = brio.misc.CFileWatcher(false, 0)"), "");
    EXPECT_EQ(Eval("w.WatchFile(_T('" + path + "'), true)"), "true");
    EXPECT_EQ(Eval("w.WatchFile(_T('" + path + "'), false)"), "true");
    EXPECT_EQ(Eval("w.IsFilesChanged()"), "true");
    ASSERT_EQ(Run("w.ResetChanges()"), "");
    EXPECT_EQ(Eval("w.IsFilesChanged()"), "false");
    EXPECT_NE(Run("local c = w.GetChangedFiles()").find("can't find GenericClass"), std::string::npos);
    ASSERT_EQ(Run("w.ClearWatches(true)"), "");
}

}  // namespace
}  // namespace brio::misc::test
