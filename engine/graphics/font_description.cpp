#include "engine/graphics/font_description.h"

#include <cerrno>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <vector>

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

/// Reads up to count integers in the "%i %i ..." form (blanks between them, decimal, octal or hex);
/// stops at the first one that is missing, leaving the rest untouched. Out-of-range values saturate.
void ScanIntegers(const std::wstring& text, std::int32_t* out, int count) {
    const wchar_t* p = text.c_str();
    for (int i = 0; i < count; ++i) {
        wchar_t* end = nullptr;
        errno = 0;
        const long long value = std::wcstoll(p, &end, 0);
        if (end == p) return;
        out[i] = Saturate(value);
        p = end;
    }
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

void ReadGlyphs(const core::CSettingsGroup& data, const KerningTable& kerning, CFont& font) {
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
        std::int32_t r[4] = {0, 0, 0, 0};  // left, top, right, bottom
        ScanIntegers(child->GetValue(L"Rect"), r, 4);
        glyph.x = r[0];
        glyph.y = r[1];
        glyph.width = Saturate(static_cast<long long>(r[2]) - r[0]);
        glyph.height = Saturate(static_cast<long long>(r[3]) - r[1] + 1);
        ReadInt(*child, L"Width", glyph.advance);
        if (const auto it = kerning.find(c); it != kerning.end()) glyph.kerning = it->second;
        font.GetGlyphs()[c] = std::move(glyph);
    }
}

void ReadMetrics(const core::CSettingsGroup& fontGroup, CFont& font) {
    std::int32_t padding[4] = {0, 0, 0, 0};  // left, top, right, bottom
    ScanIntegers(fontGroup.GetValue(L"Padding"), padding, 4);
    font.SetPadding(padding[0], padding[2], padding[1], padding[3]);
    std::int32_t space = 0, pixelHeight = 0, baseline = 0, symbolGap = 0, lineGap = 0;
    ReadInt(fontGroup, L"Space", space);
    ReadInt(fontGroup, L"PixHeight", pixelHeight);
    pixelHeight -= padding[1] + padding[3];
    ReadInt(fontGroup, L"Baseline", baseline);
    ReadInt(fontGroup, L"SymbolGap", symbolGap);
    ReadInt(fontGroup, L"LineGap", lineGap);
    font.SetSpace(space);
    font.SetPixelHeight(pixelHeight);
    font.SetBaseline(pixelHeight - baseline);
    font.SetSymbolGap(symbolGap);
    font.SetLineGap(lineGap);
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
    ReadGlyphs(data, ReadKerning(fontGroup), font);
    ReadMetrics(fontGroup, font);
    return font.BindGlyphs();
}

}  // namespace brio::graphics
