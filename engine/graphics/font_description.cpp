#include "engine/graphics/font_description.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <vector>

#include "engine/base/number_text.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"

namespace brio::graphics {

namespace {

using KerningTable = std::map<CFont::Code, std::map<CFont::Code, std::int32_t>>;

std::int32_t Saturate(long long value) {
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool InIntRange(long long value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

/// Blanks skipped, an optional sign and decimal digits up to the first other character; 0 when there
/// are none.
std::int32_t LeadingInteger(const std::wstring& text) {
    errno = 0;
    return Saturate(std::wcstoll(text.c_str(), nullptr, 10));
}

/// Split at every single blank: two blanks in a row give an empty token.
std::vector<std::wstring> SplitAtBlanks(const std::wstring& text) {
    std::vector<std::wstring> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = text.find(L' ', start);
        tokens.push_back(
            text.substr(start, blank == std::wstring::npos ? std::wstring::npos : blank - start));
        if (blank == std::wstring::npos) return tokens;
        start = blank + 1;
    }
}

/// Second character -> (first character -> adjustment).
KerningTable ReadKerning(const core::CSettingsGroup& fontGroup) {
    KerningTable table;
    const std::wstring& pairs = fontGroup.GetValue(L"KernPairs");
    if (pairs.empty()) return table;
    const std::vector<std::wstring> pairList = SplitAtBlanks(pairs);
    std::vector<std::wstring> data = SplitAtBlanks(fontGroup.GetValue(L"KernData"));
    data.resize(pairList.size());
    for (std::size_t i = 0; i < pairList.size(); ++i) {
        const std::wstring& pair = pairList[i];
        if (pair.size() < 2) continue;
        table[pair[1]][pair[0]] = LeadingInteger(data[i]);
    }
    return table;
}

/// Int attribute when present; an empty value gives 0.
void ReadInt(const core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out) {
    int value = out;
    group.ReadValue(name, value);
    out = value;
}

/// False when a glyph's rectangle leaves the 32-bit range.
bool ReadGlyphs(const core::CSettingsGroup& data, const KerningTable& kerning, CFont& font) {
    for (const auto& child : data.GetChildren()) {
        if (child->GetId() != L"Char") continue;
        const std::wstring& code = child->GetValue(L"Code");
        if (code.size() > 1) {
            core::GetLog().LogFormat(core::Error,
                                     L"Font '%ls': character code '%ls' is not one character, skipped",
                                     font.GetName().c_str(), code.c_str());
            continue;
        }
        const CFont::Code c = code.empty() ? CFont::Code(0) : code[0];
        CFont::Glyph glyph;
        int r[4] = {0, 0, 0, 0};  // left, top, right, bottom
        misc::ScanIntegers(child->GetValue(L"Rect").c_str(), r, 4);
        const long long width = static_cast<long long>(r[2]) - r[0];
        const long long height = static_cast<long long>(r[3]) - r[1] + 1;
        if (!InIntRange(width) || !InIntRange(height) || !InIntRange(r[0] + width) ||
            !InIntRange(r[1] + height))
            return false;
        glyph.x = r[0];
        glyph.y = r[1];
        glyph.width = static_cast<std::int32_t>(width);
        glyph.height = static_cast<std::int32_t>(height);
        ReadInt(*child, L"Width", glyph.advance);
        if (const auto it = kerning.find(c); it != kerning.end()) glyph.kerning = it->second;
        font.GetGlyphs()[c] = std::move(glyph);
    }
    return true;
}

/// False when a metric, or a sum the layout forms from the metrics, leaves the 32-bit range.
bool ReadMetrics(const core::CSettingsGroup& fontGroup, CFont& font) {
    int padding[4] = {0, 0, 0, 0};  // left, top, right, bottom
    misc::ScanIntegers(fontGroup.GetValue(L"Padding").c_str(), padding, 4);
    font.SetPadding(padding[0], padding[2], padding[1], padding[3]);
    std::int32_t space = 0, pixHeight = 0, baseline = 0, symbolGap = 0, lineGap = 0;
    ReadInt(fontGroup, L"Space", space);
    ReadInt(fontGroup, L"PixHeight", pixHeight);
    const long long pixelHeight = static_cast<long long>(pixHeight) - padding[1] - padding[3];
    ReadInt(fontGroup, L"Baseline", baseline);
    ReadInt(fontGroup, L"SymbolGap", symbolGap);
    ReadInt(fontGroup, L"LineGap", lineGap);
    const long long fromTop = pixelHeight - baseline;
    const long long sums[] = {
        pixelHeight,
        fromTop,
        fromTop + 4,                                // underline offset
        pixelHeight + padding[1] + padding[3],      // line height
        pixelHeight + lineGap,                      // line step
        static_cast<long long>(space) + symbolGap,  // advance of the blank
    };
    for (const long long sum : sums)
        if (!InIntRange(sum)) return false;
    font.SetSpace(space);
    font.SetPixelHeight(static_cast<std::int32_t>(pixelHeight));
    font.SetBaseline(static_cast<std::int32_t>(fromTop));
    font.SetSymbolGap(symbolGap);
    font.SetLineGap(lineGap);
    return true;
}

/// False when a glyph's advance with the symbol gap and any of its kerning leaves the range.
bool AdvancesInRange(const CFont& font) {
    for (const auto& [code, glyph] : font.GetGlyphs()) {
        long long kernLow = 0, kernHigh = 0;
        for (const auto& [previous, adjustment] : glyph.kerning) {
            kernLow = std::min<long long>(kernLow, adjustment);
            kernHigh = std::max<long long>(kernHigh, adjustment);
        }
        const long long advance = static_cast<long long>(glyph.advance) + font.GetSymbolGap();
        if (!InIntRange(advance + kernLow) || !InIntRange(advance + kernHigh)) return false;
    }
    return true;
}

}  // namespace

bool LoadFontDescription(const core::CSettingsGroup& element, CFont& font, const FontTextureLookup& lookup) {
    font.SetName(element.GetValue(L"id"));
    if (element.IsValue(L"color")) font.SetColor(StringToColor(element.GetValue(L"color")));

    const std::wstring& file = element.GetValue(L"file");
    core::CSettings properties;
    if (!properties.LoadXml(file)) {
        core::GetLog().LogFormat(core::Error, L"Cannot find '%ls' font's properties file '%ls'",
                                 font.GetName().c_str(), file.c_str());
        return false;
    }

    const std::wstring& image = element.GetValue(L"image");
    const CAnimatedTexture* texture = lookup ? lookup(image) : nullptr;
    if (!texture) {
        core::GetLog().LogFormat(core::Error, L"Cannot find '%ls' font's texture '%ls'",
                                 font.GetName().c_str(), image.c_str());
        return false;
    }
    font.SetTexture(texture);

    const core::CSettingsGroup& data = properties.GetChild(L"data");
    const core::CSettingsGroup& fontGroup = data.GetChild(L"Font");
    if (!ReadGlyphs(data, ReadKerning(fontGroup), font) || !ReadMetrics(fontGroup, font) ||
        !AdvancesInRange(font)) {
        GetLog().LogFormat(core::Error, L"Font '%ls': metrics in '%ls' are out of range; font refused",
                           font.GetName().c_str(), file.c_str());
        return false;
    }
    return font.BindGlyphs();
}

}  // namespace brio::graphics
