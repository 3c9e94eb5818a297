#include "platform/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/path.h"

namespace brio::platform::audio {

namespace {

constexpr Uint16 kCallbackFrames = 1024;

bool IsWav(const std::vector<std::uint8_t>& data) {
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WAVE", 4) == 0;
}

bool ReadFile(const std::wstring& path, std::vector<std::uint8_t>& data) {
    std::FILE* file = OpenFile(path, "rb");
    if (!file) return false;
    std::uint8_t buffer[16384];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        data.insert(data.end(), buffer, buffer + count);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

class CSdlAudioDevice : public IAudioDevice {
public:
    CSdlAudioDevice() : m_Mixer(OutputRate) {}
    ~CSdlAudioDevice() override {
        if (m_Device) SDL_CloseAudioDevice(m_Device);
        if (m_SubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    CSdlAudioDevice(const CSdlAudioDevice&) = delete;
    CSdlAudioDevice& operator=(const CSdlAudioDevice&) = delete;

    bool Open() {
        m_SubsystemUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_SubsystemUp) return false;
        SDL_AudioSpec want;
        SDL_zero(want);
        want.freq = OutputRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kCallbackFrames;
        want.callback = &CSdlAudioDevice::Callback;
        want.userdata = this;
        SDL_AudioSpec have;
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts to the hardware format
        if (!m_Device) return false;
        SDL_PauseAudioDevice(m_Device, 0);
        return true;
    }

    AudioHandle CreateStreamFromFile(const std::wstring& path) override {
        std::vector<std::uint8_t> data;
        if (!ReadFile(path, data)) {
            m_LastError = "Cannot read sound file " + NativePath(path);
            return 0;
        }
        return MakeStream(data);
    }

    AudioHandle CreateStreamFromMemory(std::shared_ptr<const std::vector<std::uint8_t>> data) override {
        if (!data) {
            m_LastError = "No sound data";
            return 0;
        }
        // Every instance of a sound makes a stream over the same file data: decode it once.
        auto cached = m_Decoded.find(data.get());
        if (cached != m_Decoded.end()) {
            std::shared_ptr<const Sample> sample = cached->second.sample.lock();
            if (sample && !cached->second.data.expired()) return AddSample(std::move(sample));
            m_Decoded.erase(cached);
        }
        std::shared_ptr<const Sample> sample = DecodeWav(*data, m_LastError);
        if (!sample) return 0;
        for (auto it = m_Decoded.begin(); it != m_Decoded.end();)
            it = it->second.data.expired() || it->second.sample.expired() ? m_Decoded.erase(it)
                                                                          : std::next(it);
        m_Decoded[data.get()] = Decoded{data, sample};
        return AddSample(std::move(sample));
    }

    std::string GetLastError() const override { return m_LastError; }
    void StreamFree(AudioHandle stream) override { m_Mixer.RemoveChannel(stream); }
    int GetSampleRate(AudioHandle channel) const override { return m_Mixer.GetSampleRate(channel); }
    double GetLength(AudioHandle channel) const override { return m_Mixer.GetLength(channel); }
    double GetPosition(AudioHandle channel) const override { return m_Mixer.GetPosition(channel); }
    int GetFrequency(AudioHandle channel) const override { return m_Mixer.GetFrequency(channel); }
    void SetAttributes(AudioHandle channel, int frequency, int volume, int pan) override {
        m_Mixer.SetAttributes(channel, frequency, volume, pan);
    }
    bool Play(AudioHandle channel, bool restart) override { return m_Mixer.Play(channel, restart); }
    bool Pause(AudioHandle channel) override { return m_Mixer.Pause(channel); }
    bool Stop(AudioHandle channel) override { return m_Mixer.Stop(channel); }
    int IsActive(AudioHandle channel) const override { return m_Mixer.IsActive(channel); }

private:
    static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<CSdlAudioDevice*>(userdata);
        std::memset(stream, 0, static_cast<std::size_t>(length));
        self->m_Mixer.Mix(reinterpret_cast<float*>(stream),
                          static_cast<std::size_t>(length) / (2 * sizeof(float)));
    }

    AudioHandle MakeStream(const std::vector<std::uint8_t>& data) {
        std::shared_ptr<const Sample> sample = DecodeWav(data, m_LastError);
        if (!sample) return 0;
        return AddSample(std::move(sample));
    }

    AudioHandle AddSample(std::shared_ptr<const Sample> sample) {
        const AudioHandle handle = m_Mixer.AddChannel(std::move(sample));
        m_LastError = handle ? "" : "The sound holds no frames";
        return handle;
    }

    struct Decoded {
        std::weak_ptr<const std::vector<std::uint8_t>> data;
        std::weak_ptr<const Sample> sample;
    };

    CMixer m_Mixer;
    SDL_AudioDeviceID m_Device = 0;
    bool m_SubsystemUp = false;
    std::string m_LastError;
    std::map<const void*, Decoded> m_Decoded;  // file data to its decoded sample, while both live
};

}  // namespace

std::shared_ptr<const Sample> DecodeWav(const std::vector<std::uint8_t>& data, std::string& error) {
    if (!IsWav(data)) {
        error = "Unsupported sound format: only WAV data is decoded";
        return nullptr;
    }
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "Sound data too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        error = std::string("Cannot decode WAV data: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 2,
                          wavFormat.freq) < 0) {
        error = std::string("Cannot convert WAV data: ") + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    std::vector<std::uint8_t> work(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = std::string("Cannot convert WAV data: ") + SDL_GetError();
        return nullptr;
    }
    const std::size_t bytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length;
    auto sample = std::make_shared<Sample>();
    sample->rate = wavFormat.freq;
    sample->frames.resize(bytes / sizeof(float));
    std::memcpy(sample->frames.data(), work.data(), sample->frames.size() * sizeof(float));
    if (sample->frames.size() % 2) sample->frames.pop_back();
    error.clear();
    return sample;
}

std::unique_ptr<IAudioDevice> CreateSdlAudioDevice() {
    auto device = std::make_unique<CSdlAudioDevice>();
    if (!device->Open()) return nullptr;
    return device;
}

}  // namespace brio::platform::audio
