#include "engine/graphics/text_render.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>

#include "engine/base/geometry.h"
#include "engine/core/log.h"
#include "engine/graphics/surface.h"

namespace brio::graphics {

using misc::Rect;
using misc::Vector;

namespace {

/// The wrapping flags other than TextWordWrap.
constexpr int TextOtherWrapMask = TextWrapSingle | TextWrapOther;

bool IsNone(const Color* color) {
    return !color || color->ToPacked() == 0;
}

bool IsSelected(const CTextRender::TextParams& params, int index) {
    return params.selectionStart <= index && index <= params.selectionEnd;
}

/// Characters before the terminating zero, at most limit.
int BoundedLength(const wchar_t* text, int limit) {
    int n = 0;
    while (n < limit && text[n] != 0) ++n;
    return n;
}

/// At most one bit of the mask set.
bool IsSingleBit(int bits) {
    return (bits & (bits - 1)) == 0;
}

/// A layout sum brought into the int range.
int Saturate(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// A rectangle edge plus an offset, as a float (the sum may leave the int range).
float Offset(int base, long long offset) {
    return static_cast<float>(static_cast<long long>(base) + offset);
}

const Color& TextColorOf(const CTextRender::TextParams& params) {
    static const Color white(255, 255, 255, 255);
    return params.textColor ? *params.textColor : white;
}

}  // namespace

// ---- walk modules ----

bool CTextRender::WalkModule::OnStart(const TextParams&) {
    return true;
}
bool CTextRender::WalkModule::OnLineBegin(const TextParams&, int, int) {
    return true;
}
bool CTextRender::WalkModule::OnLinePlaced(const TextParams&, int, int, int, int) {
    return true;
}
bool CTextRender::WalkModule::OnChar(const TextParams&, const CharInfo&) {
    return true;
}
bool CTextRender::WalkModule::OnFinish(const TextParams&) {
    return true;
}

/// Glyph quads grouped by device surface (sixteen at most), drawn at the end; line backgrounds.
class CTextRender::WalkModuleNormalRender : public WalkModule {
public:
    static constexpr int SlotCount = 16;
    static constexpr int VerticesPerChar = 6;

    void SetTarget(CRenderer* renderer, CRenderer::StateBlock* state) {
        m_Renderer = renderer;
        m_State = state;
    }

    bool OnStart(const TextParams& params) override {
        for (Slot& slot : m_Slots) {
            slot.device = nullptr;
            slot.vertices.clear();
        }
        m_Used = 0;
        const Color& top = m_State->GetColor();
        const Color& fontColor = params.font->GetColor();
        m_Normal = TextColorOf(params) * top * fontColor;
        m_Selected =
            (params.selectedTextColor ? *params.selectedTextColor : TextColorOf(params)) * top * fontColor;
        return true;
    }

    bool OnLinePlaced(const TextParams& params, int, int y, int x, int width) override {
        if (IsNone(params.lineBackground)) return true;
        const Rect<float> box(Offset(params.rect->x, x), Offset(params.rect->y, y), static_cast<float>(width),
                              params.lineHeight);
        m_Renderer->RenderFilledPoly4(misc::Poly4FromRect(box), *params.lineBackground);
        return true;
    }

    bool OnChar(const TextParams& params, const CharInfo& info) override {
        const CFont::Glyph& glyph = *info.glyph;
        const Color& color = IsSelected(params, info.index) ? m_Selected : m_Normal;
        if (color.a == 0 || !glyph.surface) return true;
        platform::ISurface* device = glyph.surface->GetDeviceSurface();
        if (!device) return true;
        Slot* slot = FindSlot(device, params.length);
        if (!slot) return true;

        const float x0 =
            Offset(params.rect->x, static_cast<long long>(info.x) - params.font->GetPaddingLeft());
        const float y0 = Offset(params.rect->y, info.y);
        const float x1 = x0 + glyph.sourceWidth, y1 = y0 + params.lineHeight;
        const std::uint32_t packed = color.ToPacked();
        auto add = [&](float x, float y, float u, float v) {
            Vertex vertex;
            vertex.x = x;
            vertex.y = y;
            vertex.diffuse = packed;
            vertex.u = u;
            vertex.v = v;
            slot->vertices.push_back(vertex);
        };
        add(x0, y0, glyph.uLeft, glyph.vTop);
        add(x1, y0, glyph.uRight, glyph.vTop);
        add(x0, y1, glyph.uLeft, glyph.vBottom);
        add(x0, y1, glyph.uLeft, glyph.vBottom);
        add(x1, y0, glyph.uRight, glyph.vTop);
        add(x1, y1, glyph.uRight, glyph.vBottom);
        return true;
    }

