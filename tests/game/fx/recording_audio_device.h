// A sound output for tests: every channel plays until it is stopped, and the calls are recorded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fstream>
#include <initializer_list>

#include <gtest/gtest.h>

#include "engine/core/timer.h"
#include "engine/sound/audio_manager.h"
#include "game/fx/sound_player.h"
#include "support/temp_dir.h"

namespace tarn::test {

using brio::platform::audio::AudioHandle;

// A sound output that keeps every channel playing until it is stopped and records the calls.
class CRecordingAudioDevice : public brio::platform::audio::IAudioDevice {
public:
    AudioHandle CreateStreamFromFile(const std::wstring&) override { return Open(); }
    AudioHandle CreateStreamFromMemory(std::shared_ptr<const std::vector<std::uint8_t>>) override {
        return Open();
    }
    std::string GetLastError() const override { return std::string(); }
    void StreamFree(AudioHandle stream) override { states.erase(stream); }
    int GetSampleRate(AudioHandle) const override { return 44100; }
    double GetLength(AudioHandle) const override { return 10.0; }
    double GetPosition(AudioHandle) const override { return position; }
    int GetFrequency(AudioHandle) const override { return 44100; }
    void SetAttributes(AudioHandle channel, int, int, int pan) override { pans[channel] = pan; }
    bool Play(AudioHandle channel, bool) override {
        calls.push_back("play " + std::to_string(channel));
        return Set(channel, brio::platform::audio::ChannelPlaying);
    }
    bool Pause(AudioHandle channel) override { return Set(channel, brio::platform::audio::ChannelPaused); }
    bool Stop(AudioHandle channel) override {
        calls.push_back("stop " + std::to_string(channel));
        return Set(channel, brio::platform::audio::ChannelStopped);
    }
    int IsActive(AudioHandle channel) const override {
        auto it = states.find(channel);
        return it == states.end() ? brio::platform::audio::ChannelStopped : it->second;
    }

    /// Where every channel's playback stands, in seconds: it moves only when a test sets it.
    double position = 0.0;
    std::map<AudioHandle, int> states;
    std::map<AudioHandle, int> pans;
    std::vector<std::string> calls;

private:
    AudioHandle Open() {
        states[++m_Last] = brio::platform::audio::ChannelStopped;
        return m_Last;
    }
    bool Set(AudioHandle channel, int state) {
        if (!states.count(channel)) return false;
        states[channel] = state;
        return true;
    }
    AudioHandle m_Last = 0;
};

/// The game's sound player on a recording device for as long as it lives, with the named sounds.
class RecordingSounds {
public:
    /// The sounds in the group (the game pauses the group "sound").
    RecordingSounds(brio::core::CTimeManager& time, std::initializer_list<const wchar_t*> names,
                    const wchar_t* group = L"sfx") {
        std::ofstream(m_Dir.Path() / "sound.wav") << "RIFF sound";
        auto device = std::make_unique<CRecordingAudioDevice>();
        m_Device = device.get();
        m_Audio = std::make_unique<brio::sound::CAudioManager>(time.AttachTimer(L"AudioManager"), std::move(device));
        for (const wchar_t* name : names)
            EXPECT_TRUE(m_Audio->AddSoundType(name, group, m_Dir.File("sound.wav"), -1));
        CSoundPlayer::Instance().SetAudioManager(m_Audio.get());
    }
    ~RecordingSounds() { CSoundPlayer::Instance().SetAudioManager(nullptr); }
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;

    /// Sounds started so far.
    int Plays() const {
        int n = 0;
        for (const std::string& call : m_Device->calls) n += call.rfind("play", 0) == 0 ? 1 : 0;
        return n;
    }

    /// Sounds standing paused on the device.
    int Paused() const {
        int n = 0;
        for (const auto& [channel, state] : m_Device->states)
            n += state == brio::platform::audio::ChannelPaused ? 1 : 0;
        return n;
    }

private:
    brio::test::TempDir m_Dir{"recording_sounds"};
    CRecordingAudioDevice* m_Device = nullptr;
    std::unique_ptr<brio::sound::CAudioManager> m_Audio;
};

}  // namespace tarn::test
