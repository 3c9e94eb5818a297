// The run from entry to exit: the entry's decisions as tables, and whole runs in-process on a small
// content folder whose "scripts/main.lua" records its calls and quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/settings.h"
#include "game/app/run_game.h"
#include "game/app/tarn_app.h"
#include "game/player/record_table.h"
#include "platform/fake/window_system.h"
#include "platform/message_box.h"
#include "tests/game/app/app_fixture.h"

namespace tarn {
namespace {

TEST(RunGameEntryTest, ModeIsTheEditorOnlyForExactlyBge) {
    const struct {
        const char* text;
        int mode;
    } cases[] = {{"bge", CTarnApp::ModeBackgroundEditor}, {"bge ", CTarnApp::ModeGame}, {"Bge", CTarnApp::ModeGame},
                 {"", CTarnApp::ModeGame},                {nullptr, CTarnApp::ModeGame}};
    for (const auto& c : cases) EXPECT_EQ(ModeFromText(c.text), c.mode) << (c.text ? c.text : "(null)");
}

TEST(RunGameEntryTest, OutputIsRedirectedUnlessLogIsOtherThanTrue) {
    const struct {
        const char* xml;
        bool redirected;
    } cases[] = {
        {"<settings product=\"Tarn\"/>", true},
        {"<settings log=\"true\"/>", true},
        {"<settings log=\"false\"/>", false},
        {"<settings log=\"True\"/>", false},
        {"<other log=\"false\"/>", true},
    };
    for (const auto& c : cases) {
        brio::core::CSettings settings;
        const std::string xml = std::string("<?xml version=\"1.0\"?>") + c.xml;
        ASSERT_TRUE(settings.ParseXml(xml.data(), xml.size()));
        EXPECT_EQ(IsOutputRedirected(settings), c.redirected) << c.xml;
    }
}

TEST(RunGameEntryTest, GameFolderIsTheProgramsFolderWithoutTheQuote) {
    const struct {
        const wchar_t* line;
        const wchar_t* folder;
    } cases[] = {
        {L"tarn.exe", L""},
        {L"\"tarn.exe\" -window", L""},
        {L"\"C:\\Games\\Tarn\\tarn.exe\" -window", L"C:\\Games\\Tarn"},
        {L"\"/srv/content/tarn\"", L"/srv/content"},
        {L"\"/srv/content/tarn\" --mode a/b", L"/srv/content/tarn\" --mode a"},
        {L"/", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(GameFolderFromCommandLine(c.line), c.folder) << c.line;
    // This platform's command line gives the current folder, where the launcher put the content.
    EXPECT_EQ(GameFolderFromCommandLine(GetCommandLine()), std::filesystem::current_path().wstring());
}

class RunGameTest : public test::AppFixture {
protected:
    RunGameTest() {
        m_Hooks.clock = [this] { return m_Now.load(); };
        // A run the script does not end stops after a while, so a failure cannot hang the test.
        m_Hooks.tickWait = [this] {
            m_Now = m_Now + 20.0;
            if (++m_Updates == SafetyUpdates) CTarnApp::Get()->Shutdown();
        };
    }
    static constexpr int SafetyUpdates = 2000;
    int m_Updates = 0;
    RunHooks m_Hooks;
    void WriteMainScript(const std::string& onCheck) {
        Write("scripts/main.lua",
              "local function note(text) local f = io.open('calls.txt', 'a'); f:write(text, '\\n'); f:close() end\n"
              "note('main')\n"
              "update_game = {}\n"
              "function update_game.check_update_try(widget)\n"
              "  note('check_update_try')\n" +
                  onCheck +
                  "  brio.core.g_Application.Shutdown()\n"
                  "end\n");
    }
};

TEST_F(RunGameTest, RunsTheScriptsOnceAfterLoadingAndSavesAtExit) {
    WriteMainScript("  note(tostring(tarn.g_TarnApp.IsPlayTest()))\n");
    EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 0);
    EXPECT_LT(m_Updates, SafetyUpdates);
    EXPECT_EQ(Read("calls.txt"), "main\ncheck_update_try\nfalse\n");
    EXPECT_TRUE(Exists("properties/campaigns/misc.xml"));
    EXPECT_TRUE(Exists("saves/options.xml"));
    EXPECT_TRUE(Exists("saves/saves.xml"));
    EXPECT_TRUE(Exists("saves/records.xml"));
    EXPECT_FALSE(Exists("tarn_stdout.txt"));
    for (const std::string& report : m_Reports) ADD_FAILURE() << report;
}

TEST_F(RunGameTest, ARunThatQuitsAtOnceKeepsEveryRecordOfALongerTable) {
    Write("properties/constants.xml", "<Constants><loading time=\"0\"/><records_table size=\"25\"/></Constants>");
    std::string records;
    for (int i = 0; i < 25; ++i)
        records += "<record name=\"p" + std::to_string(i) + "\" score=\"" + std::to_string(1000 - i) +
                   "\" gems=\"0\" camp_name=\"c\"/>";
    Write("saves/records.xml",
          "<Records><RecordTables><RecordTable id=\"Local\"><DifficultyLevels><difficulty_level id=\"Normal\" "
          "last_record_num=\"-1\"><records_list>" +
              records + "</records_list></difficulty_level></DifficultyLevels></RecordTable></RecordTables></Records>");
    WriteMainScript("");
    EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 0);

    CRecordTable& table = CRecordTable::Instance();
    EXPECT_EQ(table.GetSizes().at(L"Local"), 25);
    const std::vector<RecordInfo>* normal = table.GetRecords(L"Local", L"Normal");
    ASSERT_NE(normal, nullptr);
    ASSERT_EQ(normal->size(), 25u);
    EXPECT_EQ(normal->back().Score, 976);
    // The file the run wrote holds the whole list for every difficulty.
    brio::core::CSettings written;
    ASSERT_TRUE(written.LoadXml(table.GetFilePath()));
    const brio::core::CSettingsGroup* local = written.GetChild(L"Records")
                                                  .GetChild(L"RecordTables")
                                                  .GetChildByAttributeRef(L"RecordTable", L"id", L"Local");
    ASSERT_NE(local, nullptr);
    for (const wchar_t* difficulty : {L"Easy", L"Normal", L"Hard", L"Expert"}) {
        const brio::core::CSettingsGroup* list = local->GetChildByAttributeRef(L"difficulty_level", L"id", difficulty, true);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetChild(L"records_list").EnumChildren(L"record"), 25u) << list->GetValue(L"id");
    }
}

TEST_F(RunGameTest, TheBackgroundEditorLeavesTheCampaignCountersAlone) {
    const std::string counters = "<?xml version=\"1.0\"?>\n<CampaignsInfo ucampaignid=\"5\" uidfilename=\"6\"/>\n";
    Write("properties/campaigns/misc.xml", counters);
    Write("scripts/bge/main.lua", "brio.core.g_Application.Shutdown()\n");
    EXPECT_EQ(RunGame(0, 0, "bge", &m_Hooks), 0);
    EXPECT_LT(m_Updates, SafetyUpdates);
    EXPECT_EQ(Read("properties/campaigns/misc.xml"), counters);
}

TEST_F(RunGameTest, EachRunOfAProcessKeepsItsOwnPlayerData) {
    // A first game keeps the player data in the user's data folder.
    WriteGameXml("use_app_data_folder=\"false\" save_to_app_data_folder=\"true\" lang=\"en\"");
    WriteMainScript("");
    ASSERT_EQ(RunGame(0, 0, "", &m_Hooks), 0);
    ASSERT_TRUE(Exists("data/Test Co/Tarn/en/saves/saves.xml"));

    // The next one has no data folder and a longer table: below the current folder, its own sizes.
    WriteGameXml("");
    Write("properties/constants.xml", "<Constants><loading time=\"0\"/><records_table size=\"25\"/></Constants>");
    ASSERT_EQ(RunGame(0, 0, "", &m_Hooks), 0);
    EXPECT_TRUE(Exists("saves/saves.xml"));
    EXPECT_TRUE(Exists("saves/records.xml"));
    EXPECT_EQ(CRecordTable::Instance().GetSizes().at(L"Local"), 25);

    // The background editor reads no counters, so it writes none of the last game's.
    const std::string counters = "<?xml version=\"1.0\"?>\n<CampaignsInfo ucampaignid=\"5\" uidfilename=\"6\"/>\n";
    Write("properties/campaigns/misc.xml", counters);
    Write("scripts/bge/main.lua", "brio.core.g_Application.Shutdown()\n");
    EXPECT_EQ(RunGame(0, 0, "bge", &m_Hooks), 0);
    EXPECT_EQ(Read("properties/campaigns/misc.xml"), counters);
}

TEST_F(RunGameTest, AScriptAskingForARestartMakesTheResultOne) {
    WriteMainScript("  tarn.g_TarnApp.SetNeedRestart(true)\n");
    EXPECT_EQ(RunGame(0, 0, "game", &m_Hooks), 1);
    EXPECT_LT(m_Updates, SafetyUpdates);
}

TEST_F(RunGameTest, RedirectsTheStreamsWithoutALogValue) {
    WriteMainScript("");
    Write("game.xml", "<settings company=\"Test Co\" product=\"Tarn\"/>");
    const int out = dup(1), err = dup(2);
    const int result = RunGame(0, 0, "", &m_Hooks);
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Exists("tarn_stdout.txt"));
    EXPECT_TRUE(Exists("tarn_stderr.txt"));
}

