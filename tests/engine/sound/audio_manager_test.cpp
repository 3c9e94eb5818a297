#include "engine/sound/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "tests/support/log_service.h"
#include "tests/support/temp_dir.h"

namespace brio::sound {
namespace {

using platform::audio::AudioHandle;
using platform::audio::ChannelPaused;
using platform::audio::ChannelPlaying;
using platform::audio::ChannelStopped;

// Records what the manager asks of the output; channels play until the test ends them.
class FakeDevice : public platform::audio::IAudioDevice {
public:
    struct Channel {
        int rate = 22050;
        int frequency = 22050;
        int volume = 100;
        int pan = 0;
        int state = ChannelStopped;
        int plays = 0;  // restarts
    };
    std::map<AudioHandle, Channel> channels;
    std::vector<std::string> calls;
    AudioHandle next = 1;

    AudioHandle CreateStreamFromFile(const std::wstring&) override {
        calls.push_back("file");
        return Make();
    }
    AudioHandle CreateStreamFromMemory(std::shared_ptr<const std::vector<std::uint8_t>> data) override {
        calls.push_back("memory");
        if (!data || data->empty() || (*data)[0] == 'X') return 0;
        return Make();
    }
    std::string GetLastError() const override { return "fake refusal"; }
    void StreamFree(AudioHandle stream) override {
        calls.push_back("free " + std::to_string(stream));
        channels.erase(stream);
    }
    int GetSampleRate(AudioHandle c) const override { return Has(c) ? channels.at(c).rate : 0; }
    double GetLength(AudioHandle c) const override { return Has(c) ? 1.5 : 0.0; }
    double GetPosition(AudioHandle c) const override { return Has(c) ? 0.25 : 0.0; }
    int GetFrequency(AudioHandle c) const override { return Has(c) ? channels.at(c).frequency : 0; }
    void SetAttributes(AudioHandle c, int frequency, int volume, int pan) override {
        if (!Has(c)) return;
        channels[c].frequency = frequency;
        channels[c].volume = volume;
        channels[c].pan = pan;
    }
    bool Play(AudioHandle c, bool restart) override {
        if (!Has(c)) return false;
        channels[c].state = ChannelPlaying;
        if (restart) ++channels[c].plays;
        return true;
    }
    bool Pause(AudioHandle c) override {
        if (!Has(c)) return false;
        channels[c].state = ChannelPaused;
        return true;
    }
    bool Stop(AudioHandle c) override {
        calls.push_back("stop " + std::to_string(c));
        if (!Has(c)) return false;
        channels[c].state = ChannelStopped;
        return true;
    }
    int IsActive(AudioHandle c) const override { return Has(c) ? channels.at(c).state : ChannelStopped; }

    bool Has(AudioHandle c) const { return channels.count(c) != 0; }
    void End(AudioHandle c) { channels[c].state = ChannelStopped; }

private:
    AudioHandle Make() {
        channels[next] = Channel();
        return next++;
    }
};

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Log.Clear();
        std::ofstream(m_Dir.Path() / "a.wav") << "RIFF sound";
        std::ofstream(m_Dir.Path() / "bad.wav") << "X not a sound";
        auto device = std::make_unique<FakeDevice>();
        m_Device = device.get();
        m_Timer = m_Time.AttachTimer(L"AudioManager");
        m_Audio = std::make_unique<CAudioManager>(m_Timer, std::move(device));
    }
    void TearDown() override { m_Audio.reset(); }

    void Advance(double ms) {
        m_Now += ms;
        m_Time.Update();
        m_Audio->Update();
    }
    void AddSound(const std::wstring& id, int maxConcurrent = -1, const std::wstring& group = L"sfx") {
        ASSERT_TRUE(m_Audio->AddSoundType(id, group, m_Dir.File("a.wav"), maxConcurrent));
    }
    /// Plays with every value taken from the definition.
    unsigned int PlayDefault(const std::wstring& id) { return m_Audio->Play(id, -2, -2, -2, -2, -2); }
    /// The channel the fake made last (each instance of a definition without limit 1 gets its own).
    FakeDevice::Channel& LastChannel() { return m_Device->channels[m_Device->next - 1]; }
    AudioHandle LastHandle() const { return m_Device->next - 1; }

