// The manager over the real SDL output (SDL_AUDIODRIVER=dummy in the test run).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/sound/audio_manager.h"
#include "tests/support/audio_files.h"
#include "tests/support/log_service.h"
#include "tests/support/temp_dir.h"

namespace brio::sound {
namespace {

// 50 ms of a quiet 16-bit mono tone at 8000 Hz.
void WriteWav(const std::filesystem::path& path) {
    const std::uint32_t frames = 400;
    std::vector<std::uint8_t> out;
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto tag = [&out](const char* text) { out.insert(out.end(), text, text + 4); };
    tag("RIFF");
    put(36 + frames * 2, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(8000, 4);
    put(16000, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i) put(i % 2 ? 500 : 0, 2);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

TEST(AudioManagerSdlTest, RepeatsAndEndsOnTheDevice) {
    test::LogService::Instance();
    test::TempDir dir("audio_sdl");
    WriteWav(dir.Path() / "tone.wav");
    core::CTimeManager time;
    auto audio = CreateAudioManager(time.AttachTimer(L"AudioManager"));
    if (!audio->GetDevice()) GTEST_SKIP() << "no SDL audio output";
    ASSERT_TRUE(audio->AddSoundType(L"tone", L"sfx", dir.File("tone.wav"), -1));
    EXPECT_NEAR(audio->GetTypeLength(L"tone"), 50.0f, 0.01f);
    const unsigned int handle = audio->Play(L"tone", -2, 100, -2, 2, -2);
    ASSERT_NE(handle, 0u);
    bool sawRepeat = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // only a hang
    while (audio->IsSoundPlaying(handle) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        time.Update();
        audio->Update();
        if (audio->IsSoundPlaying(handle) && audio->GetRepeatCount(handle) == 1) sawRepeat = true;
    }
    EXPECT_TRUE(sawRepeat);
    EXPECT_FALSE(audio->IsSoundPlaying(handle));
}

TEST(AudioManagerSdlTest, FallsBackToNoOutputWithOneLine) {
    auto& log = test::LogService::Instance();
    const char* saved = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = saved ? saved : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    core::CTimeManager time;
    auto audio = CreateAudioManager(time.AttachTimer(L"AudioManager"));
    if (saved)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio);
    ASSERT_NE(audio->GetDevice(), nullptr);  // playing to nothing
    EXPECT_EQ(log.FindRecords(L"sound", L"").size(), 1u);
    EXPECT_TRUE(log.HasRecord(L"sound", core::Warning, L"No sound card"));
    test::TempDir dir("audio_sdl");
    WriteWav(dir.Path() / "tone.wav");
    ASSERT_TRUE(audio->AddSoundType(L"tone", L"sfx", dir.File("tone.wav"), -1));
    EXPECT_NE(audio->Play(L"tone", -2, -2, -2, -2, -2), 0u);
}

// What the sound library prints (ALSA without a card, for one) stays off standard error.
TEST(AudioManagerSdlTest, TheAudioLibrariesDoNotPrint) {
    test::LogService::Instance();
    test::TempDir dir("audio_sdl");
    const std::string captured = (dir.Path() / "stderr.txt").string();
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    close(file);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    {
        core::CTimeManager time;
        auto audio = CreateAudioManager(time.AttachTimer(L"AudioManager"));
        EXPECT_NE(audio->GetDevice(), nullptr);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::ifstream in(captured);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("ALSA"), std::string::npos) << text;
}

// Sound files of every format, made here, played through the real output.
class AudioManagerFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Audio = CreateAudioManager(m_Time.AttachTimer(L"AudioManager"));
        if (!m_Audio->GetDevice()) GTEST_SKIP() << "no SDL audio output";
        test::WriteBytes(m_Dir.Path() / "tone.ogg",
                         test::EncodeOgg(test::MakeTone(440, 2.0, 44100, 2), 2, 44100));
        test::WriteBytes(m_Dir.Path() / "tone.mp3",
                         test::EncodeMp3(test::MakeTone(440, 2.0, 22050, 1), 1, 22050, {false, true}));
        test::WriteBytes(m_Dir.Path() / "vbr.mp3",
                         test::EncodeMp3(test::MakeTone(440, 2.0, 44100, 2), 2, 44100, {true, false}));
    }