TEST_F(RunGameTest, AMissingMainScriptIsLoggedAndTheWindowStaysOpen) {
    // Without the script nothing quits: the test ends the run from the tick after some updates.
    RunHooks hooks = m_Hooks;
    int updates = 0;
    hooks.tickWait = [this, &updates] {
        m_Now = m_Now + 20.0;
        if (++updates == 50) CTarnApp::Get()->Shutdown();
    };
    EXPECT_EQ(RunGame(0, 0, "", &hooks), 0);
    EXPECT_GE(updates, 50);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"scripts/main.lua is missing"));
}

TEST_F(RunGameTest, TheProgressIsWrittenBeforeAnyScriptStateCloses) {
    // The main state closes last: its finalizer sees what the run wrote by then.
    WriteMainScript(
        "  P = newproxy(true)\n"
        "  getmetatable(P).__gc = function()\n"
        "    for _, name in ipairs({'saves/saves.xml', 'saves/options.xml', 'saves/records.xml',\n"
        "                           'properties/campaigns/misc.xml'}) do\n"
        "      note(name .. (io.open(name) and ' written' or ' missing'))\n"
        "    end\n"
        "  end\n");
    EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 0);
    EXPECT_EQ(Read("calls.txt"),
              "main\ncheck_update_try\nsaves/saves.xml written\nsaves/options.xml written\n"
              "saves/records.xml written\nproperties/campaigns/misc.xml written\n");
}

