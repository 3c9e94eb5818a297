#include "engine/core/xml_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace brio::core {
namespace {

// One line per group: depth dots, the name, then name=value pairs in order (values as UTF-8).
void Dump(const CSettingsGroup& group, int depth, std::string& out) {
    for (const auto& child : group.GetChildren()) {
        out += std::string(depth, '.') + misc::WideToUtf8(child->GetId());
        for (unsigned int i = 0; i < child->EnumAttributes(); ++i) {
            const std::wstring& name = child->GetAttribute(i);
            out += " " + misc::WideToUtf8(name) + "=" + misc::WideToUtf8(child->GetValue(name));
        }
        out += "\n";
        Dump(*child, depth + 1, out);
    }
}

std::string Dump(const CSettingsGroup& group) {
    std::string out;
    Dump(group, 0, out);
    return out;
}

// Parses from an exact-size heap copy, so that any read past the end is caught by the sanitizer.
bool Parse(CSettings& settings, const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size() ? text.size() : 1]);
    std::memcpy(copy.get(), text.data(), text.size());
    return settings.ParseXml(copy.get(), text.size());
}

std::string Nested(int levels) {
    std::string text = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < levels; ++i) text += "<n d=\"" + std::to_string(i) + "\">";
    for (int i = 0; i < levels; ++i) text += "</n>";
    return text + "<z/>";
}

std::string NestedDump(int tracked) {
    std::string out;
    for (int i = 0; i < tracked; ++i) out += std::string(i, '.') + "n d=" + std::to_string(i) + "\n";
    return out + "z\n";
}

struct ReaderCase {
    const char* what;
    std::string text;
    bool result;
    std::string tree;
    const char* ansi = "UTF-8";
};

const char* const Decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string Fffd = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