    // Runs frames until done() holds or two minutes have passed (a guard against a hang); its last value.
    template <class Done>
    bool RunUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // only a hang
        while (!done() && std::chrono::steady_clock::now() < deadline) Frame();
        return done();
    }
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_Time.Update();
        m_Audio->Update();
    }

    test::LogService& m_Log = test::LogService::Instance();  // before anything logs
    test::TempDir m_Dir{"audio_files"};
    core::CTimeManager m_Time;
    std::unique_ptr<CAudioManager> m_Audio;
};

TEST_F(AudioManagerFilesTest, EachFormatPlaysPausesAndEndsStreamedOrInMemory) {
    struct Case {
        const char* file;
        float toleranceMs;  // MP3 encoders pad
    };
    const Case cases[] = {{"tone.ogg", 1.0f}, {"tone.mp3", 60.0f}, {"vbr.mp3", 60.0f}};
    for (const Case& c : cases) {
        for (int maxConcurrent : {1, 4}) {
            SCOPED_TRACE(std::string(c.file) + " max concurrent " + std::to_string(maxConcurrent));
            const std::wstring id = m_Dir.File(c.file) + std::to_wstring(maxConcurrent);
            ASSERT_TRUE(m_Audio->AddSoundType(id, L"music", m_Dir.File(c.file), maxConcurrent));
            EXPECT_NEAR(m_Audio->GetTypeLength(id), 2000.0f, c.toleranceMs);
            const unsigned int handle = m_Audio->Play(id, -2, 100, -2, 1, 4.0f);  // four times as fast
            ASSERT_NE(handle, 0u);
            EXPECT_NEAR(m_Audio->GetLength(handle), m_Audio->GetTypeLength(id), 0.01f);
            ASSERT_TRUE(RunUntil([&] { return m_Audio->GetPosition(handle) > 200.0f; }));

            m_Audio->PauseGroup(L"music", true);
            const float paused = m_Audio->GetPosition(handle);
            for (int i = 0; i < 30; ++i) Frame();
            EXPECT_EQ(m_Audio->GetPosition(handle), paused);
            m_Audio->PauseGroup(L"music", false);
            EXPECT_TRUE(RunUntil([&] { return m_Audio->GetPosition(handle) > paused; }));

            float highest = 0.0f;
            EXPECT_TRUE(RunUntil([&] {
                highest = std::max(highest, m_Audio->GetPosition(handle));
                return !m_Audio->IsSoundPlaying(handle);
            }));
            EXPECT_GT(highest, 1800.0f);
            EXPECT_TRUE(m_Audio->RemoveSoundType(id));
        }
    }
}

TEST_F(AudioManagerFilesTest, ARepeatingStreamStartsAgainAtZeroAndAStopFadesOut) {
    ASSERT_TRUE(m_Audio->AddSoundType(L"music", L"music", m_Dir.File("tone.ogg"), 1));
    const unsigned int handle = m_Audio->Play(L"music", -2, 100, -2, RepeatForever, 4.0f);
    float highest = 0.0f;
    ASSERT_TRUE(RunUntil([&] {
        const float position = m_Audio->GetPosition(handle);
        highest = std::max(highest, position);
        return highest > 1500.0f && position < 500.0f;  // it went round
    }));
    EXPECT_TRUE(m_Audio->IsSoundPlaying(handle));

    // The fade runs on the manager's timer, which moves at frames, not on the live clock.
    const core::CTimer* timer = m_Time.GetTimer(L"AudioManager");
    const float stopAt = timer->GetTime();
    ASSERT_TRUE(m_Audio->Stop(handle, 500.0f));
    float lowest = 100.0f;
    ASSERT_TRUE(RunUntil([&] {
        if (m_Audio->IsSoundPlaying(handle)) lowest = std::min(lowest, m_Audio->GetVolume(handle));
        return !m_Audio->IsSoundPlaying(handle);
    }));
    EXPECT_GE(timer->GetTime() - stopAt, 499.99f);  // float sums of the same frames
    EXPECT_NEAR(lowest, 0.0f, 0.01f);
}

