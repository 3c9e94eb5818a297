// WAV files. Integer PCM (8 to 32 bits) and float data of one or two channels are streamed: frames are
// converted as they are read. The other encodings SDL knows (ADPCM, more channels) are decoded whole by
// DecodeWav and served from memory.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/sdl_audio_device.h"

namespace brio::platform::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

std::uint32_t Le(const std::uint8_t* b, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | b[i];
    return value;
}

/// The whole sound decoded at once, served from memory.
class CWavSampleDecoder : public IAudioDecoder {
public:
    explicit CWavSampleDecoder(std::shared_ptr<const Sample> sample) : m_Sample(std::move(sample)) {}

    int GetSampleRate() const override { return m_Sample->rate; }
    int GetChannelCount() const override { return m_Sample->channels; }
    std::uint64_t GetFrameCount() const override { return m_Sample->GetFrameCount(); }
    std::size_t Read(float* out, std::size_t frameCount) override {
        const std::size_t count = std::min(frameCount, m_Sample->GetFrameCount() - m_Next);
        std::copy_n(m_Sample->frames.data() + m_Next * 2, count * 2, out);
        m_Next += count;
        return count;
    }
    bool Rewind() override {
        m_Next = 0;
        return true;
    }

private:
    std::shared_ptr<const Sample> m_Sample;
    std::size_t m_Next = 0;
};

/// Frames read from the file as they are asked for.
class CWavStreamDecoder : public IAudioDecoder {
public:
    struct Format {
        std::uint16_t encoding = 0;  // kFormatPcm or kFormatFloat
        int channels = 0;
        int rate = 0;
        int bits = 0;
        std::int64_t dataStart = 0;
        std::uint64_t frames = 0;
    };

    CWavStreamDecoder(std::unique_ptr<CAudioSource> source, const Format& format)
        : m_Source(std::move(source)), m_Format(format), m_FrameBytes(format.channels * format.bits / 8) {}

    int GetSampleRate() const override { return m_Format.rate; }
    int GetChannelCount() const override { return m_Format.channels; }
    std::uint64_t GetFrameCount() const override { return m_Format.frames; }

    std::size_t Read(float* out, std::size_t frameCount) override {
        const auto count =
            static_cast<std::size_t>(std::min<std::uint64_t>(frameCount, m_Format.frames - m_Next));
        m_Bytes.resize(count * static_cast<std::size_t>(m_FrameBytes));
        if (count == 0 || !m_Source->Seek(Offset(), SEEK_SET)) return 0;
        const std::size_t read =
            m_Source->Read(m_Bytes.data(), m_Bytes.size()) / static_cast<std::size_t>(m_FrameBytes);
        if (read < count) {
            m_Error = "The WAV file is shorter than its header says";
            m_Next = m_Format.frames;
        } else {
            m_Next += read;
        }
        const int sampleBytes = m_Format.bits / 8;
        for (std::size_t i = 0; i < read; ++i) {
            const std::uint8_t* frame = m_Bytes.data() + i * static_cast<std::size_t>(m_FrameBytes);
            const float left = Convert(frame);
            const float right = m_Format.channels == 2 ? Convert(frame + sampleBytes) : left;
            out[i * 2] = left;
            out[i * 2 + 1] = right;
        }
        return read;
    }

    bool Rewind() override {
        m_Next = 0;
        m_Error.clear();
        return true;
    }

private:
    std::int64_t Offset() const {
        return m_Format.dataStart + static_cast<std::int64_t>(m_Next) * m_FrameBytes;
    }