TEST(XmlReader, Documents) {
    const ReaderCase cases[] = {
        {"utf-8 declaration", std::string(Decl) + "<a v=\"\xC3\xA9\"/>", true, "a v=\xC3\xA9\n", "CP1252"},
        {"lower-case utf-8", "<?xml encoding=\"utf-8\"?><a v=\"\xC3\xA9\"/>", true, "a v=\xC3\xA9\n",
         "CP1252"},
        {"mixed case is ANSI", "<?xml encoding=\"Utf-8\"?><a v=\"\xC3\xA9\"/>", true,
         "a v=\xC3\x83\xC2\xA9\n", "CP1252"},
        {"no encoding is ANSI", "<?xml version=\"1.0\"?><a v=\"\xE9\"/>", true, "a v=\xC3\xA9\n", "CP1252"},
        {"utf-8 steps over sequences", std::string(Decl) + "<a v=\"\xE2\x82\xAC!\" w=\"2\"/>", true,
         "a v=\xE2\x82\xAC! w=2\n"},
        {"no declaration", "<root a=\"1\"/>", false, ""},
        {"first tag naming xml is skipped", "<xmldata a=\"1\"/><b c=\"2\"/>", true, "b c=2\n"},
        {"empty text", "", false, ""},
        {"no closing bracket", "<?xml version", false, ""},
        {"declaration only", "<?xml version=\"1.0\"?>", true, ""},
        {"text and comments leave no trace",
         std::string(Decl) + "text<!-- <x/> --><a>chars<!--<b/>--><c/>more</a><!-- end -->", true, "a\n.c\n"},
        {"apostrophe inside a double-quoted value",
         std::string(Decl) + "<a v=\"Ann's level\" w=\"2\" c=\"'\"/>", true, "a v=Ann's level w=2 c='\n"},
        {"double quote inside single quotes", std::string(Decl) + "<a v='x\"y' w='2'/>", true,
         "a v=x\"y w=2\n"},
        {"ANSI value keeps the other quote", "<?xml version=\"1.0\"?><a v=\"it's\" w='\"'/>", true,
         "a v=it's w=\"\n"},
        {"named references", std::string(Decl) + "<a v=\"&lt;&gt;&amp;&quot;&apos;\"/>", true,
         "a v=<>&\"'\n"},
        {"numeric references", std::string(Decl) + "<a v=\"&#x41;&#x1F;&#x4a;\"/>", true, "a v=A\x1FJ\n"},
        {"lone ampersands stay", std::string(Decl) + "<a v=\"a&b&#x4\" w=\"&\"/>", true, "a v=a&b&#x4 w=&\n"},
        {"empty-element tags keep the depth", std::string(Decl) + "<a><b/><c></c></a><d/>", true,
         "a\n.b\n.c\nd\n"},
        {"blanks inside tags", std::string(Decl) + "< a  x = \"1\"   y='2' / >", true, "a x=1 y=2\n"},
        {"duplicate attributes (lookups see the first)", std::string(Decl) + "<a k=\"1\" k=\"2\"/>", true,
         "a k=1 k=1\n"},
        {"named_object children join the enclosing element",
         std::string(Decl) + "<p><e/><named_object name=\"n\"><X i=\"1\"/><Y/></named_object><f/></p>", true,
         "p\n.e\n.X i=1\n.Y\n.f\n"},
        {"named_object drops other attributes",
         std::string(Decl) + "<p><NAMED_OBJECT NAME=\"n\" extra=\"1\"><X/></NAMED_OBJECT></p>", true,
         "p\n.X\n"},
        {"slash inside a tag ends the parse", std::string(Decl) + "<a x=\"1\" / b=\"1\"/><c/>", true,
         "a x=1\n"},
        {"truncated inside a value", std::string(Decl) + "<a v=\"1\"><b w=\"2", true, "a v=1\n.b\n"},
        {"truncated inside a tag", std::string(Decl) + "<a v=\"1\"><b w", true, "a v=1\n.b\n"},
        {"truncated after <", std::string(Decl) + "<a/><", true, "a\n"},
        {"unclosed comment", std::string(Decl) + "<a/><!-- <b/>", true, "a\n"},
        {"unclosed end tag", std::string(Decl) + "<a><b/></a", true, "a\n.b\n"},
        {"unclosed elements", std::string(Decl) + "<a><b><c>", true, "a\n.b\n..c\n"},
        {"more end tags than start tags", std::string(Decl) + "<a/></a></a></x><b/>", true, "a\nb\n"},
        {"nesting at the limit", Nested(64), true, NestedDump(64)},
        {"nesting beyond the limit", Nested(70), true, NestedDump(64)},
        {"processing instruction opens an element", std::string(Decl) + "<?pi x?><a/>", true, "pi\n"},
        {"four-byte sequence", std::string(Decl) + "<a v=\"\xF0\x9F\x98\x80\"/>", true,
         "a v=\xF0\x9F\x98\x80\n"},
        {"lead byte before the quote", std::string(Decl) + "<a v=\"\xC3\" w=\"2\"/><b/>", true,
         "a v=" + Fffd + " w=2\nb\n"},
        {"sequence cut by the quote", std::string(Decl) + "<a v=\"x\xF0\x9F\x98\" w=\"2\"/>", true,
         "a v=x" + Fffd + " w=2\n"},
        {"stray and invalid bytes", std::string(Decl) + "<a v=\"\x80y\xFF\xC0\xAFz\xED\xA0\x80\"/>", true,
         "a v=" + Fffd + "y" + Fffd + Fffd + Fffd + "z" + Fffd + Fffd + Fffd + "\n"},
        {"references to 0 and beyond U+10FFFF",
         std::string(Decl) + "<a v=\"&#x00;|&#0;|&#x110000;|&#99999999999999999999;|&#xD800;\"/>", true,
         "a v=" + Fffd + "|" + Fffd + "|" + Fffd + "|" + Fffd + "|" + Fffd + "\n"},
        {"longer references", std::string(Decl) + "<a v=\"&#x20AC;&#65;&#x1F600;\"/>", true,
         "a v=\xE2\x82\xAC"
         "A\xF0\x9F\x98\x80\n"},
        {"reference to 0 in an ANSI document", "<?xml version=\"1.0\"?><a v=\"&#x00;\"/>", true, "a v=?\n",
         "CP1252"},
    };
    for (const ReaderCase& c : cases) {
        ASSERT_TRUE(misc::SetAnsiCodePage(c.ansi));
        CSettings settings;
        EXPECT_EQ(Parse(settings, c.text), c.result) << c.what;
        EXPECT_EQ(Dump(settings), c.tree) << c.what;
    }
    misc::SetAnsiCodePage("UTF-8");
}

