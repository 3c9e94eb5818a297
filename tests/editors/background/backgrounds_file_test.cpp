// The backgrounds file as the editor reads and writes it, the saved snapshots it writes when one
// background is saved or removed, the names and placement of new backgrounds, and the walk over the
// unsaved backgrounds when the editor is left.
#include "editors/background/backgrounds_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/settings.h"
#include "game/level_data/campaigns.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn::bge {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

/// The names of the background groups of a tree.
std::vector<std::wstring> Names(const brio::core::CSettingsGroup& tree) {
    std::vector<std::wstring> names;
    for (const auto* group : FindBackgroundGroups(tree)) names.push_back(group->GetValue(L"name"));
    return names;
}

class BackgroundsFileTest : public ::testing::Test {
protected:
    BackgroundsFileTest() {
        m_Log.Clear();
        fs::create_directory(m_Dir.Path() / "properties");
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"backgrounds_file"};
    fs::path m_Path = m_Dir.Path() / "properties" / "backgrounds.xml";
    CBackgroundsFile m_File{m_Path.wstring()};
    brio::core::CSettings m_Tree;
};

const char* const kElement = "\t<background  name=\"sky\"  setting=\"level\" >\r\n\t</background>\r\n";

TEST_F(BackgroundsFileTest, AMissingFileGivesNoBackgroundsAndTheFirstSaveMakesIt) {
    m_File.Read(m_Tree);
    EXPECT_TRUE(Names(m_Tree).empty());
    EXPECT_FALSE(m_File.IsDamaged());
    ASSERT_TRUE(m_File.Write(kElement));
    EXPECT_EQ(ReadBytes(m_Path),
              std::string("<?xml version=\"1.0\"?>\r\n<Backgrounds>\r\n") + kElement + "</Backgrounds>\r\n");
    m_File.Read(m_Tree);
    EXPECT_EQ(Names(m_Tree), (std::vector<std::wstring>{L"sky"}));
    EXPECT_FALSE(fs::exists(m_Path.string() + ".bad"));

    // Element lines that end in a bare line feed are written with CR LF like the others.
    ASSERT_TRUE(m_File.Write("\t<background  name=\"sky\" >\n\t</background>\n"));
    EXPECT_EQ(ReadBytes(m_Path),
              "<?xml version=\"1.0\"?>\r\n<Backgrounds>\r\n\t<background  name=\"sky\" "
              ">\r\n\t</background>\r\n</Backgrounds>\r\n");
}

TEST_F(BackgroundsFileTest, ADamagedFileIsEditedAsFarAsItReadsAndKeptAsideAtTheFirstSave) {
    const std::string damaged =
        "<?xml version=\"1.0\"?>\r\n<Backgrounds>\r\n<background name=\"a\" setting=\"s\"/>\r\n"
        "<background name=\"b\" setting=\"s\"><objects><image res_id=";
    WriteBytes(m_Path, damaged);
    WriteBytes(m_Path.string() + ".bad", "an earlier copy");
    m_File.Read(m_Tree);
    EXPECT_TRUE(m_File.IsDamaged());
    ASSERT_FALSE(Names(m_Tree).empty());
    EXPECT_EQ(Names(m_Tree)[0], L"a");
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"is damaged"));
    EXPECT_EQ(ReadBytes(m_Path), damaged);  // the game still reads what it can of it

    ASSERT_TRUE(m_File.Write(kElement));
    EXPECT_EQ(ReadBytes(m_Path.string() + ".2.bad"), damaged);
    EXPECT_EQ(ReadBytes(m_Path.string() + ".bad"), "an earlier copy");
    EXPECT_FALSE(m_File.IsDamaged());
    ASSERT_TRUE(m_File.Write(kElement));  // once only
    EXPECT_FALSE(fs::exists(m_Path.string() + ".3.bad"));

    // A file whose root is something else is damaged too.
    WriteBytes(m_Path, "<?xml version=\"1.0\"?><Other><background name=\"c\"/></Other>");
    m_File.Read(m_Tree);
    EXPECT_TRUE(m_File.IsDamaged());
}

