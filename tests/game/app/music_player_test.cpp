// The music player over the real audio manager (SDL_AUDIODRIVER=dummy in the test run), with
// two-second Ogg and MP3 files made by the test in a "music" folder of its own. The manager's fades
// run on a hand-driven clock; playback on the device runs in real time, but for the case near a file's
// end, which plays on a recording device whose position the test sets.
#include "game/fx/music_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/timer.h"
#include "engine/sound/audio_manager.h"
#include "support/audio_files.h"
#include "support/log_service.h"
#include "support/loopback_servers.h"
#include "support/temp_dir.h"
#include "tests/game/fx/recording_audio_device.h"

namespace tarn {
namespace {

namespace fs = std::filesystem;
using brio::test::WaitUntil;

const std::wstring OneA = L"music\\one\\a.ogg";
const std::wstring TwoA = L"music\\two\\a.ogg";
const std::wstring TwoB = L"music\\two\\b.mp3";

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_OldCwd = fs::current_path();
        fs::current_path(m_Dir.Path());
        ASSERT_TRUE(m_App.GetSettings().LoadXml(
            brio::misc::Utf8ToWide(std::string(TARN_TEST_DATA_DIR) + "/game/app/music_constants.xml")));
        const std::vector<float> tone = brio::test::MakeTone(440.0, 2.0, 22050, 1, 0.2f);
        m_Ogg = brio::test::EncodeOgg(tone, 1, 22050);
        m_Mp3 = brio::test::EncodeMp3(tone, 1, 22050);
        WriteOgg("one/a.ogg");
        WriteOgg("two/a.ogg");
        WriteMp3("two/b.mp3");
        fs::create_directories("music/empty");
        fs::create_directories("music/broken");
        std::ofstream("music/broken/bad.ogg") << "not a sound";
        m_Audio = brio::sound::CreateAudioManager(m_Time.AttachTimer(L"AudioManager"));
        m_Player.SetAudioManager(m_Audio.get());
        m_Player.SetTimeManager(&m_Time);
    }
    void TearDown() override {
        m_Player.StopWithoutSlide();
        m_Audio.reset();
        fs::current_path(m_OldCwd);
    }

    void WriteOgg(const std::string& name) { Write(name, m_Ogg); }
    void WriteMp3(const std::string& name) { Write(name, m_Mp3); }
    static void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(fs::path("music") / fs::path(name).parent_path());
        brio::test::WriteBytes(fs::path("music") / name, bytes);
    }
    bool HasDevice() const { return m_Audio->GetDevice() != nullptr; }
    /// The hand-driven clock moves on; the manager runs its fades and notices ended sounds.
    void Advance(double ms) {
        m_Now += ms;
        m_Time.Update();
        m_Audio->Update();
    }
    /// One frame in real time: the device plays on meanwhile.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Advance(0);
        m_Player.Update();
    }
    float Volume() const { return m_Audio->GetVolume(m_Player.GetHandle()); }

    brio::test::LogService& m_Log = brio::test::LogService::Instance();
    brio::test::TempDir m_Dir{"music_player"};
    fs::path m_OldCwd;
    brio::core::CApplication m_App;  // its settings hold the constants
    double m_Now = 0.0;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    std::unique_ptr<brio::sound::CAudioManager> m_Audio;
    std::vector<std::uint8_t> m_Ogg, m_Mp3;
    CMusicPlayer m_Player;
};

TEST_F(MusicPlayerTest, GroupFilesListOggBeforeMp3InNameOrder) {
    for (const char* name : {"mixed/z.ogg", "mixed/b.MP3", "mixed/A.Ogg", "mixed/d.mp3", "mixed/c.txt"})
        WriteOgg(name);
    fs::create_directories("music/mixed/folder.ogg");
    const std::vector<std::wstring> expected = {L"music\\mixed\\A.Ogg", L"music\\mixed\\z.ogg",
                                                L"music\\mixed\\b.MP3", L"music\\mixed\\d.mp3", OneA};
    EXPECT_EQ(m_Player.GetGroupFiles(L"mixed"), expected);
    EXPECT_EQ(m_Player.GetGroupFiles(L"one"), std::vector<std::wstring>{OneA});  // found at any depth
    EXPECT_TRUE(m_Player.GetGroupFiles(L"none").empty());
}

