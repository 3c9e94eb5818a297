// Shared by the player-data tests: a folder of their own made current (with "saves" in it), an
// application whose settings hold the test's Constants, the string "$98", and a recording game window.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/misc/string_table.h"
#include "game/player/game_window_calls.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn::test {

/// The game window's calls as a test double that records them.
class RecordingGameWindow : public IGameWindowCalls {
public:
    void RefreshHud() override { ++hudRefreshes; }
    void AddLivesForGems(int lives) override { livesForGems.push_back(lives); }
    void ShowInfoPanelMessageWithValue(const std::wstring& key, const std::wstring& value) override {
        messages.push_back(key + L"|" + value);
    }
    std::wstring GetCampaignId() const override { return campaignId; }
    std::wstring GetCampaignGUID() const override { return campaignGUID; }
    bool IsTestMode() const override { return testMode; }

    int hudRefreshes = 0;
    std::vector<int> livesForGems;
    std::vector<std::wstring> messages;
    std::wstring campaignId = L"First";
    std::wstring campaignGUID = L"c-guid";
    bool testMode = false;
};

/// The settings reader wants a declaration first.
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        std::filesystem::create_directories("saves");
        WriteText("strings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<strings><string id=\"98\">Nobody</string></strings>\n");
        brio::misc::CStringTable::Instance().SetFileName(L"strings.xml");
    }
    void TearDown() override { std::filesystem::current_path(m_OldCwd); }

    /// Replaces the Constants group of the application's settings.
    void SetConstants(const std::string& body) {
        brio::core::CSettings& settings = m_App.GetSettings();
        if (brio::core::CSettingsGroup* old = settings.GetChildRef(L"Constants")) settings.RemoveChild(*old);
        const std::string xml = std::string(kDeclaration) + "<Constants>" + body + "</Constants>";
        ASSERT_TRUE(settings.ParseXml(xml.data(), xml.size()));
    }
    static void WriteText(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// A fixture file of tests/data/game/player.
    static std::string Golden(const std::string& name) {
        return ReadText(std::string(TARN_TEST_DATA_DIR) + "/game/player/" + name);
    }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"player_data"};
    std::filesystem::path m_OldCwd;
    brio::core::CApplication m_App;
};

}  // namespace tarn::test
