// Drawing side of the renderer: the state stacks, the source resolution with its letterbox, and the
// drawing operations, which all end in the common path TransformAndClip and the batch.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/text_render.h"
#include "engine/graphics/texture.h"
#include "engine/base/geometry.h"

namespace brio::graphics {

using misc::Matrix;
using misc::Poly;
using misc::Rect;
using misc::Vector;
using platform::PrimitiveType;

namespace {

using Polygon = std::vector<Vector<float>>;

/// Twice the signed area; its sign is the winding. For a convex polygon it agrees with the turn at
/// any corner, and unlike the first corner's turn it holds when points repeat or lie on an edge, as
/// they do in the intersections that nested clips produce.
float TwiceSignedArea(const Polygon& p) {
    float sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector<float>& a = p[i];
        const Vector<float>& b = p[(i + 1) % p.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

/// f > 0 on the inside of the edge p0 -> p1 (the interior lies to its right in a y-up frame).
float EdgeFunction(const Vector<float>& p0, const Vector<float>& p1, const Vector<float>& p) {
    return (p1.y - p0.y) * p.x + (p0.x - p1.x) * p.y - p0.x * (p1.y - p0.y) - p0.y * (p0.x - p1.x);
}

constexpr float InsideTolerance = -0.1f;

Polygon ToPolygon(const Poly<4>& poly) {
    Polygon r;
    for (unsigned i = 0; i < 4; ++i) r.push_back(poly.Point(i));
    return r;
}

}  // namespace

void ComputeViewScale(int sw, int sh, unsigned ww, unsigned wh, Vector<float>& scale, Vector<float>& offset) {
    scale = Vector<float>(1.0f, 1.0f);
    offset = Vector<float>(0.0f, 0.0f);
    if ((sw == 0 && sh == 0) || (sw == static_cast<int>(ww) && sh == static_cast<int>(wh))) return;
    if (sw == 0 || sh == 0 || wh == 0) return;  // no aspect to fit
    const float a = static_cast<float>(ww) / static_cast<float>(wh);
    const float s = static_cast<float>(sw) / static_cast<float>(sh);
    if (a - s > 0.001f) {
        const float fitted = std::trunc(static_cast<float>(wh) * s);
        offset.x = (static_cast<float>(ww) - fitted) * 0.5f;
        scale = Vector<float>(fitted / sw, static_cast<float>(wh) / sh);
    } else if (s - a > 0.001f) {
        const float fitted = std::trunc(static_cast<float>(ww) / s);
        offset.y = (static_cast<float>(wh) - fitted) * 0.5f;
        scale = Vector<float>(static_cast<float>(ww) / sw, fitted / sh);
    } else {
        scale = Vector<float>(static_cast<float>(ww) / sw, static_cast<float>(wh) / sh);
    }
}

std::vector<Vector<float>> ClipPolygonByPolygon(const std::vector<Vector<float>>& subject,
                                                const std::vector<Vector<float>>& clip) {
    if (clip.size() < 3) return {};
    Polygon edges = clip;
    if (TwiceSignedArea(clip) > 0) std::reverse(edges.begin(), edges.end());
    Polygon output = subject;
    for (std::size_t e = 0; e < edges.size() && !output.empty(); ++e) {
        const Vector<float>& p0 = edges[e];
        const Vector<float>& p1 = edges[(e + 1) % edges.size()];
        Polygon input;
        input.swap(output);
        Vector<float> prev = input.back();
        float fPrev = EdgeFunction(p0, p1, prev);
        for (const auto& cur : input) {
            const float fCur = EdgeFunction(p0, p1, cur);
            const bool prevIn = fPrev > InsideTolerance, curIn = fCur > InsideTolerance;
            if (prevIn != curIn) {
                const float denom = fPrev - fCur;
                const float t = denom != 0 ? fPrev / denom : 0.0f;
                output.push_back(Vector<float>(prev.x + (cur.x - prev.x) * t, prev.y + (cur.y - prev.y) * t));
            }
            if (curIn) output.push_back(cur);
            prev = cur;
            fPrev = fCur;
        }
    }
    return output;
}

// ---- state block ----

CRenderer::StateBlock::StateBlock(CRenderer* renderer)
    : m_Renderer(renderer),
      m_Matrices(StackSize),
      m_Colors(StackSize),
      m_Clips(StackSize),
      m_Blends(StackSize) {
    Reset();
}

void CRenderer::StateBlock::Reset() {
    m_ClipTop = -1;
    m_MatrixTop = m_ColorTop = m_BlendTop = 0;
    m_Matrices[0] = misc::MatrixIdentity();
    m_Colors[0] = Color(255, 255, 255, 255);
    m_Blends[0] = BlendNormal;
}

bool CRenderer::StateBlock::Push() {
    if (m_MatrixTop + 1 >= StackSize || m_ColorTop + 1 >= StackSize || m_BlendTop + 1 >= StackSize ||
        m_ClipTop + 1 >= StackSize) {
        GetLog().LogString(core::Error, L"PushState: state stack full, state not pushed");
        return false;
    }
    m_Matrices[m_MatrixTop + 1] = m_Matrices[m_MatrixTop];
    ++m_MatrixTop;
    m_Colors[m_ColorTop + 1] = m_Colors[m_ColorTop];
    ++m_ColorTop;
    m_Blends[m_BlendTop + 1] = m_Blends[m_BlendTop];
    ++m_BlendTop;
    if (m_ClipTop >= 0) {
        m_Clips[m_ClipTop + 1] = m_Clips[m_ClipTop];
        ++m_ClipTop;
    }
    return true;
}

bool CRenderer::StateBlock::Pop() {
    if (m_MatrixTop <= 0 || m_ColorTop <= 0 || m_BlendTop <= 0) {
        GetLog().LogString(core::Error, L"PopState: nothing pushed, base state kept");
        return false;
    }
    --m_MatrixTop;
    --m_ColorTop;
    --m_BlendTop;
    if (m_ClipTop >= 0) m_Clips[m_ClipTop--].clear();
    return true;
}

void CRenderer::StateBlock::SetClip(const std::vector<Vector<float>>& poly) {
    if (m_ClipTop < 0) {
        m_ClipTop = 0;
        m_Clips[0] = poly;
        return;
    }
    Polygon& top = m_Clips[m_ClipTop];
    if (top.empty()) return;  // already hides everything
    Polygon result = ClipPolygonByPolygon(poly, top);
    if (result.size() < 3) result.clear();
    top.swap(result);
}

// ---- source resolution and stacks ----

void CRenderer::SetSourceResolution(int width, int height) {
    m_SourceWidth = width;
    m_SourceHeight = height;
    ComputeViewScale(m_SourceWidth, m_SourceHeight, m_Width, m_Height, m_Scale, m_Offset);
}

Rect<float> CRenderer::GetActiveRect() const {
    return Rect<float>(m_Offset.x, m_Offset.y, static_cast<float>(m_Width) - 2 * m_Offset.x,
                       static_cast<float>(m_Height) - 2 * m_Offset.y);
}

void CRenderer::PushState() {
    m_State->Push();
}
void CRenderer::PopState() {
    m_State->Pop();
}

void CRenderer::ApplyMatrix(const Matrix<float>& m) {
    m_State->GetMatrix() = m * m_State->GetMatrix();
}

void CRenderer::SetClipPoly(const Poly<4>& poly) {
    const Matrix<float> window = m_State->GetMatrix() * misc::MatrixScale(m_Scale.x, m_Scale.y) *
                                 misc::MatrixTranslation(m_Offset.x, m_Offset.y);
    Poly<4> mapped = poly;
    mapped.Transform(window);
    m_State->SetClip(ToPolygon(mapped));
}

// ---- common path ----

void CRenderer::TransformAndClip(PrimitiveType type, Vertex* vertices, int count, const Color& color,
                                 platform::ISurface* texture) const {
    const Color c = color * m_State->GetColor();
    if (c.a == 0 || count <= 0) return;
    const std::uint32_t packed = c.ToPacked();
    for (int i = 0; i < count; ++i) vertices[i].diffuse = packed;
    MapAndClip(type, vertices, count, texture);
}

void CRenderer::MapAndClip(PrimitiveType type, Vertex* vertices, int count,
                           platform::ISurface* texture) const {
    if (count <= 0) return;
    const Matrix<float> w = m_State->GetMatrix() * misc::MatrixScale(m_Scale.x, m_Scale.y) *
                            misc::MatrixTranslation(m_Offset.x, m_Offset.y);
    for (int i = 0; i < count; ++i) {
        Vertex& v = vertices[i];
        const float x = v.x, y = v.y;
        v.x = x * w.m[0][0] + y * w.m[1][0] + w.m[2][0] - 0.5f;
        v.y = x * w.m[0][1] + y * w.m[1][1] + w.m[2][1] - 0.5f;
        v.z = 0;
        v.rhw = 1.0f;
        v.specular = 0;
    }

    const Vertex* out = vertices;
    int outCount = count;
    std::array<Vertex, StagingSize> staging;
    if (const Polygon* clip = m_ClippingEnabled ? m_State->GetClip() : nullptr) {
        if (clip->empty()) return;  // an empty clip hides everything, lines included
        if (count > 2) {
            outCount = 0;
            bool overflow = false;
            for (int t = 0; t + 2 < count && !overflow; t += 3) {
                const Vertex& a = vertices[t];
                const Vertex& b = vertices[t + 1];
                const Vertex& d = vertices[t + 2];
                const Polygon piece = ClipPolygonByPolygon(
                    {Vector<float>(a.x, a.y), Vector<float>(b.x, b.y), Vector<float>(d.x, d.y)}, *clip);
                if (piece.size() < 3) continue;
                // Affine texture coordinates over the unclipped triangle.
                const float det = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
                auto make = [&](const Vector<float>& p) {
                    Vertex v = vertices[0];
                    v.x = p.x;
                    v.y = p.y;
                    float l1 = 0, l2 = 0;
                    if (det != 0) {
                        l1 = ((p.x - a.x) * (d.y - a.y) - (d.x - a.x) * (p.y - a.y)) / det;
                        l2 = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
                    }
                    v.u = misc::Clamp(a.u + l1 * (b.u - a.u) + l2 * (d.u - a.u), 0.0f, 1.0f);
                    v.v = misc::Clamp(a.v + l1 * (b.v - a.v) + l2 * (d.v - a.v), 0.0f, 1.0f);
                    return v;
                };
                for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
                    if (outCount + 3 > StagingSize) {
                        GetLog().LogString(core::Error,
                                           L"Clipped draw exceeds the vertex staging, rest dropped");
                        overflow = true;
                        break;
                    }
                    staging[outCount++] = make(piece[0]);
                    staging[outCount++] = make(piece[k]);
                    staging[outCount++] = make(piece[k + 1]);
                }
            }
            out = staging.data();
        }
    }
    if (outCount == 0) return;
    if (m_Capture) {
        m_Capture->emplace_back(out, out + outCount);
        return;
    }
    m_Batch->SetAdditive(m_State->GetBlendMode() == BlendAdditive);
    m_Batch->SetTexture(0, texture);
    m_Batch->Add(type, out, static_cast<std::uint32_t>(outCount));
}

void CRenderer::RenderPreparedTriangles(Vertex* vertices, int count, platform::ISurface* texture) const {
    MapAndClip(PrimitiveType::TriangleList, vertices, count, texture);
}

// ---- drawing operations ----

void CRenderer::RenderLine(const Vector<float>& from, const Vector<float>& to, const Color& color) const {
    Vertex v[2];
    v[0].x = from.x;
    v[0].y = from.y;
    v[1].x = to.x;
    v[1].y = to.y;
    TransformAndClip(PrimitiveType::LineList, v, 2, color, nullptr);
}

void CRenderer::RenderFilledPoly4(const Poly<4>& poly, const Color& color) const {
    Vertex v[6];
    const unsigned order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        v[i].x = poly.Point(order[i]).x;
        v[i].y = poly.Point(order[i]).y;
    }
    TransformAndClip(PrimitiveType::TriangleList, v, 6, color, nullptr);
}

void CRenderer::DrawQuad(platform::ISurface* texture, float x, float y, float w, float h, float u0, float v0,
                         float u1, float v1, const Color& color) const {
    // (top-left, top-right, bottom-left) and (bottom-left, top-right, bottom-right)
    const float px[4] = {x, x + w, x, x + w};
    const float py[4] = {y, y, y + h, y + h};
    const float pu[4] = {u0, u1, u0, u1};
    const float pv[4] = {v0, v0, v1, v1};
    const int order[6] = {0, 1, 2, 2, 1, 3};
    Vertex v[6];
    for (int i = 0; i < 6; ++i) {
        v[i].x = px[order[i]];
        v[i].y = py[order[i]];
        v[i].u = pu[order[i]];
        v[i].v = pv[order[i]];
    }
    TransformAndClip(PrimitiveType::TriangleList, v, 6, color, texture);
}

void CRenderer::RenderTexture(const CTexture* texture, float x, float y, const Color& color) const {
    if (!texture) return;
    for (const auto& part : texture->GetParts()) {
        if (!part.surface) continue;
        platform::ISurface* device = part.surface->GetDeviceSurface();
        if (!device) continue;
        DrawQuad(device, x + part.placementX, y + part.placementY, static_cast<float>(part.w),
                 static_cast<float>(part.h), part.uLeft, part.vTop, part.uRight, part.vBottom, color);
    }
}

void CRenderer::RenderTexture(const CTexture* texture, const Rect<float>& dest, const Rect<int>& source,
                              const Color& color) const {
    if (!texture) return;
    const int sourceW = source.width != 0 ? source.width : texture->GetRect().width;
    const int sourceH = source.height != 0 ? source.height : texture->GetRect().height;
    if (sourceW == 0 || sourceH == 0) return;
    const float sx = dest.width / sourceW, sy = dest.height / sourceH;
    const bool cut = source.width != 0 && source.height != 0;
    for (const auto& part : texture->GetParts()) {
        if (!part.surface) continue;
        platform::ISurface* device = part.surface->GetDeviceSurface();
        if (!device) continue;
        Rect<int> placed(part.placementX, part.placementY, part.w, part.h);
        int surfaceX = part.x, surfaceY = part.y;
        float posX = static_cast<float>(placed.x), posY = static_cast<float>(placed.y);
        if (cut) {
            const Rect<int> piece = placed.GetIntersection(source);
            if (piece.width <= 0 || piece.height <= 0) continue;
            surfaceX += piece.x - placed.x;
            surfaceY += piece.y - placed.y;
            posX = static_cast<float>(piece.x - source.x);
            posY = static_cast<float>(piece.y - source.y);
            placed = piece;
        }
        const float sw = static_cast<float>(part.surface->GetWidth());
        const float sh = static_cast<float>(part.surface->GetHeight());
        if (sw <= 0 || sh <= 0) continue;
        DrawQuad(device, dest.x + posX * sx, dest.y + posY * sy, placed.width * sx, placed.height * sy,
                 surfaceX / sw, surfaceY / sh, (surfaceX + placed.width) / sw,
                 (surfaceY + placed.height) / sh, color);
    }
}

void CRenderer::RenderTextureBox(const CTexture* texture, const Rect<float>& dest, const Rect<int>& source,
                                 const Color& color) const {
    if (!texture) return;
    const int a = source.width != 0 ? source.width : texture->GetRect().width;
    const int b = source.height != 0 ? source.height : texture->GetRect().height;
    if (a > dest.width || b > dest.height || (a == dest.width && b == dest.height)) {
        RenderTexture(texture, dest, source, color);
        return;
    }
    const int g = a / 3, f = b / 3;
    const int mw = a - 2 * g, mh = b - 2 * f;
    if (mw <= 0 || mh <= 0) {
        RenderTexture(texture, dest, source, color);  // too small to cut into thirds
        return;
    }
    const float spanX = dest.width - 2 * g, spanY = dest.height - 2 * f;
    const int nx = static_cast<int>(spanX / mw);
    const float rx = spanX - nx * mw;
    const int ny = static_cast<int>(spanY / mh);
    const float ry = spanY - ny * mh;
    const int partialW = rx >= 1 ? static_cast<int>(rx) : 0;
    const int partialH = ry >= 1 ? static_cast<int>(ry) : 0;

    auto piece = [&](float x, float y, int srcX, int srcY, int w, int h) {
        RenderTexture(texture, Rect<float>(x, y, static_cast<float>(w), static_cast<float>(h)),
                      Rect<int>(srcX, srcY, w, h), color);
    };
    // One band: left piece, nx middle tiles, the partial tile, right piece.
    auto band = [&](float y, int srcY, int h) {
        float x = dest.x;
        piece(x, y, source.x, srcY, g, h);
        x += g;
        for (int i = 0; i < nx; ++i, x += mw) piece(x, y, source.x + g, srcY, mw, h);
        if (partialW > 0) piece(x, y, source.x + g, srcY, partialW, h);
        x += rx;
        piece(x, y, source.x + g + mw, srcY, g, h);
    };
    float y = dest.y;
    band(y, source.y, f);
    y += f;
    for (int j = 0; j < ny; ++j, y += mh) band(y, source.y + f, mh);
    if (partialH > 0) band(y, source.y + f, partialH);
    y += ry;
    band(y, source.y + f + mh, f);
}

void CRenderer::RenderTexture(const CTexture* texture, const Poly<4>& poly, const Color& color) const {
    if (!texture || texture->GetParts().size() != 1) return;
    const CTexture::Part& part = texture->GetParts()[0];
    if (!part.surface) return;
    platform::ISurface* device = part.surface->GetDeviceSurface();
    if (!device) return;
    const Vector<float> centre = misc::GetPosInPoly4(poly, Vector<float>(0.5f, 0.5f));
    const float cu = (part.uLeft + part.uRight) / 2, cv = (part.vTop + part.vBottom) / 2;
    const float cornerU[4] = {part.uLeft, part.uRight, part.uRight, part.uLeft};
    const float cornerV[4] = {part.vTop, part.vTop, part.vBottom, part.vBottom};
    const unsigned fan[4][2] = {{0, 3}, {1, 0}, {2, 1}, {3, 2}};
    Vertex v[12];
    for (int t = 0; t < 4; ++t) {
        Vertex& c = v[t * 3];
        c.x = centre.x;
        c.y = centre.y;
        c.u = cu;
        c.v = cv;
        for (int k = 0; k < 2; ++k) {
            Vertex& p = v[t * 3 + 1 + k];
            const unsigned i = fan[t][k];
            p.x = poly.Point(i).x;
            p.y = poly.Point(i).y;
            p.u = cornerU[i];
            p.v = cornerV[i];
        }
    }
    TransformAndClip(PrimitiveType::TriangleList, v, 12, color, device);
}

void RenderRect(CRenderer* renderer, const Rect<float>& r, const Color& color) {
    if (!renderer) return;
    renderer->RenderLine(Vector<float>(r.x, r.y), Vector<float>(r.x, r.y + r.height), color);
    renderer->RenderLine(Vector<float>(r.x + r.width, r.y), Vector<float>(r.x, r.y), color);
    renderer->RenderLine(Vector<float>(r.x + r.width, r.y + r.height), Vector<float>(r.x + r.width, r.y),
                         color);
    renderer->RenderLine(Vector<float>(r.x, r.y + r.height), Vector<float>(r.x + r.width, r.y + r.height),
                         color);
}

// ---- text ----

void CRenderer::RenderString(const CFont* font, const std::wstring& text, float x, float y, int hAlign,
                             int vAlign, float, const Color& textColor, const Color& background) const {
    if (!font || text.empty()) return;
    constexpr float BoxSize = 1000.0f;
    int flags = 0;
    float left = x, top = y;
    if (hAlign == 0) {
        left = x - BoxSize / 2;
        flags |= TextAlignCenter;
    } else if (hAlign == 1) {
        left = x - BoxSize;
        flags |= TextAlignRight;
    } else {
        flags |= TextAlignLeft;
    }
    if (vAlign == 0) {
        top = y - BoxSize / 2;
        flags |= TextAlignMiddle;
    } else if (vAlign == 1) {
        top = y - BoxSize;
        flags |= TextAlignBottom;
    } else {
        flags |= TextAlignTop;
    }
    const Rect<int> box(misc::TruncateToInt(left), misc::TruncateToInt(top), static_cast<int>(BoxSize),
                        static_cast<int>(BoxSize));
    const Color none(0, 0, 0, 0);
    // The text walk queues through this renderer's drawing operations, which change no state.
    m_TextRender->RenderText(const_cast<CRenderer*>(this), m_State.get(), font, text.c_str(), &box, flags, 0,
                             &textColor, &background, &none, &none, -1, -1);
}

bool CRenderer::RenderString(const CFont* font, const std::wstring& text, const Rect<int>* rect, int flags,
                             int length, const Color* textColor, const Color* lineBackground,
                             const Color* selectedTextColor, const Color* selectionBackground,
                             int selectionStart, int selectionEnd) {
    if (length < 0 || static_cast<std::size_t>(length) > text.size()) length = 0;
    return m_TextRender->RenderText(this, m_State.get(), font, text.c_str(), rect, flags, length, textColor,
                                    lineBackground, selectedTextColor, selectionBackground, selectionStart,
                                    selectionEnd);
}

}  // namespace brio::graphics
