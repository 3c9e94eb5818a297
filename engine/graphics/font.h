// A bitmap font: where each character lies in the font's texture image, how far it advances, which
// pairs are kerned, and the line metrics. Fonts are read from a font element and its properties file
// (font_description.h), bound to the parts of the texture's first frame (BindGlyphs) and then copied by
// value into the resource manager's font map. CTextRender lays text out and draws it in a font.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/color.h"

namespace brio::graphics {

class CAnimatedTexture;
class CSurface;
class CTexture;

class CFont {
public:
    /// A character code: one wide character of the text.
    using Code = wchar_t;

    static constexpr Code SpaceCode = L' ';
    static constexpr Code NewlineCode = L'\n';

    struct Glyph {
        /// Zero advance and rectangles, no kerning, no surface.
        Glyph() = default;

        /// The adjustment when this glyph follows the previous character; 0 when it has none.
        std::int32_t GetKerning(Code previous) const;

        std::int32_t advance = 0;
        /// The glyph's rectangle in the font's image.
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        /// Position in the surface relative to its size (set by BindGlyphs).
        float uLeft = 0.0f;
        float vTop = 0.0f;
        float uRight = 0.0f;
        float vBottom = 0.0f;
        /// Previous character code -> adjustment.
        std::map<Code, std::int32_t> kerning;
        /// The surface holding the glyph (set by BindGlyphs); not owned.
        CSurface* surface = nullptr;
        /// The glyph's rectangle in that surface (set by BindGlyphs).
        float sourceX = 0.0f;
        float sourceY = 0.0f;
        float sourceWidth = 0.0f;
        float sourceHeight = 0.0f;
    };
    using GlyphMap = std::map<Code, Glyph>;

    /// Empty name and glyph map, all metrics 0, white, no texture.
    CFont() = default;

    /// Binds the glyphs to the font texture's frame for time 0 (below).
    bool BindGlyphs();
    /// Locates every glyph in the first part of the frame whose placed rectangle holds it, giving it
    /// that part's surface, its source rectangle and texture coordinates; then sets the blank's glyph
    /// (advance = space) and the newline's (advance 0). False, logged on "graphics", without a frame or
    /// when a glyph lies in no part; a frame without parts answers false.
    bool BindGlyphs(const CTexture* frame);

    /// Null when the font has no glyph for the code.
    const Glyph* GetGlyph(Code code) const;
    /// The text's width in pixels: per character the font has, its advance plus the symbol gap, plus
    /// its kerning after the previous character except at the last character. Characters the font
    /// lacks add nothing.
    unsigned int GetStringWidth(const std::wstring& text) const;

    // The sums saturate at the int range (metrics set by scripts are not range-checked).
    /// Top padding + pixel height + bottom padding: the height of a glyph cell.
    int GetLineHeight() const {
        return Saturate(static_cast<long long>(m_PaddingTop) + m_PixelHeight + m_PaddingBottom);
    }
    /// Distance from one line's top to the next one's.
    int GetLineStep() const { return Saturate(static_cast<long long>(m_LineGap) + m_PixelHeight); }
    /// Underline position below the line's top.
    int GetUnderlineOffset() const { return Saturate(static_cast<long long>(m_Baseline) + 4); }

    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }
    const GlyphMap& GetGlyphs() const { return m_Glyphs; }
    GlyphMap& GetGlyphs() { return m_Glyphs; }
    /// The file's PixHeight less the top and bottom padding.
    std::int32_t GetPixelHeight() const { return m_PixelHeight; }
    void SetPixelHeight(std::int32_t height) { m_PixelHeight = height; }
    std::int32_t GetSpace() const { return m_Space; }
    void SetSpace(std::int32_t space) { m_Space = space; }
    std::int32_t GetLineGap() const { return m_LineGap; }
    void SetLineGap(std::int32_t gap) { m_LineGap = gap; }
    std::int32_t GetSymbolGap() const { return m_SymbolGap; }
    void SetSymbolGap(std::int32_t gap) { m_SymbolGap = gap; }
    /// Pixel height less the file's Baseline: the baseline below the cell's visible top.
    std::int32_t GetBaseline() const { return m_Baseline; }
    void SetBaseline(std::int32_t baseline) { m_Baseline = baseline; }
    std::int32_t GetPaddingLeft() const { return m_PaddingLeft; }
    std::int32_t GetPaddingRight() const { return m_PaddingRight; }
    std::int32_t GetPaddingTop() const { return m_PaddingTop; }
    std::int32_t GetPaddingBottom() const { return m_PaddingBottom; }
    void SetPadding(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom);
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    /// The glyph image, an entry of the resource manager's texture map; not owned.
    const CAnimatedTexture* GetTexture() const { return m_Texture; }
    void SetTexture(const CAnimatedTexture* texture) { m_Texture = texture; }

private:
    static int Saturate(long long v) {
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
    }

    std::wstring m_Name;
    GlyphMap m_Glyphs;
    std::int32_t m_PixelHeight = 0;
    std::int32_t m_Space = 0;
    std::int32_t m_LineGap = 0;
    std::int32_t m_SymbolGap = 0;
    std::int32_t m_Baseline = 0;
    std::int32_t m_PaddingLeft = 0;
    std::int32_t m_PaddingRight = 0;
    std::int32_t m_PaddingTop = 0;
    std::int32_t m_PaddingBottom = 0;
    Color m_Color{255, 255, 255, 255};
    const CAnimatedTexture* m_Texture = nullptr;
};

}  // namespace brio::graphics
