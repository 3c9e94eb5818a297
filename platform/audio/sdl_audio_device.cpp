#include "platform/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mixer.h"
#include "platform/audio/stream_feeder.h"
#include "platform/path.h"

namespace brio::platform::audio {

namespace {

constexpr Uint16 kCallbackFrames = 1024;

bool IsWav(const std::vector<std::uint8_t>& data) {
    return data.size() >= 12 && std::memcmp(data.data(), "RIFF", 4) == 0 &&
           std::memcmp(data.data() + 8, "WAVE", 4) == 0;
}

extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// ALSA prints its configuration errors (no card, no default device) to standard error; SDL loads it
/// at run time, so its handler is set through the same library, when there is one.
void SilenceAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);  // kept loaded with its handler
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&SilentAlsaError);
}

class CSdlAudioDevice : public IAudioDevice {
public:
    CSdlAudioDevice() : m_Mixer(OutputRate) {}
    ~CSdlAudioDevice() override {
        if (m_Device) SDL_CloseAudioDevice(m_Device);
        if (m_SubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (m_SilentDriverUp) SDL_AudioQuit();
    }
    CSdlAudioDevice(const CSdlAudioDevice&) = delete;
    CSdlAudioDevice& operator=(const CSdlAudioDevice&) = delete;

    /// The default output, else the silent driver (fallbackReason then set); false when neither opens.
    bool Open(std::string& fallbackReason) {
        SilenceAlsa();
        m_SubsystemUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (m_SubsystemUp && OpenDevice()) return true;
        fallbackReason = SDL_GetError();
        if (m_SubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemUp = false;
        m_SilentDriverUp = SDL_AudioInit("dummy") == 0;
        return m_SilentDriverUp && OpenDevice();
    }

    AudioHandle CreateStreamFromFile(const std::wstring& path) override {
        std::unique_ptr<CAudioSource> source = CAudioSource::OpenFile(path, m_LastError);
        if (!source) return 0;
        std::unique_ptr<IAudioDecoder> decoder = CreateAudioDecoder(std::move(source), m_LastError);
        if (!decoder) return 0;
        auto stream = std::make_shared<CAudioStream>(std::move(decoder));
        const AudioHandle handle = m_Mixer.AddStreamChannel(stream);
        if (!handle) {
            m_LastError = "The sound holds no frames";
            return 0;
        }
        m_Streams[handle] = stream;
        m_Feeder.Add(std::move(stream));
        m_LastError.clear();
        return handle;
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
            if (sample && !cached->second.data.expired()) return AddSample(std::move(sample), std::string());
            m_Decoded.erase(cached);
        }
        std::unique_ptr<IAudioDecoder> decoder =
            CreateAudioDecoder(std::make_unique<CAudioSource>(data), m_LastError);
        if (!decoder) return 0;
        std::string warning;
        std::shared_ptr<const Sample> sample = DecodeWhole(*decoder, m_LastError, warning);
        if (!sample) return 0;
        for (auto it = m_Decoded.begin(); it != m_Decoded.end();)
            it = it->second.data.expired() || it->second.sample.expired() ? m_Decoded.erase(it)
                                                                          : std::next(it);
        m_Decoded[data.get()] = Decoded{data, sample};
        return AddSample(std::move(sample), warning);
    }

    std::string GetLastError() const override { return m_LastError; }

    void StreamFree(AudioHandle stream) override {
        m_Mixer.RemoveChannel(stream);
        m_Errors.erase(stream);
        auto found = m_Streams.find(stream);
        if (found == m_Streams.end()) return;
        m_Feeder.Remove(found->second.get());
        m_Streams.erase(found);  // the last owner: the decoder and its file close here
    }

    std::string TakeChannelError(AudioHandle channel) override {
        auto stream = m_Streams.find(channel);
        if (stream != m_Streams.end()) return stream->second->TakeError();
        auto found = m_Errors.find(channel);
        if (found == m_Errors.end()) return std::string();
        std::string error = std::move(found->second);
        m_Errors.erase(found);
        return error;
    }

    std::size_t GetDecodedBytes(AudioHandle channel) const override {
        auto stream = m_Streams.find(channel);
        if (stream != m_Streams.end()) return stream->second->GetBufferedBytes();
        return m_Mixer.GetDecodedBytes(channel);
    }

    int GetSampleRate(AudioHandle channel) const override { return m_Mixer.GetSampleRate(channel); }
    double GetLength(AudioHandle channel) const override { return m_Mixer.GetLength(channel); }
    double GetPosition(AudioHandle channel) const override { return m_Mixer.GetPosition(channel); }
    int GetFrequency(AudioHandle channel) const override { return m_Mixer.GetFrequency(channel); }
    void SetAttributes(AudioHandle channel, int frequency, int volume, int pan) override {
        m_Mixer.SetAttributes(channel, frequency, volume, pan);
    }
    bool Play(AudioHandle channel, bool restart) override {
        const bool played = m_Mixer.Play(channel, restart);
        if (played && m_Streams.count(channel)) m_Feeder.Wake();
        return played;
    }
    bool Pause(AudioHandle channel) override { return m_Mixer.Pause(channel); }
    bool Stop(AudioHandle channel) override { return m_Mixer.Stop(channel); }
    int IsActive(AudioHandle channel) const override { return m_Mixer.IsActive(channel); }

private:
    bool OpenDevice() {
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

    static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<CSdlAudioDevice*>(userdata);
        std::memset(stream, 0, static_cast<std::size_t>(length));
        self->m_Mixer.Mix(reinterpret_cast<float*>(stream),
                          static_cast<std::size_t>(length) / (2 * sizeof(float)));
    }

    AudioHandle AddSample(std::shared_ptr<const Sample> sample, const std::string& warning) {
        const AudioHandle handle = m_Mixer.AddChannel(std::move(sample));
        m_LastError = handle ? "" : "The sound holds no frames";
        if (handle && !warning.empty()) m_Errors[handle] = warning;
        return handle;
    }

    struct Decoded {
        std::weak_ptr<const std::vector<std::uint8_t>> data;
        std::weak_ptr<const Sample> sample;
    };

    CMixer m_Mixer;
    CStreamFeeder m_Feeder;  // after the mixer: stopped first
    SDL_AudioDeviceID m_Device = 0;
    bool m_SubsystemUp = false;
    bool m_SilentDriverUp = false;
    std::string m_LastError;
    std::map<const void*, Decoded> m_Decoded;  // file data to its decoded sample, while both live
    std::map<AudioHandle, std::shared_ptr<CAudioStream>> m_Streams;  // channels streamed from files
    std::map<AudioHandle, std::string> m_Errors;                     // early ends of decoding, until taken
};

}  // namespace

std::shared_ptr<const Sample> DecodeWav(const std::vector<std::uint8_t>& data, std::string& error) {
    if (!IsWav(data)) {
        error = "Not WAV data";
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
    if (!buffer || length == 0) {
        SDL_FreeWAV(buffer);
        error = "The WAV data holds no samples";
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
    sample->channels = wavFormat.channels;
    sample->frames.resize(bytes / sizeof(float));
    std::memcpy(sample->frames.data(), work.data(), sample->frames.size() * sizeof(float));
    if (sample->frames.size() % 2) sample->frames.pop_back();
    for (float& value : sample->frames)
        if (!std::isfinite(value)) value = 0.0f;
    if (sample->frames.empty()) {
        error = "The WAV data holds no samples";
        return nullptr;
    }
    error.clear();
    return sample;
}

std::unique_ptr<IAudioDevice> CreateSdlAudioDevice(std::string* fallbackReason) {
    auto device = std::make_unique<CSdlAudioDevice>();
    std::string reason;
    const bool opened = device->Open(reason);
    if (fallbackReason) *fallbackReason = reason;
    if (!opened) return nullptr;
    return device;
}

}  // namespace brio::platform::audio