    bool OnFinish(const TextParams&) override {
        for (int s = 0; s < m_Used; ++s) {
            Slot& slot = m_Slots[s];
            for (std::size_t i = 0; i + VerticesPerChar <= slot.vertices.size(); i += VerticesPerChar) {
                Vertex quad[VerticesPerChar];
                std::copy_n(slot.vertices.begin() + static_cast<std::ptrdiff_t>(i), VerticesPerChar, quad);
                m_Renderer->RenderPreparedTriangles(quad, VerticesPerChar, slot.device);
            }
        }
        return true;
    }

private:
    struct Slot {
        platform::ISurface* device = nullptr;
        std::vector<Vertex> vertices;
    };

    Slot* FindSlot(platform::ISurface* device, int length) {
        for (int s = 0; s < m_Used; ++s)
            if (m_Slots[s].device == device) return &m_Slots[s];
        if (m_Used == SlotCount) return nullptr;
        Slot& slot = m_Slots[m_Used++];
        slot.device = device;
        slot.vertices.reserve(static_cast<std::size_t>(length) * VerticesPerChar);
        return &slot;
    }

    CRenderer* m_Renderer = nullptr;
    CRenderer::StateBlock* m_State = nullptr;
    Slot m_Slots[SlotCount];
    int m_Used = 0;
    Color m_Normal;
    Color m_Selected;
};

/// One highlight rectangle per run of selected characters on a line.
class CTextRender::WalkModuleSelectionRender : public WalkModule {
public:
    void SetTarget(CRenderer* renderer) { m_Renderer = renderer; }

    bool OnStart(const TextParams&) override {
        m_Pending = false;
        return true;
    }
    bool OnLinePlaced(const TextParams& params, int, int, int, int) override {
        Flush(params);
        return true;
    }
    bool OnChar(const TextParams& params, const CharInfo& info) override {
        if (!IsSelected(params, info.index)) {
            Flush(params);
            return true;
        }
        const float left = Offset(params.rect->x, info.x);
        if (m_Pending) {
            m_Box.width = left + static_cast<float>(info.glyph->advance) - m_Box.x;
        } else {
            m_Box = Rect<float>(left, Offset(params.rect->y, info.y), static_cast<float>(info.glyph->advance),
                                params.lineHeight);
            m_Pending = true;
        }
        return true;
    }
    bool OnFinish(const TextParams& params) override {
        Flush(params);
        return true;
    }

private:
    void Flush(const TextParams& params) {
        if (!m_Pending) return;
        m_Pending = false;
        m_Renderer->RenderFilledPoly4(misc::Poly4FromRect(m_Box), *params.selectionBackground);
    }

    CRenderer* m_Renderer = nullptr;
    bool m_Pending = false;
    Rect<float> m_Box;
};

class CTextRender::WalkModuleUnderlineRender : public WalkModule {
public:
    void SetTarget(CRenderer* renderer) { m_Renderer = renderer; }

    bool OnLinePlaced(const TextParams& params, int, int y, int x, int width) override {
        const float left = Offset(params.rect->x, x);
        const float line =
            Offset(params.rect->y, static_cast<long long>(y) + params.font->GetUnderlineOffset());
        m_Renderer->RenderLine(Vector<float>(left, line),
                               Vector<float>(left + static_cast<float>(width), line), TextColorOf(params));
        return true;
    }

private:
    CRenderer* m_Renderer = nullptr;
};

class CTextRender::WalkModuleCharPosCalculator : public WalkModule {
public:
    void SetQuery(int index, Rect<int>* result) {
        m_Index = index;
        m_Result = result;
    }
    bool OnChar(const TextParams& params, const CharInfo& info) override {
        *m_Result = Rect<int>(Saturate(static_cast<long long>(params.rect->x) + info.x),
                              Saturate(static_cast<long long>(params.rect->y) + info.y), info.glyph->advance,
                              params.font->GetPixelHeight());
        return info.index < m_Index;
    }

private:
    int m_Index = 0;
    Rect<int>* m_Result = nullptr;
};

class CTextRender::WalkModuleHitTester : public WalkModule {
public:
    static constexpr int NoDistance = 1000000;

