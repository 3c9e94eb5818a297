#include "tests/support/audio_files.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>

namespace brio::test {

namespace {

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

void Quiet(const char*, va_list) {}

/// An ID3v2.3 tag holding a title.
std::vector<std::uint8_t> Id3Tag() {
    const std::string title = "Test tone";
    std::vector<std::uint8_t> frame = {'T', 'I', 'T', '2'};
    const auto frameSize = static_cast<std::uint32_t>(title.size() + 1);
    for (int shift = 24; shift >= 0; shift -= 8)
        frame.push_back(static_cast<std::uint8_t>(frameSize >> shift));
    frame.insert(frame.end(), {0, 0, 0});  // flags, then the text encoding (Latin-1)
    frame.insert(frame.end(), title.begin(), title.end());
    std::vector<std::uint8_t> tag = {'I', 'D', '3', 3, 0, 0};
    const auto size = static_cast<std::uint32_t>(frame.size());
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7F));
    tag.insert(tag.end(), frame.begin(), frame.end());
    return tag;
}

}  // namespace

std::vector<float> MakeTone(double hz, double seconds, int rate, int channels, float amplitude) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const auto value =
            static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = value;
    }
    return out;
}

std::vector<float> AddNoise(std::vector<float> samples, float amplitude, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> noise(-amplitude, amplitude);
    for (float& value : samples) value += noise(random);
    return samples;
}

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate,
                                    float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0)
        throw std::runtime_error("vorbis_encode_init_vbr failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    std::vector<std::uint8_t> out;
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) AppendPage(out, page);
            }
        }
    };
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    for (std::size_t start = 0; start < frames; start += 1024) {
        const std::size_t count = std::min<std::size_t>(1024, frames - start);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] =
                    samples[(start + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& samples, int channels, int rate,
                                    Mp3Options options) {
    lame_global_flags* lame = lame_init();
    lame_set_errorf(lame, &Quiet);
    lame_set_debugf(lame, &Quiet);
    lame_set_msgf(lame, &Quiet);
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    if (options.vbr) {
        lame_set_VBR(lame, vbr_default);
        lame_set_VBR_quality(lame, 4.0f);
    } else {
        lame_set_brate(lame, 64);
    }
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("lame_init_params failed");
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::vector<float> left(frames), right(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] = samples[i * static_cast<std::size_t>(channels)];
        right[i] = samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channels - 1)];
    }
    std::vector<std::uint8_t> mp3(frames * 5 / 4 + 7200 + 16384);
    int size = lame_encode_buffer_ieee_float(lame, left.data(), right.data(), static_cast<int>(frames),
                                             mp3.data(), static_cast<int>(mp3.size()));
    if (size < 0) throw std::runtime_error("lame_encode_buffer_ieee_float failed");
    const int tail = lame_encode_flush(lame, mp3.data() + size, static_cast<int>(mp3.size()) - size);
    if (tail < 0) throw std::runtime_error("lame_encode_flush failed");
    mp3.resize(static_cast<std::size_t>(size + tail));
    // The information frame at the start now gets its real counts.
    std::uint8_t info[2880];
    const std::size_t infoSize = lame_get_lametag_frame(lame, info, sizeof(info));
    if (infoSize > 0 && infoSize <= mp3.size()) std::memcpy(mp3.data(), info, infoSize);
    lame_close(lame);
    if (!options.id3) return mp3;
    std::vector<std::uint8_t> out = Id3Tag();
    out.insert(out.end(), mp3.begin(), mp3.end());
    return out;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    auto tag = [&put](const char* text) {
        put(static_cast<std::uint32_t>(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24), 4);
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto frameBytes = static_cast<std::uint32_t>(channels * 2);
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * frameBytes, 4);
    put(frameBytes, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float s : samples) {
        const float clipped = std::max(-1.0f, std::min(1.0f, s));
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767.0f))), 2);
    }
    return out;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace brio::test
