// A drawable texture: one image made of rectangles (parts) of one or more surfaces. Each part holds
// one use of its surface. One frame of an animated texture.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/rect.h"

namespace brio::graphics {

class CSurface;

class CTexture {
public:
    struct Part {
        Part() = default;
        /// A part of rectangle (x, y, w, h) of the surface, placed at (placementX, placementY).
        Part(CSurface* surface, int x, int y, int w, int h, int placementX = 0, int placementY = 0);
        Part(const Part& other);
        Part& operator=(const Part& other);
        ~Part();

        /// Moves the part's use from its surface to the new one.
        void SetSurface(CSurface* surface);
        /// u and v from the rectangle and the surface's size.
        void ComputeTextureCoords();

        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int placementX = 0;
        int placementY = 0;
        float uLeft = 0;
        float vTop = 0;
        float uRight = 0;
        float vBottom = 0;
        CSurface* surface = nullptr;
    };

    CTexture() = default;
    /// One part covering the whole surface.
    explicit CTexture(CSurface* surface);
    explicit CTexture(const std::vector<Part>& parts);
    virtual ~CTexture() = default;

    const misc::Rect<int>& GetRect() const { return m_Rect; }
    /// A frame cell may be larger than its parts reach (transparent borders of a sheet).
    void SetRect(const misc::Rect<int>& rect) { m_Rect = rect; }
    const std::vector<Part>& GetParts() const { return m_Parts; }
    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }

    // The pixel buffers belong to the surfaces, so a constant texture fills and frees them.
    /// Gives every surface without one a zeroed pixel buffer.
    void CreateBuffer() const;
    void DropBuffer() const;
    /// Reads each surface's pixels into its buffer.
    void LoadBuffer() const;
    /// Writes each surface's buffer back to it.
    void CommitBits();
    /// The pixel at a texture position; 0 when no part holds it or its surface has no pixel buffer.
    std::uint32_t Pixel(int x, int y) const;

private:
    std::vector<Part> m_Parts;
    misc::Rect<int> m_Rect;
    float m_Time = 0;
};

}  // namespace brio::graphics
