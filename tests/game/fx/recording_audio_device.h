// A sound output for tests: every channel plays until it is stopped, and the calls are recorded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/audio_manager.h"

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
    double GetPosition(AudioHandle) const override { return 0.0; }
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

}  // namespace tarn::test