TEST_F(MusicPlayerTest, AOneFileGroupStartsItsFileAgainWithTheSlide) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    m_Player.Play(L"one");
    const std::uint32_t first = m_Player.GetHandle();
    ASSERT_NE(first, 0u);
    EXPECT_EQ(m_Player.GetGroup(), L"one");
    EXPECT_FLOAT_EQ(Volume(), 20.0f);
    Advance(500);
    EXPECT_NEAR(Volume(), 50.0f, 0.5f);
    Advance(500);
    EXPECT_NEAR(Volume(), 80.0f, 0.5f);
    // The same file follows itself without a fade, once it has ended.
    ASSERT_TRUE(WaitUntil([&] {
        Frame();
        return m_Player.GetHandle() != first;
    }));
    EXPECT_NE(m_Player.GetHandle(), 0u);
    EXPECT_FALSE(m_Audio->IsSoundPlaying(first));
    EXPECT_EQ(m_Player.GetHistory(), (std::deque<std::wstring>{OneA, OneA}));
    EXPECT_FLOAT_EQ(Volume(), 20.0f);
    Advance(1000);
    EXPECT_NEAR(Volume(), 80.0f, 0.5f);
}

TEST_F(MusicPlayerTest, AFilePlaysAtMostTwiceInARow) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    m_Player.PlayWithoutSlide(TwoA);
    m_Player.StopWithoutSlide();
    m_Player.PlayWithoutSlide(TwoA);
    ASSERT_EQ(m_Player.GetHistory(), (std::deque<std::wstring>{TwoA, TwoA}));
    m_Player.Play(L"two");
    EXPECT_NE(m_Player.GetHandle(), 0u);
    EXPECT_EQ(m_Player.GetHistory().back(), TwoB);
    EXPECT_EQ(m_Player.GetGroup(), L"two");
    EXPECT_TRUE(m_Audio->IsSoundPlaying(m_Player.GetHandle()));
}

TEST_F(MusicPlayerTest, PlayWithoutSlideLoopsAndASecondCallChangesNothing) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    m_Player.Play(L"one");
    m_Player.PlayWithoutSlide(TwoB);
    const std::uint32_t handle = m_Player.GetHandle();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(m_Player.GetGroup(), L"");
    EXPECT_EQ(m_Audio->GetRepeatCount(handle), brio::sound::RepeatForever);
    EXPECT_FLOAT_EQ(Volume(), 80.0f);
    m_Audio->SetVolume(handle, 40.0f, 0.0f, 0.0f);
    m_Player.PlayWithoutSlide(TwoB);
    EXPECT_EQ(m_Player.GetHandle(), handle);
    EXPECT_EQ(m_Player.GetHistory(), (std::deque<std::wstring>{OneA, TwoB}));
    EXPECT_FLOAT_EQ(Volume(), 40.0f);
    // Near its end a looping file is left alone.
    Frame();
    EXPECT_EQ(m_Player.GetHandle(), handle);
}

TEST_F(MusicPlayerTest, PlayingTheGroupAgainOnlySlidesAgain) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    m_Player.Play(L"one");
    const std::uint32_t handle = m_Player.GetHandle();
    Advance(1000);
    m_Audio->SetVolume(handle, 10.0f, 0.0f, 0.0f);
    m_Player.Play(L"one");
    EXPECT_EQ(m_Player.GetHandle(), handle);
    EXPECT_EQ(m_Player.GetHistory().size(), 1u);
    Advance(500);
    EXPECT_NEAR(Volume(), 45.0f, 0.5f);
}

TEST_F(MusicPlayerTest, DuckForLevelEndHoldsTheLowVolumeForTheDelay) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    EXPECT_FALSE(m_Player.DuckForLevelEnd(1500));
    m_Player.Play(L"one");
    Advance(1000);
    ASSERT_TRUE(m_Player.DuckForLevelEnd(1500));
    EXPECT_FLOAT_EQ(Volume(), 30.0f);
    Advance(1499);
    EXPECT_FLOAT_EQ(Volume(), 30.0f);
    Advance(2);
    EXPECT_FLOAT_EQ(Volume(), 100.0f);
}