TEST_F(BackgroundsFileTest, AFileThatCannotBeWrittenIsReported) {
    fs::create_directory(m_Path);  // nothing can be written in the place of a folder
    m_File.Read(m_Tree);
    EXPECT_TRUE(Names(m_Tree).empty());
    EXPECT_FALSE(m_File.Write(kElement));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"Cannot save file"));
    EXPECT_TRUE(fs::is_directory(m_Path));
}

TEST(BackgroundGroupsTest, TheFirstBackgroundAndItsFollowingSiblings) {
    const std::string xml = R"(<?xml version="1.0"?><root><other><background name="x"/></other>
        <Backgrounds><background name="a"/><note name="b"/><background name="c"><background name="d"/></background>
        </Backgrounds></root>)";
    brio::core::CSettings tree;
    ASSERT_TRUE(tree.ParseXml(xml.data(), xml.size()));
    EXPECT_EQ(Names(tree), (std::vector<std::wstring>{L"x"}));  // depth-first: the first one found
    EXPECT_EQ(Names(*tree.GetFirstChild().GetChildRef(L"Backgrounds")),
              (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(BackgroundNamesTest, TheFirstFreeNumber) {
    std::vector<std::wstring> all;
    for (int n = 1; n <= 999; ++n) {
        wchar_t name[32];
        std::swprintf(name, 32, L"background%03d", n);
        all.push_back(name);
    }
    const struct {
        std::vector<std::wstring> names;
        const wchar_t* made;
    } cases[] = {
        {{}, L"background001"},
        {{L"background001", L"background003"}, L"background002"},
        {{L"background001 ", L"Background001"}, L"background001"},
        {{all.begin(), all.begin() + 99}, L"background100"},
        {all, L"background"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeBackgroundName(c.names), c.made) << c.names.size();
}

TEST(BackgroundPlacementTest, NumbersOfTheTemplate) {
    brio::test::LogService& log = brio::test::LogService::Instance();
    log.Clear();
    const std::string xml =
        R"(<?xml version="1.0"?><background_widget x="10.5" y="" width="abc" height="768" layer="3" view_width="930"/>)";
    brio::core::CSettings tree;
    ASSERT_TRUE(tree.ParseXml(xml.data(), xml.size()));
    const BackgroundPlacement placement = ReadBackgroundPlacement(tree.GetFirstChild());
    EXPECT_FLOAT_EQ(placement.x, 10.5f);
    EXPECT_EQ(placement.y, 0);
    EXPECT_EQ(placement.width, 0);
    EXPECT_EQ(placement.height, 768);
    EXPECT_EQ(placement.layer, 3u);
    EXPECT_EQ(placement.viewWidth, 930);
    EXPECT_TRUE(log.HasRecord(L"core", L"is not a number"));
    const BackgroundPlacement none = ReadBackgroundPlacement(brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.layer, 0u);
    EXPECT_EQ(none.viewWidth, 0);
}

TEST(ExitQuestionTest, TheNameTakesTheFirstPlaceholderAsText) {
    const struct {
        const wchar_t *question, *name, *shown;
    } cases[] = {
        {L"Save the changes of %s?", L"level_1", L"Save the changes of level_1?"},
        {L"Save the changes?", L"level_1", L"Save the changes?"},
        {L"%s and %s", L"a", L"a and %s"},
        {L"Save %s?", L"%d%s%n", L"Save %d%s%n?"},
        {L"Save %s?", L"", L"Save ?"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatExitQuestion(c.question, c.name), c.shown) << c.question;
    const std::wstring longName(2000, L'x');
    EXPECT_EQ(FormatExitQuestion(L"[%s]", longName), L"[" + longName + L"]");
}

/// A writer of one line of text that tells when it is released.
CSavedBackgrounds::Writer Line(const std::string& text, std::shared_ptr<int> token = nullptr) {
    return [text, token](std::string& file) { file += text + ";"; };
}

TEST(SavedBackgroundsTest, ASavedBackgroundKeepsItsPlace) {
    CSavedBackgrounds saved;
    int a, b, c, d;
    saved.Save(&a, Line("a"));
    auto token = std::make_shared<int>();
    saved.Save(&b, Line("b", token));
    saved.Save(&c, Line("c"));
    EXPECT_EQ(saved.WriteElements(), "a;b;c;");
    EXPECT_EQ(saved.WriteElementsWith(&b, Line("b2")), "a;b2;c;");
    EXPECT_EQ(saved.WriteElementsWith(&d, Line("d")), "a;b;c;d;");
    EXPECT_EQ(saved.WriteElementsWithout(&a), "b;c;");
    EXPECT_EQ(saved.GetCount(), 3u);  // asking changes nothing

    saved.Save(&b, Line("b2"));       // saved twice: one entry, where it was first
    EXPECT_EQ(token.use_count(), 1);  // the old snapshot is released
    EXPECT_EQ(saved.WriteElements(), "a;b2;c;");
    EXPECT_TRUE(saved.Remove(&a));
    EXPECT_FALSE(saved.Remove(&a));
    EXPECT_FALSE(saved.Has(&a));
    EXPECT_TRUE(saved.Has(&c));
    EXPECT_EQ(saved.WriteElements(), "b2;c;");
    saved.Clear();
    EXPECT_EQ(saved.WriteElements(), "");
}

TEST(ExitWalkTest, AnswersAsTheQuestionSays) {
    const struct {
        const char* what;
        std::vector<bool> modified;
        std::vector<int> answers;   // in the order of the questions
        std::vector<bool> failing;  // saves that fail, by background
        bool shutDown;
        std::string trace;  // s: selected, a: asked, w: saved, with the background's index
    } cases[] = {
        {"save all saves the later ones unasked", {true, true, true}, {2}, {}, true, "s0 a0 w0 s1 w1 s2 w2"},
        {"cancel keeps the editor open", {true, true}, {0}, {}, false, "s0 a0"},
        {"save, skip, save", {true, true, true}, {1, 3, 1}, {}, true, "s0 a0 w0 s1 a1 s2 a2 w2"},
        {"save none leaves at once", {true, true, true}, {1, 4}, {}, true, "s0 a0 w0 s1 a1"},
        {"answers past the question skip", {true, true}, {7, -1}, {}, true, "s0 a0 s1 a1"},
        {"only the modified ones", {false, true, false}, {1}, {}, true, "s1 a1 w1"},
        {"cancel after saving some", {true, true}, {1, 0}, {}, false, "s0 a0 w0 s1 a1"},
        {"a failed save calls the exit off", {true, true}, {2}, {true}, false, "s0 a0 w0"},
        {"nothing modified", {false, false}, {}, {}, true, ""},
    };
    for (const auto& c : cases) {
        std::string trace;
        std::size_t asked = 0;
        auto note = [&trace](const char* step, std::size_t i) {
            trace += (trace.empty() ? "" : " ") + std::string(step) + std::to_string(i);
        };
        const ExitSteps steps{
            [&](std::size_t i) { note("s", i); },
            [&](std::size_t i) {
                note("a", i);
                return asked < c.answers.size() ? c.answers[asked++] : ExitCancel;
            },
            [&](std::size_t i) {
                note("w", i);
                return !(i < c.failing.size() && c.failing[i]);
            },
        };
        EXPECT_EQ(WalkExit(c.modified, steps), c.shutDown) << c.what;
        EXPECT_EQ(trace, c.trace) << c.what;
    }
}

// Our campaign's levels name the backgrounds they play on: the question before a removal names them.
TEST(BackgroundsInUseTest, TheShippedLevelsThatPlayOnABackgroundAreFound) {
    const fs::path previous = fs::current_path();
    fs::current_path(TARN_CONTENT_DIR);
    le::CCampaigns campaigns;
    campaigns.Load();
    fs::current_path(previous);
    ASSERT_GT(campaigns.EnumCampaigns(), 0);
    const std::vector<std::wstring> levels = FindLevelsUsingBackground(campaigns, L"level_3");
    ASSERT_EQ(levels.size(), 3u);  // levels 3, 6 and 9
    const wchar_t* const names[] = {L"Checkerboard (", L"Rows on the move (", L"Held by joints ("};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(levels[i].rfind(names[i], 0), 0u) << brio::misc::WideToUtf8(levels[i]);
    EXPECT_TRUE(FindLevelsUsingBackground(campaigns, L"no such background").empty());

    EXPECT_EQ(JoinNames({L"a", L"b"}, 3), L"a, b");
    EXPECT_EQ(JoinNames({L"a", L"b", L"c", L"d", L"e"}, 3), L"a, b, c and 2 more");
}

}  // namespace
}  // namespace tarn::bge