    float Convert(const std::uint8_t* b) const {
        if (m_Format.encoding == kFormatFloat) {
            double value;
            if (m_Format.bits == 32) {
                float single;
                std::memcpy(&single, b, sizeof(single));
                value = single;
            } else {
                std::memcpy(&value, b, sizeof(value));
            }
            return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
        }
        switch (m_Format.bits) {
            case 8:
                return (static_cast<float>(b[0]) - 128.0f) / 128.0f;
            case 16:
                return static_cast<float>(static_cast<std::int16_t>(Le(b, 2))) / 32768.0f;
            case 24:
                return static_cast<float>(static_cast<std::int32_t>(Le(b, 3) << 8)) / 2147483648.0f;
            default:
                return static_cast<float>(static_cast<std::int32_t>(Le(b, 4))) / 2147483648.0f;
        }
    }

    std::unique_ptr<CAudioSource> m_Source;
    const Format m_Format;
    const int m_FrameBytes;
    std::uint64_t m_Next = 0;
    std::vector<std::uint8_t> m_Bytes;
};

/// The format and data chunk of a WAV file the stream decoder reads; false for anything else.
bool FindStreamFormat(CAudioSource& source, CWavStreamDecoder::Format& format) {
    std::uint8_t header[12];
    if (!source.Seek(0, SEEK_SET) || source.Read(header, 12) != 12) return false;
    bool haveFormat = false;
    for (;;) {
        std::uint8_t chunk[8];
        if (source.Read(chunk, 8) != 8) return false;
        const std::uint32_t size = Le(chunk + 4, 4);
        const std::int64_t body = source.Tell();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::uint8_t fmt[40] = {};
            if (size < 16 || source.Read(fmt, std::min<std::size_t>(size, sizeof(fmt))) < 16) return false;
            format.encoding = static_cast<std::uint16_t>(Le(fmt, 2));
            if (format.encoding == kFormatExtensible && size >= 40)
                format.encoding = static_cast<std::uint16_t>(Le(fmt + 24, 2));  // the sub-format's tag
            format.channels = static_cast<int>(Le(fmt + 2, 2));
            format.rate = static_cast<int>(std::min<std::uint32_t>(Le(fmt + 4, 4), 0x7FFFFFFF));
            format.bits = static_cast<int>(Le(fmt + 14, 2));
            const auto blockAlign = static_cast<int>(Le(fmt + 12, 2));
            const bool pcm = format.encoding == kFormatPcm && (format.bits == 8 || format.bits == 16 ||
                                                               format.bits == 24 || format.bits == 32);
            const bool flt = format.encoding == kFormatFloat && (format.bits == 32 || format.bits == 64);
            if (!(pcm || flt) || format.channels < 1 || format.channels > MaxChannels ||
                blockAlign != format.channels * format.bits / 8)
                return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return false;
            // A size past the end (a file cut short, or written while recording) counts what is there.
            const std::int64_t bytes = std::min<std::int64_t>(size, source.GetSize() - body);
            format.dataStart = body;
            format.frames = static_cast<std::uint64_t>(bytes) /
                            static_cast<std::uint64_t>(format.channels * format.bits / 8);
            return true;
        }
        if (!source.Seek(body + size + (size & 1), SEEK_SET)) return false;
    }
}

}  // namespace

std::unique_ptr<IAudioDecoder> CreateWavDecoder(std::unique_ptr<CAudioSource> source, std::string& error) {
    if (!source) return nullptr;
    CWavStreamDecoder::Format format;
    if (FindStreamFormat(*source, format)) {
        if (!CheckAudioFormat(format.rate, format.channels, format.frames, source->GetSize(), error))
            return nullptr;
        error.clear();
        return std::make_unique<CWavStreamDecoder>(std::move(source), format);
    }
    std::shared_ptr<const Sample> sample;
    if (source->GetData()) {
        sample = DecodeWav(*source->GetData(), error);
    } else {
        std::vector<std::uint8_t> data;
        if (!source->ReadAll(data)) {
            error = "Cannot read the sound file";
            return nullptr;
        }
        sample = DecodeWav(data, error);
    }
    if (!sample || !CheckSampleRate(sample->rate, error)) return nullptr;
    return std::make_unique<CWavSampleDecoder>(std::move(sample));
}

}  // namespace brio::platform::audio
