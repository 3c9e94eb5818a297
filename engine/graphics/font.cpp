#include "engine/graphics/font.h"

#include "engine/core/log.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"

namespace brio::graphics {

std::int32_t CFont::Glyph::GetKerning(Code previous) const {
    const auto it = kerning.find(previous);
    return it == kerning.end() ? 0 : it->second;
}

const CFont::Glyph* CFont::GetGlyph(Code code) const {
    const auto it = m_Glyphs.find(code);
    return it == m_Glyphs.end() ? nullptr : &it->second;
}

unsigned int CFont::GetStringWidth(const std::wstring& text) const {
    std::int64_t width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph* glyph = GetGlyph(text[i]);
        if (!glyph) continue;
        width += glyph->advance + m_SymbolGap;
        if (i > 0 && i + 1 < text.size()) width += glyph->GetKerning(text[i - 1]);
    }
    return static_cast<unsigned int>(width);
}

void CFont::SetPadding(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
    m_PaddingLeft = left;
    m_PaddingRight = right;
    m_PaddingTop = top;
    m_PaddingBottom = bottom;
}

bool CFont::BindGlyphs() {
    return BindGlyphs(m_Texture ? m_Texture->GetTexture(0) : nullptr);
}

bool CFont::BindGlyphs(const CTexture* frame) {
    if (!frame) {
        GetLog().LogFormat(core::Error, L"Font '%ls' has no texture", m_Name.c_str());
        return false;
    }
    const std::vector<CTexture::Part>& parts = frame->GetParts();
    if (parts.empty()) return false;

    for (auto& [code, glyph] : m_Glyphs) {
        const misc::Rect<int> wanted(glyph.x, glyph.y, glyph.width, glyph.height);
        const CTexture::Part* holder = nullptr;
        for (const auto& part : parts) {
            if (misc::Rect<int>(part.placementX, part.placementY, part.w, part.h).IsContains(wanted)) {
                holder = &part;
                break;
            }
        }
        if (!holder) {
            GetLog().LogFormat(core::Error, L"Character '%lc' do not found in font '%ls'",
                               static_cast<wint_t>(code), m_Name.c_str());
            return false;
        }
        glyph.surface = holder->surface;
        glyph.sourceX = static_cast<float>(glyph.x + holder->x - holder->placementX);
        glyph.sourceY = static_cast<float>(glyph.y + holder->y - holder->placementY);
        glyph.sourceWidth = static_cast<float>(glyph.width);
        glyph.sourceHeight = static_cast<float>(glyph.height);
        const float sw = holder->surface ? static_cast<float>(holder->surface->GetWidth()) : 0.0f;
        const float sh = holder->surface ? static_cast<float>(holder->surface->GetHeight()) : 0.0f;
        if (sw > 0 && sh > 0) {
            glyph.uLeft = glyph.sourceX / sw;
            glyph.vTop = glyph.sourceY / sh;
            glyph.uRight = (glyph.sourceX + glyph.sourceWidth) / sw;
            glyph.vBottom = (glyph.sourceY + glyph.sourceHeight) / sh;
        } else {
            glyph.uLeft = glyph.vTop = glyph.uRight = glyph.vBottom = 0.0f;
        }
    }

    Glyph space;
    space.advance = m_Space;
    space.surface = parts.front().surface;
    m_Glyphs[SpaceCode] = space;
    Glyph newline;
    newline.surface = parts.front().surface;
    m_Glyphs[NewlineCode] = newline;
    return true;
}

}  // namespace brio::graphics
