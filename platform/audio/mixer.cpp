#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_stream.h"

namespace brio::platform::audio {

namespace {

/// Frames a stream channel reads from its ring at a time.
constexpr std::size_t kCursorFrames = 512;

}  // namespace

CMixer::CMixer(int outputRate) : m_OutputRate(outputRate > 0 ? outputRate : 44100) {}

AudioHandle CMixer::Insert(Channel channel) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    AudioHandle handle = m_NextHandle++;
    if (handle == 0) handle = m_NextHandle++;
    m_Channels.emplace(handle, std::move(channel));
    return handle;
}

AudioHandle CMixer::AddChannel(std::shared_ptr<const Sample> sample) {
    if (!sample || sample->GetFrameCount() == 0 || sample->rate <= 0) return 0;
    Channel channel;
    channel.rate = sample->rate;
    channel.length = static_cast<double>(sample->GetFrameCount()) / sample->rate;
    channel.sample = std::move(sample);
    return Insert(std::move(channel));
}

AudioHandle CMixer::AddStreamChannel(std::shared_ptr<CAudioStream> stream) {
    if (!stream || stream->GetSampleRate() <= 0) return 0;
    Channel channel;
    channel.rate = stream->GetSampleRate();
    channel.length = static_cast<double>(stream->GetFrameCount()) / channel.rate;
    channel.cursor.buffer.resize(kCursorFrames * 2);
    channel.stream = std::move(stream);
    return Insert(std::move(channel));
}

void CMixer::RemoveChannel(AudioHandle channel) {
    Channel last;  // freed outside the lock
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Channels.find(channel);
    if (found == m_Channels.end()) return;
    last = std::move(found->second);
    m_Channels.erase(found);
}

CMixer::Channel* CMixer::Find(AudioHandle channel) {
    auto found = m_Channels.find(channel);
    return found == m_Channels.end() ? nullptr : &found->second;
}

const CMixer::Channel* CMixer::Find(AudioHandle channel) const {
    auto found = m_Channels.find(channel);
    return found == m_Channels.end() ? nullptr : &found->second;
}

int CMixer::GetSampleRate(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? c->rate : 0;
}

double CMixer::GetLength(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? c->length : 0.0;
}

double CMixer::GetPosition(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    if (!c) return 0.0;
    if (!c->stream) return c->position / c->rate;
    const double frames = static_cast<double>(c->cursor.index) + std::min(c->cursor.phase, 1.0);
    return std::max(frames, 0.0) / c->rate;
}

int CMixer::GetFrequency(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? c->frequency : 0;
}

std::size_t CMixer::GetDecodedBytes(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c && c->sample ? c->sample->frames.size() * sizeof(float) : 0;
}

void CMixer::SetAttributes(AudioHandle channel, int frequency, int volume, int pan) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* c = Find(channel);
    if (!c) return;
    c->frequency = frequency > 0 ? frequency : c->rate;
    c->volume = std::clamp(volume, 0, MaxChannelVolume);
    c->pan = std::clamp(pan, -MaxChannelPan, MaxChannelPan);
}

bool CMixer::Play(AudioHandle channel, bool restart) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* c = Find(channel);
    if (!c) return false;
    if (restart) {
        c->position = 0.0;
        if (c->stream) {
            // Nothing read since the last restart: the ring already starts at frame 0.
            if (c->cursor.taken > 0) c->stream->RequestRestart();
            std::vector<float> buffer = std::move(c->cursor.buffer);
            c->cursor = StreamCursor();
            c->cursor.buffer = std::move(buffer);
        }
    }
    if (c->frequency <= 0) c->frequency = c->rate;
    c->state = ChannelPlaying;
    return true;
}

bool CMixer::Pause(AudioHandle channel) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* c = Find(channel);
    if (!c || c->state != ChannelPlaying) return false;
    c->state = ChannelPaused;
    return true;
}

bool CMixer::Stop(AudioHandle channel) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* c = Find(channel);
    if (!c) return false;
    c->state = ChannelStopped;
    return true;
}

int CMixer::IsActive(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? c->state : ChannelStopped;
}

void CMixer::Mix(float* out, std::size_t frameCount) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (auto& entry : m_Channels) {
        Channel& c = entry.second;
        if (c.state != ChannelPlaying) continue;
        const float gain = static_cast<float>(c.volume) / MaxChannelVolume;
        const float left = gain * (c.pan > 0 ? 1.0f - static_cast<float>(c.pan) / MaxChannelPan : 1.0f);
        const float right = gain * (c.pan < 0 ? 1.0f + static_cast<float>(c.pan) / MaxChannelPan : 1.0f);
        if (c.stream)
            MixStream(c, out, frameCount, left, right);
        else
            MixSample(c, out, frameCount, left, right);
    }
    for (std::size_t i = 0; i < frameCount * 2; ++i)
        out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;
}

void CMixer::MixSample(Channel& c, float* out, std::size_t frameCount, float left, float right) {
    const std::vector<float>& data = c.sample->frames;
    const std::size_t count = c.sample->GetFrameCount();
    const double step = static_cast<double>(c.frequency) / m_OutputRate;
    for (std::size_t i = 0; i < frameCount; ++i) {
        const auto index = static_cast<std::size_t>(c.position);
        if (index >= count) break;
        const std::size_t next = std::min(index + 1, count - 1);
        const auto frac = static_cast<float>(c.position - static_cast<double>(index));
        const float l = data[index * 2] + (data[next * 2] - data[index * 2]) * frac;
        const float r = data[index * 2 + 1] + (data[next * 2 + 1] - data[index * 2 + 1]) * frac;
        out[i * 2] += l * left;
        out[i * 2 + 1] += r * right;
        c.position += step;
    }
    if (c.position >= static_cast<double>(count)) {
        c.position = static_cast<double>(count);
        c.state = ChannelStopped;
    }
}

CMixer::Step CMixer::Advance(Channel& c) {
    StreamCursor& s = c.cursor;
    if (s.tail) return Step::End;  // b was the last frame, and it has been played
    bool ended = false;
    if (s.next == s.count) {
        s.count = c.stream->Read(s.buffer.data(), kCursorFrames, ended);
        s.next = 0;
        s.taken += s.count;
        if (s.count == 0 && !ended) return Step::Dry;
    }
    s.a[0] = s.b[0];
    s.a[1] = s.b[1];
    ++s.index;
    if (s.next == s.count) {  // the stream is over: hold the last frame for one more step
        s.tail = true;
        return Step::Moved;
    }
    s.b[0] = s.buffer[s.next * 2];
    s.b[1] = s.buffer[s.next * 2 + 1];
    ++s.next;
    return Step::Moved;
}

void CMixer::MixStream(Channel& c, float* out, std::size_t frameCount, float left, float right) {
    StreamCursor& s = c.cursor;
    const double step = static_cast<double>(c.frequency) / m_OutputRate;
    for (std::size_t i = 0; i < frameCount; ++i) {
        while (s.phase >= 1.0) {
            const Step result = Advance(c);
            if (result == Step::Dry) return;  // silence until the producer catches up
            if (result == Step::End) {
                ++s.index;
                s.phase = 0.0;
                c.state = ChannelStopped;
                return;
            }
            s.phase -= 1.0;
        }
        const auto frac = static_cast<float>(s.phase);
        out[i * 2] += (s.a[0] + (s.b[0] - s.a[0]) * frac) * left;
        out[i * 2 + 1] += (s.a[1] + (s.b[1] - s.a[1]) * frac) * right;
        s.phase += step;
    }
}

}  // namespace brio::platform::audio
