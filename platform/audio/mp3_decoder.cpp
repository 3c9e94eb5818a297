// MPEG audio (layers 1 to 3) through libmpg123, reading the source through its handle callbacks. The
// file is scanned once at opening, so the length is exact for files of varying bit rate too.
#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/audio/library_decoder.h"

namespace brio::platform::audio {

namespace {

ssize_t ReadCallback(void* source, void* buffer, size_t size) {
    return static_cast<ssize_t>(static_cast<CAudioSource*>(source)->Read(buffer, size));
}

off_t SeekCallback(void* source, off_t offset, int whence) {
    auto* s = static_cast<CAudioSource*>(source);
    return s->Seek(offset, whence) ? static_cast<off_t>(s->Tell()) : -1;
}

std::string Mpg123Error(mpg123_handle* handle, int code) {
    const char* text = handle && code == MPG123_ERR ? mpg123_strerror(handle) : mpg123_plain_strerror(code);
    return std::string("MPEG audio data: ") + (text ? text : "unknown error");
}

class CMp3Decoder : public CLibraryDecoder {
public:
    explicit CMp3Decoder(std::unique_ptr<CAudioSource> source) : CLibraryDecoder(std::move(source)) {}
    ~CMp3Decoder() override {
        if (m_Handle) {
            mpg123_close(m_Handle);
            mpg123_delete(m_Handle);
        }
    }
    CMp3Decoder(const CMp3Decoder&) = delete;
    CMp3Decoder& operator=(const CMp3Decoder&) = delete;

    bool Open(std::string& error) {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });
        int code = MPG123_OK;
        m_Handle = mpg123_new(nullptr, &code);
        if (!m_Handle) {
            error = Mpg123Error(nullptr, code);
            return false;
        }
        // No printouts; a stream whose format changes midway ends there.
        mpg123_param(m_Handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_FRANKENSTEIN, 0.0);
        mpg123_format_none(m_Handle);
        const long* rates = nullptr;
        std::size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (std::size_t i = 0; i < rateCount; ++i)
            mpg123_format(m_Handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
        if ((code = mpg123_replace_reader_handle(m_Handle, &ReadCallback, &SeekCallback, nullptr)) !=
                MPG123_OK ||
            (code = mpg123_open_handle(m_Handle, m_Source.get())) != MPG123_OK ||
            (code = mpg123_scan(m_Handle)) != MPG123_OK) {
            error = Mpg123Error(m_Handle, code);
            return false;
        }
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if ((code = mpg123_getformat(m_Handle, &rate, &channels, &encoding)) != MPG123_OK) {
            error = Mpg123Error(m_Handle, code);
            return false;
        }
        const off_t length = mpg123_length(m_Handle);
        if (encoding != MPG123_ENC_FLOAT_32 || length <= 0) {
            error = "MPEG audio data: no frame can be decoded";
            return false;
        }
        if (!CheckSampleRate(rate, error)) return false;  // before the narrowing below
        if (!CheckAudioFormat(static_cast<int>(rate), channels, static_cast<std::uint64_t>(length),
                              m_Source->GetSize(), error))
            return false;
        // Only this format from now on.
        mpg123_format_none(m_Handle);
        mpg123_format(m_Handle, rate, channels, MPG123_ENC_FLOAT_32);
        m_Rate = static_cast<int>(rate);
        m_Channels = channels;
        m_Frames = static_cast<std::uint64_t>(length);
        return true;
    }

    std::size_t Read(float* out, std::size_t frameCount) override {
        std::size_t done = 0;
        while (done < frameCount && !m_Ended) {
            const std::size_t want = std::min<std::size_t>(frameCount - done, 4096);
            m_Buffer.resize(want * static_cast<std::size_t>(m_Channels));
            std::size_t bytes = 0;
            const int code = mpg123_read(m_Handle, m_Buffer.data(), m_Buffer.size() * sizeof(float), &bytes);
            const std::size_t count =
                std::min(want, bytes / (sizeof(float) * static_cast<std::size_t>(m_Channels)));
            for (std::size_t i = 0; i < count; ++i, ++done) {
                PutFrame(out, done, m_Buffer[i * m_Channels], m_Buffer[i * m_Channels + m_Channels - 1]);
            }
            // A read that gives nothing many times over is a stall, not progress.
            m_EmptyReads = count == 0 ? m_EmptyReads + 1 : 0;
            if (m_EmptyReads > kMaxEmptyReads) {
                m_Error = "MPEG audio data: decoding makes no progress";
                m_Ended = true;
                break;
            }
            if (code == MPG123_OK) continue;
            if (code == MPG123_NEW_FORMAT && SameFormat()) continue;
            if (code != MPG123_DONE)
                m_Error = code == MPG123_NEW_FORMAT ? "MPEG audio data changes its format"
                                                    : Mpg123Error(m_Handle, code);
            m_Ended = true;
        }
        return done;
    }

    bool Rewind() override {
        const off_t result = mpg123_seek(m_Handle, 0, SEEK_SET);
        m_Ended = result < 0;
        m_EmptyReads = 0;
        m_Error = m_Ended ? Mpg123Error(m_Handle, static_cast<int>(result)) : std::string();
        return !m_Ended;
    }

private:
    bool SameFormat() {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        return mpg123_getformat(m_Handle, &rate, &channels, &encoding) == MPG123_OK && rate == m_Rate &&
               channels == m_Channels && encoding == MPG123_ENC_FLOAT_32;
    }

    static constexpr int kMaxEmptyReads = 64;

    mpg123_handle* m_Handle = nullptr;
    std::vector<float> m_Buffer;
    int m_EmptyReads = 0;
};

}  // namespace

std::unique_ptr<IAudioDecoder> CreateMp3Decoder(std::unique_ptr<CAudioSource> source, std::string& error) {
    return OpenLibraryDecoder<CMp3Decoder>(std::move(source), error);
}

}  // namespace brio::platform::audio