TEST(XmlReader, NamedObjectRegistersItsChildren) {
    CSettings settings;
    ASSERT_TRUE(Parse(settings, std::string(Decl) +
                                    "<parent><named_object name=\"big\"><sprite id=\"1\"/></named_object>"
                                    "</parent><named_object name=\"top\"><t/></named_object>"));
    const CSettingsGroup& parent = settings.GetChild(L"parent");
    ASSERT_EQ(parent.EnumChildren(), 1u);
    EXPECT_EQ(&parent.GetNamedChild(L"big"), parent.GetFirstChildRef());
    EXPECT_EQ(parent.GetNamedChild(L"big").GetValue(L"id"), L"1");
    // At the top level the root indexes them.
    EXPECT_EQ(settings.GetNamedChild(L"top").GetId(), L"t");
    // The recursive named search descends through indexed children only; parent is not one.
    EXPECT_EQ(&settings.GetNamedChild(L"big", true), &CSettingsGroup::GetEmptyGroup());
}

TEST(XmlReader, MalformedTextIsLogged) {
    test::LogService& log = test::LogService::Instance();
    CSettings settings;
    EXPECT_TRUE(Parse(settings, std::string(Decl) + "<a v=\"1\"><b w=\"2"));
    EXPECT_TRUE(Parse(settings, std::string(Decl) + "<a/></a></a>"));
    EXPECT_TRUE(Parse(settings, Nested(65)));
    EXPECT_TRUE(Parse(settings, std::string(Decl) + "<a><b/>"));
    EXPECT_TRUE(log.HasRecord(L"core", core::Warning, L"ends inside a tag"));
    EXPECT_TRUE(log.HasRecord(L"core", core::Warning, L"the text ends inside an element"));
    EXPECT_TRUE(log.HasRecord(L"core", core::Warning, L"more end tags than start tags"));
    EXPECT_TRUE(log.HasRecord(L"core", core::Warning, L"deeper than 64"));
}

TEST(XmlReader, ADocumentCutAnywhereIsToldFromAWholeOne) {
    const struct {
        const char* what;
        std::string text;
        bool whole;
    } cases[] = {
        {"whole", std::string(Decl) + "<a><b/></a>\n", true},
        {"declaration only", std::string(Decl), true},
        {"cut between elements", std::string(Decl) + "<a><b/>\n", false},
        {"cut inside an end tag", std::string(Decl) + "<a><b/></a", false},
        {"cut inside a value", std::string(Decl) + "<a v=\"1", false},
        {"cut inside a comment", std::string(Decl) + "<a/><!-- x", false},
        {"no document", "<a/>", false},
    };
    for (const auto& c : cases) {
        CSettings settings;
        bool whole = !c.whole;
        settings.ParseXml(c.text.data(), c.text.size(), &whole);
        EXPECT_EQ(whole, c.whole) << c.what;
    }
}

TEST(XmlReader, InvalidUtf8IsLoggedOncePerDocument) {
    test::LogService& log = test::LogService::Instance();
    log.Clear();
    const std::wstring text = L"invalid UTF-8";
    CSettings settings;
    EXPECT_TRUE(Parse(settings, std::string(Decl) + "<a v=\"\xC3\" w=\"\xFF\"/><b v=\"\x80\"/>"));
    EXPECT_EQ(log.FindRecords(L"core", text).size(), 1u);
    EXPECT_TRUE(Parse(settings, std::string(Decl) + "<a v=\"\xC3\xA9\"/>"));
    EXPECT_EQ(log.FindRecords(L"core", text).size(), 1u);
    EXPECT_TRUE(Parse(settings, std::string(Decl) + "<c v=\"\xC3\"/>"));
    EXPECT_EQ(log.FindRecords(L"core", text).size(), 2u);
}

TEST(XmlReader, ParseAppendsToEarlierDocuments) {
    CSettings settings;
    ASSERT_TRUE(Parse(settings, std::string(Decl) + "<a/>"));
    ASSERT_FALSE(Parse(settings, "<a/><b/>"));
    ASSERT_TRUE(Parse(settings, std::string(Decl) + "<b/>"));
    EXPECT_EQ(Dump(settings), "a\nb\n");
}