    test::LogService& m_Log = test::LogService::Instance();  // before anything logs
    test::TempDir m_Dir{"audio_manager"};
    double m_Now = 0.0;
    core::CTimeManager m_Time{[this] { return m_Now; }};
    core::CTimer* m_Timer = nullptr;
    FakeDevice* m_Device = nullptr;
    std::unique_ptr<CAudioManager> m_Audio;
};

TEST_F(AudioManagerTest, PlayTakesDefinitionValuesAndClampsArguments) {
    AddSound(L"hit");
    ASSERT_TRUE(m_Audio->SetVolume(L"hit", 60, 0, 0));
    ASSERT_TRUE(m_Audio->SetBalance(L"hit", -0.5f, 0, 0));
    ASSERT_TRUE(m_Audio->SetPriority(L"hit", 3));
    ASSERT_TRUE(m_Audio->SetRepeatCount(L"hit", 2));
    ASSERT_TRUE(m_Audio->SetSpeed(L"hit", 1.5f));
    struct Case {
        float balance, volume;
        int priority, repeat;
        float speed;
        float wantBalance, wantVolume;
        int wantPriority, wantRepeat;
        float wantSpeed;
        int wantPan, wantFrequency;
    };
    const Case cases[] = {
        {-2, -2, -2, -2, -2, -0.5f, 60, 3, 2, 1.5f, -50, 33075},
        {0.25f, 40, 7, 5, 2, 0.25f, 40, 7, 5, 2, 25, 44100},
        {3, 150, -4, -9, 20, 1, 100, 0, -1, 10, 100, 220500},
        {-3, -1, 0, 0, -1, -1, 0, 0, 0, 0, -100, 0},
    };
    for (const Case& c : cases) {
        const unsigned int handle = m_Audio->Play(L"hit", c.balance, c.volume, c.priority, c.repeat, c.speed);
        ASSERT_NE(handle, 0u);
        EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), c.wantBalance);
        EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), c.wantVolume);
        EXPECT_EQ(m_Audio->GetPriority(handle), c.wantPriority);
        EXPECT_EQ(m_Audio->GetRepeatCount(handle), c.wantRepeat);
        EXPECT_FLOAT_EQ(m_Audio->GetSpeed(handle), c.wantSpeed);
        const FakeDevice::Channel& channel = LastChannel();
        EXPECT_EQ(channel.pan, c.wantPan);
        EXPECT_EQ(channel.frequency, c.wantFrequency);
        EXPECT_EQ(channel.volume, static_cast<int>(c.wantVolume));
        EXPECT_EQ(channel.state, ChannelPlaying);
        EXPECT_EQ(channel.plays, 1);
    }
    EXPECT_FLOAT_EQ(m_Audio->GetLength(1), 1500.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetPosition(1), 250.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetTypeLength(L"hit"), 1500.0f);
    EXPECT_EQ(m_Audio->GetTypeRepeatCount(L"hit"), 2);
}

TEST_F(AudioManagerTest, UnknownHandlesAndIdsGiveZeroOrFalse) {
    AddSound(L"hit");
    EXPECT_EQ(m_Audio->Play(L"nothing", -2, -2, -2, -2, -2), 0u);
    EXPECT_FALSE(m_Audio->Stop(7, 0));
    EXPECT_FALSE(m_Audio->SetVolume(7, 10, 0, 0));
    EXPECT_FALSE(m_Audio->SetVolume(L"nothing", 10, 0, 0));
    EXPECT_FALSE(m_Audio->StopType(L"nothing", 0));
    EXPECT_FALSE(m_Audio->RemoveSoundType(L"nothing"));
    EXPECT_FALSE(m_Audio->IsSoundPlaying(7));
    EXPECT_EQ(m_Audio->GetVolume(7), 0.0f);
    EXPECT_EQ(m_Audio->GetBalance(7), 0.0f);
    EXPECT_EQ(m_Audio->GetSpeed(7), 0.0f);
    EXPECT_EQ(m_Audio->GetPriority(7), 0);
    EXPECT_EQ(m_Audio->GetRepeatCount(7), 0);
    EXPECT_EQ(m_Audio->GetLength(7), 0.0f);
    EXPECT_EQ(m_Audio->GetTypeLength(L"nothing"), 0.0f);
}