TEST_F(RunGameTest, AStartRemovesWhatAKilledSaveOfTheCampaignCountersLeft) {
    // Of a process that is gone: above the largest process id Linux gives. The run reads no campaign.
    Write("properties/campaigns/misc.xml.tmp4194305_0", "<CampaignsInfo");
    WriteMainScript("");
    EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 0);
    EXPECT_FALSE(Exists("properties/campaigns/misc.xml.tmp4194305_0"));
}

TEST_F(RunGameTest, AStartWithoutTheWindowsDescriptionsEndsNamingTheFileAndTouchesNoSave) {
    const struct {
        const char* what;
        const char* text;  // null: no file
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"of another root", "<?xml version=\"1.0\"?>\n<Windows><window id=\"loading\"/></Windows>\n"},
        {"cut inside an element", "<?xml version=\"1.0\"?>\n<GUI>\n  <window id=\"loading\"/>\n  <window id=\"main_menu\">\n"},
    };
    WriteMainScript("");
    Write("saves/options.xml", "<Options/>");
    const std::string options = Read("saves/options.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("properties/gui.xml");
        if (c.text) std::ofstream("properties/gui.xml") << c.text;
        std::vector<std::wstring> boxes;
        brio::platform::SetMessageBoxHandler(
            [&boxes](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
        m_Updates = 0;
        EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 1);
        brio::platform::SetMessageBoxHandler(nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], L"The main menu cannot be built from \"properties/gui.xml\". The game ends.");
        EXPECT_EQ(m_Updates, 0);
        EXPECT_EQ(Read("saves/options.xml"), options);
        EXPECT_FALSE(Exists("saves/saves.xml"));
        EXPECT_FALSE(Exists("calls.txt")) << "no script ran";
    }
}

TEST_F(RunGameTest, AWindowThatCannotOpenEndsTheStartNamingTheSizeAskedFor) {
    Write("saves/options.xml",
          "<Options><Common_Options><option id=\"screen_width_windowed\" value=\"800\"/>"
          "<option id=\"screen_height_windowed\" value=\"600\"/><option id=\"full_screen\" value=\"false\"/>"
          "</Common_Options></Options>");
    const std::string options = Read("saves/options.xml");
    std::vector<std::wstring> boxes;
    brio::platform::SetMessageBoxHandler(
        [&boxes](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
    brio::platform::CFakeWindowSystem fake;
    fake.failCreate = true;
    brio::platform::ScopedWindowSystem scoped(fake);
    WriteMainScript("");
    EXPECT_EQ(RunGame(0, 0, "", &m_Hooks), 1);
    brio::platform::SetMessageBoxHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"The game window cannot be opened (800 x 600). The game ends.");
    EXPECT_EQ(m_Updates, 0);
    EXPECT_EQ(Read("saves/options.xml"), options) << "nothing was read, so nothing is written";
    EXPECT_FALSE(Exists("saves/saves.xml"));
}

}  // namespace
}  // namespace tarn
