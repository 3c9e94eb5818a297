// Ogg Vorbis through libvorbisfile, reading the source through callbacks.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/library_decoder.h"

namespace brio::platform::audio {

namespace {

std::size_t ReadCallback(void* buffer, std::size_t size, std::size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<CAudioSource*>(source)->Read(buffer, size * count) / size;
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    return static_cast<CAudioSource*>(source)->Seek(offset, whence) ? 0 : -1;
}

long TellCallback(void* source) {
    return static_cast<long>(static_cast<CAudioSource*>(source)->Tell());
}

std::string VorbisError(int code) {
    switch (code) {
        case OV_HOLE:
            return "Ogg Vorbis data is interrupted (a damaged or missing page)";
        case OV_EREAD:
            return "Ogg Vorbis data cannot be read";
        case OV_ENOTVORBIS:
            return "Not Ogg Vorbis data";
        case OV_EVERSION:
            return "Unsupported Vorbis version";
        case OV_EBADHEADER:
            return "Damaged Vorbis header";
        case OV_EBADLINK:
            return "Damaged Ogg Vorbis link";
        case OV_ENOSEEK:
            return "Ogg Vorbis data cannot seek";
        default:
            return "Damaged Ogg Vorbis data (" + std::to_string(code) + ")";
    }
}

class CVorbisDecoder : public CLibraryDecoder {
public:
    explicit CVorbisDecoder(std::unique_ptr<CAudioSource> source) : CLibraryDecoder(std::move(source)) {}
    ~CVorbisDecoder() override {
        if (m_Open) ov_clear(&m_File);
    }
    CVorbisDecoder(const CVorbisDecoder&) = delete;
    CVorbisDecoder& operator=(const CVorbisDecoder&) = delete;

    bool Open(std::string& error) {
        const ov_callbacks callbacks = {&ReadCallback, &SeekCallback, nullptr, &TellCallback};
        const int result = ov_open_callbacks(m_Source.get(), &m_File, nullptr, 0, callbacks);
        if (result != 0) {
            error = VorbisError(result);  // the library has cleared the file itself
            return false;
        }
        m_Open = true;
        const vorbis_info* info = ov_info(&m_File, -1);
        const ogg_int64_t total = ov_pcm_total(&m_File, -1);
        if (!info || total < 0) {
            error = "Damaged Ogg Vorbis data";
            return false;
        }
        // Chained streams must agree: the mixer plays one format per stream.
        for (long link = 0; link < ov_streams(&m_File); ++link) {
            const vorbis_info* other = ov_info(&m_File, static_cast<int>(link));
            if (!other || other->rate != info->rate || other->channels != info->channels) {
                error = "Ogg Vorbis streams of different formats are chained";
                return false;
            }
        }
        if (!CheckSampleRate(info->rate, error)) return false;  // before the narrowing below
        if (!CheckAudioFormat(static_cast<int>(info->rate), info->channels, static_cast<std::uint64_t>(total),
                              m_Source->GetSize(), error))
            return false;
        m_Rate = static_cast<int>(info->rate);
        m_Channels = info->channels;
        m_Frames = static_cast<std::uint64_t>(total);
        return true;
    }

    std::size_t Read(float* out, std::size_t frameCount) override {
        std::size_t done = 0;
        while (done < frameCount && !m_Ended) {
            float** pcm = nullptr;
            int link = 0;
            const int want = static_cast<int>(std::min<std::size_t>(frameCount - done, 4096));
            const long count = ov_read_float(&m_File, &pcm, want, &link);
            if (count <= 0) {
                if (count < 0) m_Error = VorbisError(static_cast<int>(count));
                m_Ended = true;
                break;
            }
            const vorbis_info* info = ov_info(&m_File, link);
            if (!info || info->channels != m_Channels || count > want) {
                m_Error = "Ogg Vorbis data changes its format";
                m_Ended = true;
                break;
            }
            const float* left = pcm[0];
            const float* right = pcm[m_Channels - 1];
            for (long i = 0; i < count; ++i, ++done) PutFrame(out, done, left[i], right[i]);
        }
        return done;
    }

    bool Rewind() override {
        const int result = ov_pcm_seek(&m_File, 0);
        m_Ended = result != 0;
        m_Error = m_Ended ? VorbisError(result) : std::string();
        return !m_Ended;
    }

private:
    OggVorbis_File m_File{};
    bool m_Open = false;
};

}  // namespace

std::unique_ptr<IAudioDecoder> CreateVorbisDecoder(std::unique_ptr<CAudioSource> source, std::string& error) {
    return OpenLibraryDecoder<CVorbisDecoder>(std::move(source), error);
}

}  // namespace brio::platform::audio