TEST_F(AudioManagerTest, HandlesGrowByOneAndRefusedPlaysUseNone) {
    AddSound(L"two", 2);
    AddSound(L"never", 0);
    EXPECT_EQ(PlayDefault(L"never"), 0u);
    EXPECT_EQ(PlayDefault(L"two"), 1u);
    EXPECT_EQ(PlayDefault(L"two"), 2u);
    EXPECT_EQ(PlayDefault(L"two"), 0u);  // limit reached
    EXPECT_TRUE(m_Audio->Stop(1, 0));
    EXPECT_EQ(PlayDefault(L"two"), 3u);
    // A paused instance does not count.
    m_Audio->PauseGroup(L"sfx", true);
    EXPECT_EQ(PlayDefault(L"two"), 4u);
    EXPECT_EQ(PlayDefault(L"two"), 5u);
    EXPECT_EQ(PlayDefault(L"two"), 0u);
}

TEST_F(AudioManagerTest, StartDelayRefusesEarlyPlays) {
    AddSound(L"hit");
    ASSERT_TRUE(m_Audio->SetConcurrentSoundPlayDelay(L"hit", 100));
    EXPECT_EQ(PlayDefault(L"hit"), 1u);
    Advance(60);
    EXPECT_EQ(PlayDefault(L"hit"), 0u);
    Advance(40);
    EXPECT_EQ(PlayDefault(L"hit"), 2u);
}

TEST_F(AudioManagerTest, StopWithFadeLowersVolumeThenStopsThenRemoves) {
    AddSound(L"hit");
    const unsigned int handle = m_Audio->Play(L"hit", -2, 80, -2, -2, -2);
    FakeDevice::Channel& channel = LastChannel();
    ASSERT_TRUE(m_Audio->Stop(handle, 500));
    Advance(250);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 40.0f);
    EXPECT_EQ(channel.volume, 40);
    Advance(249);
    EXPECT_TRUE(m_Audio->IsSoundPlaying(handle));
    const AudioHandle stream = LastHandle();
    EXPECT_TRUE(m_Device->Has(stream));
    Advance(2);  // past 500 ms: stopped and its stream freed
    EXPECT_FALSE(m_Device->Has(stream));
    EXPECT_TRUE(m_Audio->IsSoundPlaying(handle));
    Advance(1);
    EXPECT_FALSE(m_Audio->IsSoundPlaying(handle));
}

TEST_F(AudioManagerTest, StopGroupKeepsVolumeUntilTheStop) {
    AddSound(L"hit", -1, L"music");
    AddSound(L"other", -1, L"sfx");
    const unsigned int music = m_Audio->Play(L"hit", -2, 70, -2, -2, -2);
    const unsigned int sfx = PlayDefault(L"other");
    m_Audio->StopGroup(L"music", 300);
    Advance(200);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(music), 70.0f);
    Advance(200);
    Advance(1);
    EXPECT_FALSE(m_Audio->IsSoundPlaying(music));
    EXPECT_TRUE(m_Audio->IsSoundPlaying(sfx));
}

TEST_F(AudioManagerTest, RepeatCountPlaysThatManyTimes) {
    AddSound(L"hit");
    struct Case {
        int repeat;
        int plays;  // restarts seen before the instance stops (10 ends at most)
    };
    const Case cases[] = {{0, 1}, {1, 1}, {3, 3}, {-1, 11}};
    for (const Case& c : cases) {
        const unsigned int handle = m_Audio->Play(L"hit", -2, -2, -2, c.repeat, -2);
        const AudioHandle stream = LastHandle();
        for (int end = 0; end < 10 && m_Device->Has(stream); ++end) {
            const int plays = m_Device->channels[stream].plays;
            m_Device->End(stream);
            Advance(10);
            if (m_Device->Has(stream)) {
                EXPECT_EQ(m_Device->channels[stream].plays, plays + 1);
            }
        }
        if (c.repeat == -1) {
            EXPECT_EQ(m_Device->channels[stream].plays, c.plays) << c.repeat;
            EXPECT_EQ(m_Audio->GetRepeatCount(handle), -1);
            m_Audio->Stop(handle, 0);
        } else {
            EXPECT_FALSE(m_Device->Has(stream)) << c.repeat;
        }
        Advance(10);
        EXPECT_FALSE(m_Audio->IsSoundPlaying(handle));
    }
}

