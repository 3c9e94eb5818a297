// The manager over the real SDL output (SDL_AUDIODRIVER=dummy in the test run).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/sound/audio_manager.h"
#include "tests/support/log_service.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"

namespace brio::sound {
namespace {

using test::WriteWav;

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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio->IsSoundPlaying(handle) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        time.Update();
        audio->Update();
        if (audio->IsSoundPlaying(handle) && audio->GetRepeatCount(handle) == 1) sawRepeat = true;
    }
    EXPECT_TRUE(sawRepeat);
    EXPECT_FALSE(audio->IsSoundPlaying(handle));
}

TEST(AudioManagerSdlTest, SilentWhenNoDeviceOpens) {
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
    EXPECT_EQ(audio->GetDevice(), nullptr);
    EXPECT_TRUE(log.HasRecord(L"core", core::Warning, L"No sound output"));
    EXPECT_FALSE(audio->AddSoundType(L"tone", L"sfx", L"tone.wav", -1));
    EXPECT_EQ(audio->Play(L"tone", -2, -2, -2, -2, -2), 0u);
}

}  // namespace
}  // namespace brio::sound