// Parsed groups share their tree's memory: one kept after its tree is gone (or a copy of a child
// list) must stay whole, grow, be copied and go away on another thread while a new parse runs.
TEST(XmlReader, GroupsKeptFromAParsedTreeOutliveIt) {
    const std::string text = std::string(Decl) +
                             "<level name=\"l\"><object id=\"1\" pos=\"2 3\"><effect id=\"e\"/>"
                             "<effect id=\"f\"/></object><object id=\"2\"/></level>";
    auto settings = std::make_unique<CSettings>();
    ASSERT_TRUE(Parse(*settings, text));
    CSettingsGroup::Ptr object = settings->GetFirstChild().GetChildren().front();
    CSettingsGroup::ChildList effects = object->GetChildren();
    settings.reset();

    EXPECT_EQ(object->GetParent(), nullptr);
    EXPECT_EQ(object->GetValue(L"pos"), L"2 3");
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[1]->GetValue(L"id"), L"f");
    for (int i = 0; i < 20; ++i) {
        object->AddAttribute(L"extra", std::to_wstring(i).c_str());
        object->AddChild(CSettingsGroup::Ptr(new CSettingsGroup(L"added")));
    }
    object->RemoveChild(*effects[0]);
    EXPECT_EQ(effects[0]->GetParent(), nullptr);
    CSettingsGroup copy;
    object->CopyTo(copy);
    EXPECT_EQ(copy.EnumAttributes(), 22u);
    EXPECT_EQ(copy.EnumChildren(L"added"), 20u);
    EXPECT_EQ(copy.GetChild(L"effect").GetValue(L"id"), L"f");

    std::thread release([&] {
        effects.clear();
        object.reset();
    });
    CSettings again;
    EXPECT_TRUE(Parse(again, text));
    release.join();
    EXPECT_EQ(Dump(again),
              "level name=l\n.object id=1 pos=2 3\n..effect id=e\n..effect id=f\n.object id=2\n");
    EXPECT_EQ(copy.GetChild(L"effect").GetValue(L"id"), L"f");
}

// Feeds truncated and mutated copies of a property file through the reader: it must neither crash
// nor read past the text, and whatever it builds must be a tree that can be walked.
TEST(XmlReader, SurvivesTruncatedAndMutatedDocuments) {
    std::string text = std::string(Decl) + "<!-- resources -->\n<resources>\n";
    for (int i = 0; i < 6; ++i) {
        text += "  <texture id=\"tex" + std::to_string(i) + "\" file=\"images\\brick&amp;" +
                std::to_string(i) +
                ".png\" rect='0 0 64 32' color=\"&#x41;\xC3\xA9\" "
                "cut=\"\xE2\x82\" ref=\"&#x00;&#x110000;&#x10FFFF;\"/>\n";
        text += "  <named_object name=\"n" + std::to_string(i) +
                "\"><font size=\"12\"><glyph c=\"&lt;\"/></font>"
                "</named_object>\n";
    }
    text += "</resources>\n";

    std::size_t groups = 0;
    for (std::size_t length = 0; length <= text.size(); ++length) {
        CSettings settings;
        Parse(settings, text.substr(0, length));
        groups += Dump(settings).size();
    }
    std::mt19937 random(12345);
    const char specials[] = "<>/\"'&#;!-x=?0F \x80\xBF\xC3\xE2\xED\xF0\xF4\xFF";
    for (int round = 0; round < 2000; ++round) {
        std::string mutated = text;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % mutated.size();
            switch (random() % 3) {
                case 0:
                    mutated[at] = specials[random() % (sizeof(specials) - 1)];
                    break;
                case 1:
                    mutated.erase(at, 1 + random() % 4);
                    break;
                default:
                    mutated.insert(at, 1, specials[random() % (sizeof(specials) - 1)]);
            }
            if (mutated.empty()) mutated = "<";
        }
        mutated.resize(random() % (mutated.size() + 1));
        CSettings settings;
        Parse(settings, mutated);
        groups += Dump(settings).size();
        // No reference or invalid byte may put a terminator into a value.
        EXPECT_EQ(Dump(settings).find('\0'), std::string::npos);
    }
    EXPECT_GT(groups, 0u);
}

class XmlFiles : public ::testing::Test {
protected:
    XmlFiles() : m_Temp("xml_reader"), m_Dir(m_Temp.Path().string()) {}

    void Write(const std::string& name, const std::string& content) {
        std::ofstream(m_Dir + "/" + name, std::ios::binary) << content;
    }
    // The directory in the system's form, with '\' separators.
    std::wstring Wide(const std::string& name) const {
        std::wstring path = misc::Utf8ToWide(m_Dir + "/" + name);
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        return path;
    }

    test::TempDir m_Temp;
    std::string m_Dir;
};