TEST_F(AudioManagerTest, RepeatKeepsThePlaybackRate) {
    AddSound(L"hit");
    m_Audio->Play(L"hit", -2, -2, -2, 3, 2);
    const AudioHandle stream = LastHandle();
    EXPECT_EQ(m_Device->channels[stream].frequency, 44100);
    m_Device->End(stream);
    Advance(10);
    EXPECT_EQ(m_Device->channels[stream].plays, 2);
    EXPECT_EQ(m_Device->channels[stream].frequency, 44100);
}

TEST_F(AudioManagerTest, NotANumberIsClampedAndFadesEnd) {
    AddSound(L"hit");
    const float nan = std::nanf("");
    const unsigned int handle = m_Audio->Play(L"hit", nan, nan, -2, -2, nan);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 0.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), -1.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetSpeed(handle), 0.0f);
    const unsigned int other = PlayDefault(L"hit");
    ASSERT_TRUE(m_Audio->SetVolume(other, 50, nan, nan));
    ASSERT_TRUE(m_Audio->Stop(handle, nan));
    Advance(10);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(other), 50.0f);
    Advance(10);
    EXPECT_FALSE(m_Audio->IsSoundPlaying(handle));
}

TEST_F(AudioManagerTest, RepeatsCountAsOnePlayingInstance) {
    AddSound(L"one", 1);
    const unsigned int handle = m_Audio->Play(L"one", -2, -2, -2, 2, -2);
    m_Device->End(1);
    Advance(10);
    EXPECT_TRUE(m_Audio->IsSoundPlaying(handle));
    EXPECT_EQ(m_Device->channels[1].state, ChannelPlaying);
    EXPECT_FALSE(test::LogService::Instance().HasRecord(L"core", L"Try stop more sound"));
}

TEST_F(AudioManagerTest, DelayedVolumeFade) {
    AddSound(L"hit");
    const unsigned int handle = m_Audio->Play(L"hit", -2, 100, -2, -2, -2);
    ASSERT_TRUE(m_Audio->SetVolume(handle, 0, 1000, 500));
    const struct {
        double advance;
        float volume;
    } steps[] = {{250, 100}, {250, 100}, {250, 75}, {500, 25}, {250, 0}, {500, 0}};
    for (const auto& step : steps) {
        Advance(step.advance);
        EXPECT_NEAR(m_Audio->GetVolume(handle), step.volume, 0.01f) << m_Now;
    }
}

TEST_F(AudioManagerTest, BalanceFade) {
    AddSound(L"hit");
    const unsigned int handle = PlayDefault(L"hit");
    ASSERT_TRUE(m_Audio->SetBalance(handle, 1, 200, 0));
    Advance(100);
    EXPECT_NEAR(m_Audio->GetBalance(handle), 0.5f, 1e-5f);
    EXPECT_EQ(LastChannel().pan, 50);
    Advance(150);
    EXPECT_NEAR(m_Audio->GetBalance(handle), 1.0f, 1e-5f);
}

TEST_F(AudioManagerTest, ZeroDurationWithDelayJumpsAfterTheDelay) {
    AddSound(L"hit");
    const unsigned int handle = PlayDefault(L"hit");
    ASSERT_TRUE(m_Audio->SetVolume(handle, 30, 0, 100));
    ASSERT_TRUE(m_Audio->SetBalance(handle, -1, 0, 100));
    Advance(50);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 100.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), 0.0f);
    Advance(60);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 30.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), -1.0f);
    Advance(60);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 30.0f);
}