    void SetQuery(const Vector<int>& point, bool exact, int* index, bool* leftHalf, bool* upperHalf) {
        m_Point = point;
        m_Exact = exact;
        m_Index = index;
        m_LeftHalf = leftHalf;
        m_UpperHalf = upperHalf;
        m_Best = NoDistance;
    }
    bool OnChar(const TextParams& params, const CharInfo& info) override {
        const long long px = m_Point.x, py = m_Point.y;
        const long long cx = info.x, cy = info.y, w = info.glyph->advance, half = w / 2;
        const float fy = static_cast<float>(py), top = static_cast<float>(cy);
        const bool onLine = top <= fy && fy <= top + params.lineHeight;
        const bool hit = onLine && cx <= px && px <= cx + w;
        if (hit || (!m_Exact && onLine)) {
            const long long distance = hit ? 0 : std::llabs(px - half - cx);
            if (hit || distance < m_Best) {
                *m_Index = info.index;
                *m_LeftHalf = px < cx + half;
                *m_UpperHalf = fy < top + params.lineHeight / 2;
                m_Best = distance;
            }
        }
        return !hit;
    }

private:
    Vector<int> m_Point;
    bool m_Exact = true;
    int* m_Index = nullptr;
    bool* m_LeftHalf = nullptr;
    bool* m_UpperHalf = nullptr;
    long long m_Best = NoDistance;
};

class CTextRender::WalkModuleTextSizeCalculator : public WalkModule {
public:
    void SetResult(Vector<int>* size) { m_Size = size; }
    bool OnLinePlaced(const TextParams& params, int, int y, int, int width) override {
        m_Size->x = std::max(m_Size->x, width);
        m_Size->y =
            std::max(m_Size->y, static_cast<int>(std::trunc(static_cast<float>(y) + params.lineHeight)));
        return true;
    }

private:
    Vector<int>* m_Size = nullptr;
};

// ---- layout ----

CTextRender::CTextRender()
    : m_NormalRender(std::make_unique<WalkModuleNormalRender>()),
      m_SelectionRender(std::make_unique<WalkModuleSelectionRender>()),
      m_UnderlineRender(std::make_unique<WalkModuleUnderlineRender>()),
      m_CharPosCalculator(std::make_unique<WalkModuleCharPosCalculator>()),
      m_HitTester(std::make_unique<WalkModuleHitTester>()),
      m_TextSizeCalculator(std::make_unique<WalkModuleTextSizeCalculator>()) {
    m_Active.reserve(3);
}

CTextRender::~CTextRender() = default;

bool CTextRender::Prepare(const CFont* font, const wchar_t* text, const Rect<int>* rect, int flags,
                          int length) {
    if (!text) {
        GetLog().LogString(core::Error, "CTextRender::RenderText - invalid string pointer");
        return false;
    }
    if (!font) {
        GetLog().LogString(core::Error, "CTextRender::RenderText - invalid font pointer");
        return false;
    }
    if (!rect) {
        GetLog().LogString(core::Error, "CTextRender::RenderText - invalid rectangle pointer");
        return false;
    }
    if (flags & TextPlain) flags &= ~TextAlignMask;
    const int horizontal = flags & TextAlignHorizontalMask;
    if (!IsSingleBit(horizontal)) {
        GetLog().LogString(core::Warning, "Invalid horizontal text alignment");
        return false;
    }
    if (horizontal == 0) flags |= TextAlignLeft;
    const int vertical = flags & TextAlignVerticalMask;
    if (!IsSingleBit(vertical)) {
        GetLog().LogString(core::Warning, "Invalid vertical text alignment");
        return false;
    }
    if (vertical == 0) flags |= TextAlignTop;
    if ((flags & TextWordWrap) && (flags & TextOtherWrapMask)) {
        GetLog().LogString(core::Warning, "Invalid text wrapping flags");
        return false;
    }
    if (flags & TextPlain) flags = (flags & ~TextWordWrap) | TextWrapSingle;

    m_Params = TextParams();
    m_Params.font = font;
    m_Params.text = text;
    // Never past the terminating zero, whatever length the caller gives.
    m_Params.length = length > 0 ? BoundedLength(text, length) : static_cast<int>(std::wcslen(text));
    m_Params.rect = rect;
    m_Params.flags = flags;
    m_Active.clear();
    return true;
}

void CTextRender::ClipToTarget(const CRenderer& renderer) {
    // The whole back buffer in the drawing's coordinates: the source resolution's, when set, with
    // the margins around its active rectangle.
    const float width = static_cast<float>(renderer.GetWidth()),
                height = static_cast<float>(renderer.GetHeight());
    if (width <= 0.0f || height <= 0.0f) return;
    float x0 = 0.0f, y0 = 0.0f, x1 = width, y1 = height;
    const Vector<int> source = renderer.GetSourceResolution();
    if (source.x > 0 && source.y > 0) {
        const Rect<float> active = renderer.GetActiveRect();
        if (active.width <= 0.0f || active.height <= 0.0f) return;
        const float sx = active.width / static_cast<float>(source.x),
                    sy = active.height / static_cast<float>(source.y);
        x0 = -active.x / sx;
        y0 = -active.y / sy;
        x1 = (width - active.x) / sx;
        y1 = (height - active.y) / sy;
    }
    // The screen's corners in the drawing's frame; their bounding box holds what shows.
    const misc::Matrix<float> inverse = misc::MatrixInvert(renderer.GetMatrix());
    const Vector<float> corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    float top = 0.0f, right = 0.0f, bottom = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector<float> p = corners[i].Transform(inverse);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;  // a flattened drawing: no clipping
        top = i == 0 ? p.y : std::min(top, p.y);
        right = i == 0 ? p.x : std::max(right, p.x);
        bottom = i == 0 ? p.y : std::max(bottom, p.y);
    }
    constexpr float Far = 1e15f;  // within long long
    m_Params.clipped = true;
    m_Params.visibleTop = static_cast<long long>(std::floor(std::clamp(top, -Far, Far))) - m_Params.rect->y;
    m_Params.visibleRight =
        static_cast<long long>(std::ceil(std::clamp(right, -Far, Far))) - m_Params.rect->x;
    m_Params.visibleBottom =
        static_cast<long long>(std::ceil(std::clamp(bottom, -Far, Far))) - m_Params.rect->y;
}

long long CTextRender::Advance(CFont::Code previous, CFont::Code code) const {
    const CFont::Glyph* glyph = m_Params.font->GetGlyph(code);
    if (!glyph) return 0;
    return static_cast<long long>(glyph->GetKerning(previous)) + m_Params.font->GetSymbolGap() +
           glyph->advance;
}

CTextRender::LineMeasure CTextRender::MeasureLine(int from, int to, bool wrap) const {
    const wchar_t* text = m_Params.text;
    long long sum = 0;  // at most the text's length times an int sum of three ints
    CFont::Code previous = 0;
    for (int i = from;; ++i) {
        if (i >= to) return {sum, i - from, true};
        const CFont::Code code = text[i];
        if (code == CFont::NewlineCode) return {sum, i - from + 1, false};
        sum += Advance(previous, code);
        previous = code;
        if (wrap && sum >= m_Params.rect->width) {
            int breakAt = i;
            for (int j = i; j > from; --j) {
                if (std::iswpunct(static_cast<wint_t>(text[j])) ||
                    std::iswspace(static_cast<wint_t>(text[j]))) {
                    breakAt = j;
                    break;
                }
            }
            if (std::iswspace(static_cast<wint_t>(text[breakAt]))) {
                const LineMeasure kept = MeasureLine(from, breakAt, false);
                return {kept.width, kept.count + 1, false};  // the blank is consumed, not measured
            }
            const LineMeasure kept = MeasureLine(from, breakAt + 1, false);
            return {kept.width, kept.count, false};
        }
    }
}

void CTextRender::Walk() {
    const CFont& font = *m_Params.font;
    const Rect<int>& rect = *m_Params.rect;
    const int flags = m_Params.flags;
    const bool wrap = (flags & TextWordWrap) != 0;
    const int length = m_Params.length;
    m_Params.lineHeight = static_cast<float>(font.GetLineHeight());
    const long long lineStep = font.GetLineStep();

    auto each = [this](auto&& call) {
        for (WalkModule* module : m_Active)
            if (!call(*module)) return false;
        return true;
    };

    m_WalkedChars = 0;
    bool going = each([&](WalkModule& m) { return m.OnStart(m_Params); });
    const bool clipped = m_Params.clipped;
    // Kerning may pull a glyph back a little: a line's characters stop showing a line height past the edge.
    const long long margin = lineStep + font.GetLineHeight();

    long long y = 0;
    if (going && (flags & (TextAlignMiddle | TextAlignBottom))) {
        long long lines = 0;
        for (int from = 0;;) {
            const LineMeasure line = MeasureLine(from, length, wrap);
            ++lines;
            if (line.endsText) break;
            from += line.count;
        }
        const long long total = lines * lineStep;
        y = (flags & TextAlignMiddle) ? (rect.height - total) / 2 : rect.height - total;
        y = std::max(y, 0LL);
    }

    for (int from = 0, lineIndex = 0; going && from < length; ++lineIndex) {
        if (clipped && y > m_Params.visibleBottom) break;
        if (clipped && y + lineStep < m_Params.visibleTop) {
            from += MeasureLine(from, length, wrap).count;
            y += lineStep;
            continue;
        }
        const int lineY = Saturate(y);
        going = each([&](WalkModule& m) { return m.OnLineBegin(m_Params, lineIndex, lineY); });
        if (!going) break;
        const LineMeasure line = MeasureLine(from, length, wrap);
        long long x = 0;
        if (flags & TextAlignCenter)
            x = (rect.width - line.width) / 2;
        else if (flags & TextAlignRight)
            x = rect.width - line.width;
        x = std::max(x, 0LL);
        going = each([&](WalkModule& m) {
            return m.OnLinePlaced(m_Params, lineIndex, lineY, Saturate(x), Saturate(line.width));
        });

        long long pen = x;
        CFont::Code previous = 0;
        for (int i = from; going && i < from + line.count; ++i) {
            if (clipped && pen - margin > m_Params.visibleRight) break;
            ++m_WalkedChars;
            const CFont::Code code = m_Params.text[i];
            CharInfo info;
            info.code = code;
            info.index = i;
            info.y = lineY;
            if (code == CFont::NewlineCode) {
                info.x = Saturate(pen);
                info.glyph = font.GetGlyph(CFont::NewlineCode);
                if (info.glyph) going = each([&](WalkModule& m) { return m.OnChar(m_Params, info); });
            } else if (const CFont::Glyph* glyph = font.GetGlyph(code)) {
                pen += glyph->GetKerning(previous);
                info.x = Saturate(pen);
                info.glyph = glyph;
                going = each([&](WalkModule& m) { return m.OnChar(m_Params, info); });
                pen += static_cast<long long>(font.GetSymbolGap()) + glyph->advance;
            }
            previous = code;
        }
        from += line.count;
        y += lineStep;
    }

    for (WalkModule* module : m_Active) module->OnFinish(m_Params);
}

// ---- operations ----

bool CTextRender::RenderText(CRenderer* renderer, CRenderer::StateBlock* state, const CFont* font,
                             const wchar_t* text, const Rect<int>* rect, int flags, int length,
                             const Color* textColor, const Color* lineBackground,
                             const Color* selectedTextColor, const Color* selectionBackground,
                             int selectionStart, int selectionEnd) {
    if (!Prepare(font, text, rect, flags, length)) return false;
    if (!renderer) return false;
    m_Params.textColor = textColor;
    m_Params.lineBackground = lineBackground;
    m_Params.selectedTextColor = selectedTextColor;
    m_Params.selectionBackground = selectionBackground;
    m_Params.selectionStart = selectionStart;
    m_Params.selectionEnd = selectionEnd;

    ClipToTarget(*renderer);
    m_NormalRender->SetTarget(renderer, state ? state : &renderer->GetStateBlock());
    m_SelectionRender->SetTarget(renderer);
    m_UnderlineRender->SetTarget(renderer);
    if (!IsNone(selectionBackground)) m_Active.push_back(m_SelectionRender.get());
    m_Active.push_back(m_NormalRender.get());
    if (m_Params.flags & TextUnderline) m_Active.push_back(m_UnderlineRender.get());
    Walk();
    return true;
}

bool CTextRender::RenderText(const CFont* font, const wchar_t* text, const Rect<int>* rect, int flags,
                             int length, int index, Rect<int>& result) {
    if (!Prepare(font, text, rect, flags, length)) return false;
    if (m_Params.length == 0) {
        result = Rect<int>(rect->x, rect->y, 0, 0);
        return true;
    }
    if (index >= m_Params.length) return false;
    result = Rect<int>(0, 0, 0, 0);
    m_CharPosCalculator->SetQuery(index, &result);
    m_Active.push_back(m_CharPosCalculator.get());
    Walk();
    return result != Rect<int>(0, 0, 0, 0);
}

bool CTextRender::RenderText(const CFont* font, const wchar_t* text, const Rect<int>* rect, int flags,
                             int length, const Vector<int>& point, bool exact, int& index, bool& leftHalf,
                             bool& upperHalf) {
    index = -1;
    if (!Prepare(font, text, rect, flags, length)) return false;
    m_HitTester->SetQuery(point, exact, &index, &leftHalf, &upperHalf);
    m_Active.push_back(m_HitTester.get());
    Walk();
    return true;
}

bool CTextRender::RenderText(const CFont* font, const wchar_t* text, const Rect<int>* rect, int flags,
                             int length, Vector<int>& size) {
    if (!Prepare(font, text, rect, flags | TextPlain, length)) return false;
    size = Vector<int>(0, 0);
    m_TextSizeCalculator->SetResult(&size);
    m_Active.push_back(m_TextSizeCalculator.get());
    Walk();
    return true;
}

}  // namespace brio::graphics
