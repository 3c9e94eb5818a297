// A texture resource: its frames (each a CTexture with the time it shows), the sequence in which the
// frames play, the sum of their times and the once flag. The resource manager builds and owns these;
// images (CImage) pick the frame for their own timer's time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/texture.h"

namespace brio::graphics {

class CAnimatedTexture {
public:
    /// No frames, an empty frame map, total time 0, not once, size 0 x 0.
    CAnimatedTexture() = default;

    /// Index into the frames for a time (milliseconds), -1 for none.
    int GetFrameIndex(float time) const;
    /// The frame for a time, null when there is none.
    const CTexture* GetTexture(float time) const;
    /// Time at which step n of the frame map starts; 0 when n is not below the number of entries.
    float GetFrameTime(unsigned int n) const;
    /// At least two frames and at least two frame-map entries.
    bool IsAnimated() const { return m_Frames.size() >= 2 && m_FrameMap.size() >= 2; }
    /// totalTime := the sum of the times of the frames the frame map names; nothing without frames.
    void UpdateTotalTime();

    const std::vector<std::int32_t>& GetFrameMap() const { return m_FrameMap; }
    void SetFrameMap(std::vector<std::int32_t> frameMap) { m_FrameMap = std::move(frameMap); }
    const std::vector<CTexture>& GetFrames() const { return m_Frames; }
    void SetFrames(std::vector<CTexture> frames) { m_Frames = std::move(frames); }
    float GetTotalTime() const { return m_TotalTime; }
    void SetTotalTime(float time) { m_TotalTime = time; }
    bool IsOnce() const { return m_Once; }
    void SetOnce(bool once) { m_Once = once; }
    /// Frame size.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height) {
        m_Width = width;
        m_Height = height;
    }

private:
    std::vector<std::int32_t> m_FrameMap;
    std::vector<CTexture> m_Frames;
    float m_TotalTime = 0.0f;
    bool m_Once = false;
    int m_Width = 0;
    int m_Height = 0;
};

}  // namespace brio::graphics