TEST_F(AudioManagerTest, GroupAndGlobalVolumesMix) {
    AddSound(L"hit");
    EXPECT_FLOAT_EQ(m_Audio->GetGroupVolume(L"never made"), 100.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetGlobalVolume(), 100.0f);
    const unsigned int handle = m_Audio->Play(L"hit", -2, 80, -2, -2, -2);
    m_Audio->SetGroupVolume(L"sfx", 50);
    EXPECT_EQ(LastChannel().volume, 40);
    m_Audio->SetGlobalVolume(150);
    EXPECT_FLOAT_EQ(m_Audio->GetGlobalVolume(), 100.0f);
    m_Audio->SetGlobalVolume(50);
    EXPECT_EQ(LastChannel().volume, 20);
    m_Audio->SetGroupVolume(L"new", -5);
    EXPECT_FLOAT_EQ(m_Audio->GetGroupVolume(L"new"), 0.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 80.0f);
}

TEST_F(AudioManagerTest, DefinitionVolumeAppliesToLaterStarts) {
    AddSound(L"hit");
    const unsigned int first = PlayDefault(L"hit");
    ASSERT_TRUE(m_Audio->SetVolume(L"hit", 20, 0, 0));
    const unsigned int second = PlayDefault(L"hit");
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(first), 100.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(second), 20.0f);
}

TEST_F(AudioManagerTest, PausesAreCounted) {
    AddSound(L"two", 2);
    const unsigned int handle = PlayDefault(L"two");
    const AudioHandle stream = LastHandle();
    m_Audio->PauseAll(true);
    m_Audio->PauseAll(true);
    EXPECT_EQ(m_Device->channels[stream].state, ChannelPaused);
    m_Audio->PauseAll(false);
    EXPECT_EQ(m_Device->channels[stream].state, ChannelPaused);
    Advance(10);  // a paused channel is not taken for ended
    EXPECT_TRUE(m_Audio->IsSoundPlaying(handle));
    m_Audio->PauseAll(false);
    EXPECT_EQ(m_Device->channels[stream].state, ChannelPlaying);
    m_Audio->PauseAll(false);  // nothing left to resume
    EXPECT_EQ(PlayDefault(L"two"), 2u);
    EXPECT_EQ(PlayDefault(L"two"), 0u);
    EXPECT_FALSE(test::LogService::Instance().HasRecord(L"core", L"Try stop more sound"));
}

TEST_F(AudioManagerTest, FadesWaitWhilePaused) {
    AddSound(L"hit");
    const unsigned int handle = PlayDefault(L"hit");
    ASSERT_TRUE(m_Audio->SetVolume(handle, 0, 100, 0));
    Advance(50);
    m_Audio->PauseAll(true);
    Advance(500);
    EXPECT_NEAR(m_Audio->GetVolume(handle), 50.0f, 0.01f);
    m_Audio->PauseAll(false);
    Advance(25);
    EXPECT_NEAR(m_Audio->GetVolume(handle), 25.0f, 0.01f);
}

TEST_F(AudioManagerTest, SoundStartedWhileTimerPausedStartsPaused) {
    AddSound(L"hit");
    // Three levels: two on the manager's timer, one on an ancestor.
    m_Timer->Pause(true);
    m_Timer->Pause(true);
    m_Time.GetRoot()->Pause(true);
    const unsigned int handle = PlayDefault(L"hit");
    const AudioHandle stream = LastHandle();
    EXPECT_EQ(m_Device->channels[stream].state, ChannelPaused);
    for (int level = 0; level < 2; ++level) {
        m_Audio->PauseAll(false);
        EXPECT_EQ(m_Device->channels[stream].state, ChannelPaused);
    }
    m_Audio->PauseAll(false);
    EXPECT_EQ(m_Device->channels[stream].state, ChannelPlaying);
    EXPECT_TRUE(m_Audio->IsSoundPlaying(handle));
}

TEST_F(AudioManagerTest, SharedStreamForLimitOne) {
    AddSound(L"music", 1);
    EXPECT_EQ(m_Device->calls.front(), "file");
    const unsigned int handle = PlayDefault(L"music");
    EXPECT_EQ(PlayDefault(L"music"), 0u);
    ASSERT_TRUE(m_Audio->Stop(handle, 0));
    Advance(10);
    EXPECT_TRUE(m_Device->Has(1));  // the definition's own stream stays
    const unsigned int again = PlayDefault(L"music");
    EXPECT_EQ(again, 2u);
    EXPECT_EQ(m_Device->channels[1].plays, 2);
}