TEST_F(AudioManagerFilesTest, BadFilesAreRefused) {
    std::mt19937 random(3);
    std::vector<std::uint8_t> noise(4096);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    noise[0] = 0;
    test::WriteBytes(m_Dir.Path() / "noise.mp3", noise);
    test::WriteBytes(m_Dir.Path() / "empty.ogg", {});
    const auto ogg = test::EncodeOgg(test::MakeTone(440, 2.0, 44100, 2), 2, 44100);
    test::WriteBytes(m_Dir.Path() / "cut.ogg", std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + 100));
    auto& log = test::LogService::Instance();
    for (const char* name : {"noise.mp3", "empty.ogg", "cut.ogg", "missing.ogg"}) {
        for (int maxConcurrent : {1, 4}) {
            SCOPED_TRACE(std::string(name) + " max concurrent " + std::to_string(maxConcurrent));
            log.Clear();
            EXPECT_FALSE(m_Audio->AddSoundType(L"bad", L"sfx", m_Dir.File(name), maxConcurrent));
            EXPECT_TRUE(log.HasRecord(L"core", core::Error,
                                      L"Cannot create sound from file \"" + m_Dir.File(name) + L"\""));
            EXPECT_EQ(m_Audio->GetTypeLength(L"bad"), 0.0f);
            EXPECT_EQ(m_Audio->Play(L"bad", -2, -2, -2, -2, -2), 0u);
        }
    }
}

TEST_F(AudioManagerFilesTest, AFileDamagedAfterItsFirstSecondPlaysThatSecondThenEnds) {
    // Noise gives pages of a few kilobytes; one page past the first second is damaged.
    auto ogg = test::EncodeOgg(test::AddNoise(test::MakeTone(440, 2.0, 44100, 2), 0.3f), 2, 44100);
    std::size_t at = 0, previousGranule = 0, damaged = 0;
    while (at + 27 < ogg.size() && !damaged) {
        std::size_t size = 27u + ogg[at + 26];
        for (int i = 0; i < ogg[at + 26]; ++i) size += ogg[at + 27 + static_cast<std::size_t>(i)];
        if (previousGranule >= 44100 && at + size < ogg.size()) damaged = at;
        previousGranule = 0;
        for (int i = 7; i >= 0; --i) previousGranule = (previousGranule << 8) | ogg[at + 6 + static_cast<std::size_t>(i)];
        at += size;
    }
    ASSERT_NE(damaged, 0u);
    for (std::size_t i = damaged + 40; i < damaged + 120; ++i) ogg[i] ^= 0x5A;
    test::WriteBytes(m_Dir.Path() / "damaged.ogg", ogg);

    auto& log = test::LogService::Instance();
    for (int maxConcurrent : {1, 4}) {
        SCOPED_TRACE(maxConcurrent);
        log.Clear();
        const std::wstring id = L"damaged" + std::to_wstring(maxConcurrent);
        ASSERT_TRUE(m_Audio->AddSoundType(id, L"sfx", m_Dir.File("damaged.ogg"), maxConcurrent));
        const unsigned int handle = m_Audio->Play(id, -2, 100, -2, 2, 4.0f);  // twice
        float highest = 0.0f;
        ASSERT_TRUE(RunUntil([&] {
            highest = std::max(highest, m_Audio->GetPosition(handle));
            return !m_Audio->IsSoundPlaying(handle);
        }));
        EXPECT_GT(highest, 900.0f);
        EXPECT_LT(highest, 1900.0f);
        const auto lines = log.FindRecords(L"sound", L"ends early");
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_TRUE(log.HasRecord(L"sound", core::Warning, m_Dir.File("damaged.ogg")));
    }
}

// Whether the process holds the file open.
bool IsOpen(const std::filesystem::path& file) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) == file) return true;
    }
    return false;
}

TEST_F(AudioManagerFilesTest, AStreamedDefinitionHoldsItsFileUntilItIsRemoved) {
    const std::filesystem::path file = std::filesystem::canonical(m_Dir.Path() / "tone.ogg");
    ASSERT_TRUE(m_Audio->AddSoundType(L"music", L"music", file.wstring(), 1));
    ASSERT_TRUE(m_Audio->AddSoundType(L"effect", L"sfx", m_Dir.File("tone.mp3"), 4));
    EXPECT_TRUE(IsOpen(file));
    EXPECT_FALSE(IsOpen(std::filesystem::canonical(m_Dir.Path() / "tone.mp3")));  // read whole
    const unsigned int handle = m_Audio->Play(L"music", -2, -2, -2, -2, -2);
    ASSERT_TRUE(RunUntil([&] { return m_Audio->GetPosition(handle) > 0.0f; }));
    EXPECT_TRUE(m_Audio->RemoveSoundType(L"music"));
    EXPECT_FALSE(m_Audio->IsSoundPlaying(handle));
    EXPECT_FALSE(IsOpen(file));
}

}  // namespace
}  // namespace brio::sound