TEST_F(XmlFiles, LoadXmlMapsTheFile) {
    test::LogService& log = test::LogService::Instance();
    Write("game.xml", std::string(Decl) + "<settings log=\"true\"/>");
    Write("empty.xml", "");
    Write("bad.xml", "no declaration <a/>");
    CSettings settings;
    EXPECT_TRUE(settings.LoadXml(Wide("game.xml")));
    EXPECT_EQ(settings.GetChild(L"settings").GetValue(L"log"), L"true");
    EXPECT_FALSE(settings.LoadXml(Wide("missing.xml")));
    EXPECT_FALSE(settings.LoadXml(Wide("empty.xml")));
    EXPECT_FALSE(settings.LoadXml(Wide("bad.xml")));
    EXPECT_FALSE(settings.LoadXml(Wide("")));  // a directory
    ASSERT_EQ(::mkfifo((m_Dir + "/pipe.xml").c_str(), 0600), 0);
    EXPECT_FALSE(settings.LoadXml(Wide("pipe.xml")));  // at once, not waiting for a writer
    EXPECT_TRUE(
        log.HasRecord(L"core", core::Error, L"CSettings::LoadXml failed on file " + Wide("pipe.xml")));
    EXPECT_EQ(settings.EnumChildren(), 1u);
    EXPECT_TRUE(log.HasRecord(L"core", core::Trace, L"CSettings::LoadXml loading " + Wide("game.xml")));
    EXPECT_TRUE(
        log.HasRecord(L"core", core::Error, L"CSettings::LoadXml failed on file " + Wide("missing.xml")));
    EXPECT_TRUE(log.HasRecord(L"core", core::Error, L"CSettings::LoadXml failed on file " + Wide("bad.xml")));
    EXPECT_FALSE(
        log.HasRecord(L"core", core::Error, L"CSettings::LoadXml failed on file " + Wide("game.xml")));

    // A relative name is taken from the current directory.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    ASSERT_EQ(chdir(m_Dir.c_str()), 0);
    CSettings relative;
    EXPECT_TRUE(relative.LoadXml(L"game.xml"));
    EXPECT_EQ(ResolvePath(L"x\\y.xml"), misc::Utf8ToWide(m_Dir) + L"/x\\y.xml");
    EXPECT_EQ(ResolvePath(L"/abs.xml"), L"/abs.xml");
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(XmlFiles, MasksMatchWithoutCaseInNameOrder) {
    Write("b.xml", std::string(Decl) + "<b/>");
    Write("A.XML", std::string(Decl) + "<a/>");
    Write("c.txt", std::string(Decl) + "<c/>");
    std::filesystem::create_directory(m_Temp.Path() / "d.xml");
    std::vector<std::wstring> files;
    FindFiles(files, Wide("*.xml"));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0], Wide("A.XML"));
    EXPECT_EQ(files[1], Wide("b.xml"));

    CSettings settings;
    EXPECT_EQ(settings.LoadXmlMask(Wide("*.none"), Wide("*.xml")), 2);
    EXPECT_EQ(Dump(settings), "a\nb\n");
    EXPECT_EQ(settings.LoadXmlMask(Wide("c.*"), Wide("*.xml")), 1);
    EXPECT_EQ(settings.LoadXmlMask(Wide("*.none"), Wide("*.none")), 0);
    std::vector<std::wstring> none;
    FindFiles(none, Wide(std::string(600, 'x')));
    EXPECT_TRUE(none.empty());
}

TEST_F(XmlFiles, LoadXmlFilesMergesElementChildren) {
    Write("p1.xml",
          std::string(Decl) + "<particles><a/><b/><c k=\"1\"><sub/></c></particles><other><o/></other>");
    Write("p2.xml", std::string(Decl) + "<particles><d/><e/><f/></particles>");
    Write("q.xml", std::string(Decl) + "<particles><q/></particles>");
    CSettingsGroup target(L"root");
    CSettings loader;
    EXPECT_TRUE(
        loader.LoadXmlFiles(target, Wide("q.xml"), Wide("p*.xml"), L"Particles", L"particles", false));
    const CSettingsGroup& merged = target.GetChild(L"Particles");
    EXPECT_EQ(Dump(target), "Particles\n.a\n.b\n.c k=1\n..sub\n.d\n.e\n.f\n");
    EXPECT_EQ(merged.EnumChildren(), 6u);
    EXPECT_EQ(loader.EnumChildren(), 0u);

    CSettingsGroup swapped;
    loader.LoadXmlFiles(swapped, Wide("q.xml"), Wide("p*.xml"), L"P", L"particles", true);
    EXPECT_EQ(Dump(swapped), "P\n.q\n");
}

}  // namespace
}  // namespace brio::core