TEST_F(AudioManagerTest, RemoveSoundTypeStopsItsInstances) {
    AddSound(L"hit");
    const unsigned int handle = PlayDefault(L"hit");
    ASSERT_TRUE(m_Audio->RemoveSoundType(L"hit"));
    EXPECT_FALSE(m_Audio->IsSoundPlaying(handle));
    EXPECT_TRUE(m_Device->channels.empty());
    Advance(10);
    EXPECT_EQ(PlayDefault(L"hit"), 0u);
}

TEST_F(AudioManagerTest, LoadFailuresLogAndLeaveNoDefinition) {
    auto& log = test::LogService::Instance();
    EXPECT_FALSE(m_Audio->AddSoundType(L"bad", L"sfx", m_Dir.File("bad.wav"), -1));
    EXPECT_FALSE(m_Audio->AddSoundType(L"gone", L"sfx", m_Dir.File("missing.wav"), -1));
    EXPECT_TRUE(
        log.HasRecord(L"core", core::Error, L"Cannot create sound from file \"" + m_Dir.File("bad.wav")));
    EXPECT_TRUE(
        log.HasRecord(L"core", core::Error, L"Cannot create sound from file \"" + m_Dir.File("missing.wav")));
    EXPECT_EQ(PlayDefault(L"bad"), 0u);
    AddSound(L"hit");
    EXPECT_FALSE(m_Audio->AddSoundType(L"hit", L"other", m_Dir.File("bad.wav"), 5));
    EXPECT_EQ(PlayDefault(L"hit"), 1u);  // the first definition stays
    EXPECT_FLOAT_EQ(m_Audio->GetGroupVolume(L"other"), 100.0f);
}

TEST_F(AudioManagerTest, SoundDescriptionsBecomeDefinitions) {
    core::CResourceManager::SoundDescription good;
    good.id = L"good";
    good.file = m_Dir.File("a.wav");
    good.groupTemplate = L"music";
    good.maxConcurrentSoundPlay = 2;
    good.balance = 0.5f;
    good.volume = 70;
    good.priority = 4;
    good.repeat = 3;
    good.concurrentSoundPlayDelay = 50;
    good.speed = 2;
    core::CResourceManager::SoundDescription bad = good;
    bad.id = L"broken";
    bad.file = m_Dir.File("bad.wav");
    core::CResourceManager::SoundDescription twice = good;
    twice.volume = 10;
    m_Audio->LoadSoundDescriptions({good, bad, twice});
    auto& log = test::LogService::Instance();
    EXPECT_TRUE(log.HasRecord(L"core", core::Error, L"Cannot load sound 'broken'"));
    EXPECT_TRUE(log.HasRecord(L"core", core::Error, L"Cannot load sound 'good'"));
    const unsigned int handle = PlayDefault(L"good");
    ASSERT_EQ(handle, 1u);
    EXPECT_FLOAT_EQ(m_Audio->GetVolume(handle), 70.0f);
    EXPECT_FLOAT_EQ(m_Audio->GetBalance(handle), 0.5f);
    EXPECT_EQ(m_Audio->GetPriority(handle), 4);
    EXPECT_EQ(m_Audio->GetRepeatCount(handle), 3);
    EXPECT_FLOAT_EQ(m_Audio->GetSpeed(handle), 2.0f);
    EXPECT_EQ(PlayDefault(L"good"), 0u);  // start delay
    m_Audio->SetGroupVolume(L"music", 50);
    EXPECT_EQ(LastChannel().volume, 35);
}

TEST(AudioManagerSilentTest, WithoutOutputNothingLoadsOrPlays) {
    test::TempDir dir("audio_silent");
    std::ofstream(dir.Path() / "a.wav") << "RIFF";
    core::CTimeManager time([] { return 0.0; });
    CAudioManager audio(time.AttachTimer(L"AudioManager"), nullptr);
    EXPECT_FALSE(audio.AddSoundType(L"hit", L"sfx", dir.File("a.wav"), -1));
    EXPECT_EQ(audio.Play(L"hit", -2, -2, -2, -2, -2), 0u);
    audio.PauseAll(true);
    audio.StopAll(0);
    audio.Update();
    EXPECT_FLOAT_EQ(audio.GetGlobalVolume(), 100.0f);
}

}  // namespace
}  // namespace brio::sound
