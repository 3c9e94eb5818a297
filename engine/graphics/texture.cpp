#include "engine/graphics/texture.h"

#include <algorithm>

#include "engine/graphics/surface.h"

namespace brio::graphics {
namespace {

void Acquire(CSurface* s) {
    if (s && !IsSurfacesDetached()) s->AddUse();
}
void Release(CSurface* s) {
    if (s && !IsSurfacesDetached()) s->ReleaseUse();
}

/// Runs f once for each distinct surface of the parts, in order of first use.
template <typename F>
void ForEachSurface(const std::vector<CTexture::Part>& parts, F f) {
    std::vector<CSurface*> seen;
    for (const auto& p : parts) {
        if (!p.surface || std::find(seen.begin(), seen.end(), p.surface) != seen.end()) continue;
        seen.push_back(p.surface);
        f(*p.surface);
    }
}

}  // namespace

CTexture::Part::Part(CSurface* s, int x, int y, int w, int h, int placementX, int placementY)
    : x(x), y(y), w(w), h(h), placementX(placementX), placementY(placementY), surface(s) {
    Acquire(surface);
    ComputeTextureCoords();
}

CTexture::Part::Part(const Part& o)
    : x(o.x),
      y(o.y),
      w(o.w),
      h(o.h),
      placementX(o.placementX),
      placementY(o.placementY),
      uLeft(o.uLeft),
      vTop(o.vTop),
      uRight(o.uRight),
      vBottom(o.vBottom),
      surface(o.surface) {
    Acquire(surface);
}

CTexture::Part& CTexture::Part::operator=(const Part& o) {
    if (this == &o) return *this;
    SetSurface(o.surface);
    x = o.x;
    y = o.y;
    w = o.w;
    h = o.h;
    placementX = o.placementX;
    placementY = o.placementY;
    uLeft = o.uLeft;
    vTop = o.vTop;
    uRight = o.uRight;
    vBottom = o.vBottom;
    return *this;
}

CTexture::Part::~Part() {
    Release(surface);
}

void CTexture::Part::SetSurface(CSurface* s) {
    if (s == surface) return;
    Acquire(s);
    Release(surface);
    surface = s;
}

void CTexture::Part::ComputeTextureCoords() {
    if (!surface || surface->GetWidth() <= 0 || surface->GetHeight() <= 0) return;
    const float sw = static_cast<float>(surface->GetWidth()), sh = static_cast<float>(surface->GetHeight());
    uLeft = x / sw;
    vTop = y / sh;
    uRight = (x + w) / sw;
    vBottom = (y + h) / sh;
}

CTexture::CTexture(CSurface* surface) {
    if (!surface) return;
    m_Parts.emplace_back(surface, 0, 0, surface->GetWidth(), surface->GetHeight());
    m_Rect = misc::Rect<int>(0, 0, surface->GetWidth(), surface->GetHeight());
}

CTexture::CTexture(const std::vector<Part>& parts) : m_Parts(parts) {
    int right = 0, bottom = 0;
    for (auto& p : m_Parts) {
        p.ComputeTextureCoords();
        right = std::max(right, p.placementX + p.w);
        bottom = std::max(bottom, p.placementY + p.h);
    }
    m_Rect = misc::Rect<int>(0, 0, right, bottom);
}

void CTexture::CreateBuffer() const {
    ForEachSurface(m_Parts, [](CSurface& s) {
        if (!s.GetPixels()) s.CreateBuffer();
    });
}

void CTexture::DropBuffer() const {
    ForEachSurface(m_Parts, [](CSurface& s) { s.DropBuffer(); });
}

void CTexture::LoadBuffer() const {
    ForEachSurface(m_Parts, [](CSurface& s) { s.LoadBuffer(); });
}

void CTexture::CommitBits() {
    ForEachSurface(m_Parts, [](CSurface& s) { s.CommitBits(); });
}

std::uint32_t CTexture::Pixel(int px, int py) const {
    for (const auto& p : m_Parts) {
        if (px < p.placementX || px >= p.placementX + p.w || py < p.placementY || py >= p.placementY + p.h)
            continue;
        if (!p.surface || !p.surface->GetPixels()) return 0;
        const int sx = px - p.placementX + p.x, sy = py - p.placementY + p.y;
        if (sx < 0 || sy < 0 || sx >= p.surface->GetWidth() || sy >= p.surface->GetHeight()) return 0;
        return p.surface->GetPixels()[static_cast<std::size_t>(sy) * p.surface->GetWidth() + sx];
    }
    return 0;
}

}  // namespace brio::graphics
