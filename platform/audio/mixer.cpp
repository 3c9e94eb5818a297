#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brio::platform::audio {

CMixer::CMixer(int outputRate) : m_OutputRate(outputRate > 0 ? outputRate : 44100) {}

AudioHandle CMixer::AddChannel(std::shared_ptr<const Sample> sample) {
    if (!sample || sample->GetFrameCount() == 0 || sample->rate <= 0) return 0;
    std::lock_guard<std::mutex> lock(m_Mutex);
    AudioHandle handle = m_NextHandle++;
    if (handle == 0) handle = m_NextHandle++;
    Channel channel;
    channel.frequency = sample->rate;
    channel.sample = std::move(sample);
    m_Channels.emplace(handle, std::move(channel));
    return handle;
}

void CMixer::RemoveChannel(AudioHandle channel) {
    std::shared_ptr<const Sample> last;  // freed outside the lock
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Channels.find(channel);
    if (found == m_Channels.end()) return;
    last = std::move(found->second.sample);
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
    return c ? c->sample->rate : 0;
}

double CMixer::GetLength(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? static_cast<double>(c->sample->GetFrameCount()) / c->sample->rate : 0.0;
}

double CMixer::GetPosition(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? c->position / c->sample->rate : 0.0;
}

int CMixer::GetFrequency(AudioHandle channel) const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Channel* c = Find(channel);
    return c ? c->frequency : 0;
}

void CMixer::SetAttributes(AudioHandle channel, int frequency, int volume, int pan) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* c = Find(channel);
    if (!c) return;
    c->frequency = frequency > 0 ? frequency : c->sample->rate;
    c->volume = std::clamp(volume, 0, MaxChannelVolume);
    c->pan = std::clamp(pan, -MaxChannelPan, MaxChannelPan);
}

bool CMixer::Play(AudioHandle channel, bool restart) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Channel* c = Find(channel);
    if (!c) return false;
    if (restart) c->position = 0.0;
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
        const std::vector<float>& data = c.sample->frames;
        const std::size_t count = c.sample->GetFrameCount();
        const double step = static_cast<double>(c.frequency) / m_OutputRate;
        const float gain = static_cast<float>(c.volume) / MaxChannelVolume;
        const float left = gain * (c.pan > 0 ? 1.0f - static_cast<float>(c.pan) / MaxChannelPan : 1.0f);
        const float right = gain * (c.pan < 0 ? 1.0f + static_cast<float>(c.pan) / MaxChannelPan : 1.0f);
        for (std::size_t i = 0; i < frameCount; ++i) {
            const auto index = static_cast<std::size_t>(c.position);
            if (index >= count) {
                c.position = static_cast<double>(count);
                c.state = ChannelStopped;
                break;
            }
            const std::size_t next = std::min(index + 1, count - 1);
            const auto frac = static_cast<float>(c.position - static_cast<double>(index));
            const float l = data[index * 2] + (data[next * 2] - data[index * 2]) * frac;
            const float r = data[index * 2 + 1] + (data[next * 2 + 1] - data[index * 2 + 1]) * frac;
            out[i * 2] += l * left;
            out[i * 2 + 1] += r * right;
            c.position += step;
        }
        if (c.position >= static_cast<double>(count)) c.state = ChannelStopped;
    }
    for (std::size_t i = 0; i < frameCount * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace brio::platform::audio