TEST_F(MusicPlayerTest, StopWithoutSlideRemovesTheLastDefinitionAndKeepsTheGroup) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    m_Player.Play(L"one");
    const std::uint32_t handle = m_Player.GetHandle();
    m_Player.StopWithoutSlide();
    EXPECT_EQ(m_Player.GetHandle(), 0u);
    Advance(0);
    EXPECT_FALSE(m_Audio->IsSoundPlaying(handle));
    EXPECT_FALSE(m_Audio->RemoveSoundType(OneA));
    EXPECT_EQ(m_Player.GetGroup(), L"one");
    m_Player.Update();
    EXPECT_NE(m_Player.GetHandle(), 0u);
    EXPECT_TRUE(m_Audio->IsSoundPlaying(m_Player.GetHandle()));
}

TEST_F(MusicPlayerTest, NearTheEndTheNextPickFollowsAFadeOut) {
    // Playback stands where the test puts it: 10 s files, nothing ends on its own.
    auto held = std::make_unique<test::CRecordingAudioDevice>();
    test::CRecordingAudioDevice& device = *held;
    m_Player.StopWithoutSlide();
    m_Audio = std::make_unique<brio::sound::CAudioManager>(m_Time.AttachTimer(L"HeldAudio"), std::move(held));
    m_Player.SetAudioManager(m_Audio.get());
    WriteOgg("next/b.ogg");
    m_Player.Play(L"next");
    const std::uint32_t first = m_Player.GetHandle();
    ASSERT_NE(first, 0u);
    // The folder changes while b plays: a is the only file left to pick.
    WriteMp3("next/a.mp3");
    fs::remove("music/next/b.ogg");
    Advance(1000);
    device.position = 9.4;  // 600 ms before the end: more than the fade-out's 500
    m_Player.Update();
    EXPECT_FLOAT_EQ(Volume(), 80.0f);
    device.position = 9.6;
    m_Player.Update();
    EXPECT_FLOAT_EQ(Volume(), 70.0f);  // the fade-out began before the end
    EXPECT_EQ(m_Player.GetHandle(), first);
    Advance(250);
    EXPECT_TRUE(m_Audio->IsSoundPlaying(first));
    EXPECT_NEAR(Volume(), 35.0f, 1.0f);
    Advance(250);  // the fade has run its time; the next update drops the sound
    Advance(0);
    EXPECT_FALSE(m_Audio->IsSoundPlaying(first));
    m_Player.Update();
    EXPECT_NE(m_Player.GetHandle(), 0u);
    EXPECT_EQ(m_Player.GetHistory().back(), L"music\\next\\a.mp3");
    EXPECT_FLOAT_EQ(Volume(), 20.0f);
}

TEST_F(MusicPlayerTest, AGroupWithoutAPlayableFileStopsTheMusic) {
    if (!HasDevice()) GTEST_SKIP() << "no SDL audio output";
    for (const wchar_t* group : {L"undefined", L"empty", L"broken"}) {
        SCOPED_TRACE(brio::misc::WideToUtf8(group));
        m_Player.PlayWithoutSlide(TwoA);
        const std::uint32_t playing = m_Player.GetHandle();
        ASSERT_NE(playing, 0u);
        m_Player.Play(group);
        EXPECT_EQ(m_Player.GetHandle(), 0u);
        Advance(0);
        EXPECT_FALSE(m_Audio->IsSoundPlaying(playing));
        m_Player.Update();
        EXPECT_EQ(m_Player.GetHandle(), 0u);
    }
}

TEST(MusicPlayerWithoutSound, StartsNothing) {
    brio::test::LogService::Instance();
    CMusicPlayer player;
    player.Play(L"one");
    player.Update();
    EXPECT_EQ(player.GetHandle(), 0u);
    EXPECT_FALSE(player.DuckForLevelEnd(100));
    EXPECT_TRUE(&CMusicPlayer::Instance() == &CMusicPlayer::Instance());
}

}  // namespace
}  // namespace tarn
