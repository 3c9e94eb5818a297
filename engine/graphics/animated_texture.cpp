#include "engine/graphics/animated_texture.h"

#include <cmath>

namespace brio::graphics {
namespace {

/// A step counts as reached once the remaining time is at most this.
constexpr float kFrameEpsilon = 0.0001f;

}  // namespace

int CAnimatedTexture::GetFrameIndex(float time) const {
    if (m_Frames.empty()) return -1;
    if (m_Frames.size() == 1) return 0;
    if (m_FrameMap.empty()) return -1;
    if (m_FrameMap.size() == 1) return m_FrameMap.front();

    float t = std::isfinite(time) ? time : 0.0f;
    if (m_Once) {
        if (t >= m_TotalTime) return m_FrameMap.back();
    } else {
        // Without a positive length there is nothing to wrap into: show the first entry.
        if (!(m_TotalTime > 0.0f) || !std::isfinite(m_TotalTime)) return m_FrameMap.front();
        t -= std::floor(t / m_TotalTime) * m_TotalTime;
    }
    for (const std::int32_t index : m_FrameMap) {
        if (index < 0 || static_cast<std::size_t>(index) >= m_Frames.size()) continue;
        t -= m_Frames[index].GetTime();
        if (t <= kFrameEpsilon) return index;
    }
    return -1;
}

const CTexture* CAnimatedTexture::GetTexture(float time) const {
    const int index = GetFrameIndex(time);
    if (index < 0 || static_cast<std::size_t>(index) >= m_Frames.size()) return nullptr;
    return &m_Frames[index];
}

float CAnimatedTexture::GetFrameTime(unsigned int n) const {
    if (n >= m_FrameMap.size()) return 0.0f;
    float sum = 0.0f;
    for (unsigned int i = 0; i < n; ++i) {
        const std::int32_t index = m_FrameMap[i];
        if (index >= 0 && static_cast<std::size_t>(index) < m_Frames.size()) sum += m_Frames[index].GetTime();
    }
    return sum;
}

void CAnimatedTexture::UpdateTotalTime() {
    if (m_Frames.empty()) return;
    m_TotalTime = 0.0f;
    for (const std::int32_t index : m_FrameMap)
        if (index >= 0 && static_cast<std::size_t>(index) < m_Frames.size())
            m_TotalTime += m_Frames[index].GetTime();
}

}  // namespace brio::graphics
