// The generated sounds and music on the real audio manager (SDL_AUDIODRIVER=dummy in the test run):
// every sound description loads and plays, and the music groups hold Ogg and MP3 files that the
// music player starts.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/timer.h"
#include "engine/sound/audio_manager.h"
#include "game/fx/music_player.h"

namespace tarn::test {
namespace {

namespace fs = std::filesystem;

class ContentSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Previous = fs::current_path();
        fs::current_path(TARN_CONTENT_DIR);
        ASSERT_TRUE(m_App.GetSettings().LoadXml(L"properties/resources.xml"));
        ASSERT_TRUE(m_App.GetSettings().LoadXml(L"properties/constants.xml"));
        m_Audio = brio::sound::CreateAudioManager(m_Time.AttachTimer(L"AudioManager"));
        m_Player.SetAudioManager(m_Audio.get());
        m_Player.SetTimeManager(&m_Time);
    }
    void TearDown() override {
        m_Player.StopWithoutSlide();
        m_Audio.reset();
        fs::current_path(m_Previous);
    }
    bool HasDevice() const { return m_Audio->GetDevice() != nullptr; }

    fs::path m_Previous;
    brio::core::CApplication m_App;  // its settings hold the resources and the constants
    double m_Now = 0.0;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    std::unique_ptr<brio::sound::CAudioManager> m_Audio;
    CMusicPlayer m_Player;
};

TEST_F(ContentSoundTest, EverySoundDescriptionLoadsAndPlays) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    int count = 0;
    std::vector<const brio::core::CSettingsGroup*> sounds;
    for (const auto& group : m_App.GetSettings().GetChild(L"Resources").GetChildren())
        for (const auto& element : group->GetChildren())
            if (element->GetId() == L"sound") sounds.push_back(element.get());
    for (const brio::core::CSettingsGroup* sound : sounds) {
        const std::wstring& id = sound->GetValue(L"id");
        SCOPED_TRACE(brio::misc::WideToUtf8(id));
        ASSERT_TRUE(m_Audio->AddSoundType(id, sound->GetValue(L"group_template"), sound->GetValue(L"file"), 2));
        EXPECT_NE(m_Audio->Play(id, -2, 50, -2, 1, -2), 0u);
        ++count;
    }
    EXPECT_GT(count, 40);
}

TEST_F(ContentSoundTest, MusicGroupsHoldOggAndMp3FilesThatPlay) {
    const std::vector<std::wstring> menu = m_Player.GetGroupFiles(L"menu");
    const std::vector<std::wstring> level = m_Player.GetGroupFiles(L"level");
    auto count = [](const std::vector<std::wstring>& files, const std::wstring& extension) {
        int n = 0;
        for (const std::wstring& file : files)
            if (file.size() > 4 && file.compare(file.size() - 4, 4, extension) == 0) ++n;
        return n;
    };
    EXPECT_GE(count(menu, L".ogg"), 2);
    EXPECT_GE(count(level, L".ogg"), 2);
    EXPECT_GE(count(level, L".mp3"), 1);
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    std::vector<std::wstring> files = menu;
    files.insert(files.end(), level.begin(), level.end());
    for (const std::wstring& file : files) {
        m_Player.PlayWithoutSlide(file);
        EXPECT_NE(m_Player.GetHandle(), 0u) << brio::misc::WideToUtf8(file);
        m_Player.StopWithoutSlide();
    }
    m_Player.Play(L"level");
    EXPECT_NE(m_Player.GetHandle(), 0u);
    EXPECT_EQ(m_Player.GetGroup(), L"level");
}

}  // namespace
}  // namespace tarn::test
