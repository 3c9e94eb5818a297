// The options pushed to the engine: an application on the fake window system with a recording
// renderer and a real audio manager on the dummy driver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/frame_fixture.h"
#include "engine/gui/cursor.h"
#include "engine/sound/audio_manager.h"
#include "game/player/game_options.h"

namespace tarn::test {
namespace {

class AudioApplication : public brio::core::test::TestApplication {
protected:
    std::unique_ptr<brio::core::CFrameAudioManager> CreateAudioManager(brio::core::CTimer* timer) override {
        return brio::sound::CreateAudioManager(timer);
    }
};

class ApplyOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir.Path());
        setenv("XDG_DATA_HOME", (m_Dir.Path() / "data").c_str(), 1);
        std::ofstream("game.xml") << "<?xml version=\"1.0\"?>\n<settings company=\"Co\" product=\"Prod\" />\n";
        m_App.SetSystemIntegration(&m_System);
        ASSERT_TRUE(m_App.Init());
    }
    void TearDown() override { std::filesystem::current_path(m_OldCwd); }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"apply_options"};
    std::filesystem::path m_OldCwd;
    brio::platform::CFakeWindowSystem m_Fake;
    brio::platform::ScopedWindowSystem m_Scope{m_Fake};
    brio::core::CStandaloneApplication m_System{false, true};
    AudioApplication m_App;
};

TEST_F(ApplyOptionsTest, VolumesCursorAndScreenModeReachTheEngine) {
    CGameOptions options;
    options.SetMusicVolume(30);
    options.SetSoundVolume(140);
    options.SetScreenMode({800, 600, true, false});
    EXPECT_TRUE(options.ApplyOptionsChanges());

    auto* audio = dynamic_cast<brio::sound::CAudioManager*>(m_App.GetAudioManager());
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetGroupVolume(L"music"), 30.0f);
    EXPECT_EQ(audio->GetGroupVolume(L"sound"), 100.0f);  // clamped by the audio manager
    EXPECT_FALSE(brio::gui::CCursor::Instance().IsCustomCursorsEnabled());
    ASSERT_NE(m_App.renderer, nullptr);
    EXPECT_FALSE(m_App.renderer->fullscreen);
    EXPECT_EQ(m_App.renderer->width, 800u);
    EXPECT_EQ(m_App.renderer->height, 600u);

    // The same mode again changes nothing.
    EXPECT_FALSE(options.ApplyOptionsChanges());

    options.SetMusicVolume(55);
    options.ApplyMusicChanges();
    EXPECT_EQ(audio->GetGroupVolume(L"music"), 55.0f);
}

TEST_F(ApplyOptionsTest, TheOptionsTakeTheModeTheRendererSettledOn) {
    CGameOptions options;
    options.SetScreenMode({0, 0, false, true});  // the desktop's mode
    options.ApplyOptionsChanges();
    EXPECT_TRUE(options.GetFullScreenMode());
    EXPECT_EQ(options.GetScreenMode().Width, static_cast<int>(m_App.renderer->width));
    EXPECT_GT(options.GetScreenMode().Width, 0);
    EXPECT_EQ(options.GetScreenMode().Bpp, m_App.renderer->colour32);
}

TEST_F(ApplyOptionsTest, AWindowTheDisplayCannotShowFallsBackToTheGamesSize) {
    m_Fake.displayModes = {{1024, 768, true}, {1920, 1080, true}};
    struct Case {
        const char* what;
        int width, height;
        bool kept;
    };
    const Case cases[] = {
        {"larger than every mode", 17000, 17000, false},
        {"wider than every mode", 8000, 600, false},
        {"too small to play in", 1, 1, false},
        {"negative", -5, -5, false},
        {"the largest mode", 1920, 1080, true},
        {"a small window", 800, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Log.Clear();
        CGameOptions options;
        options.SetScreenMode({c.width, c.height, true, false});
        options.ApplyOptionsChanges();
        const ScreenModeInfo mode = options.GetScreenMode();
        EXPECT_FALSE(mode.FullScreen);
        EXPECT_EQ(mode.Width, c.kept ? c.width : 1024);
        EXPECT_EQ(mode.Height, c.kept ? c.height : 768);
        EXPECT_EQ(m_App.renderer->width, static_cast<unsigned int>(mode.Width));
        const std::wstring asked = std::to_wstring(c.width) + L" x " + std::to_wstring(c.height);
        EXPECT_EQ(m_Log.HasRecord(L"core", brio::core::Warning,
                                  L"The window size " + asked + L" of the options cannot be shown; 1024 x 768 is used"),
                  !c.kept);
    }
    // A display that reports nothing still bounds the window.
    m_Fake.displayModes.clear();
    m_Fake.desktopMode = {0, 0, true};
    CGameOptions options;
    options.SetScreenMode({17000, 17000, true, false});
    options.ApplyOptionsChanges();
    EXPECT_EQ(options.GetScreenMode().Width, 1024);
}

}  // namespace
}  // namespace tarn::test
