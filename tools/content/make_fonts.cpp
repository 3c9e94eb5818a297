// Renders the game's bitmap fonts from TrueType faces with FreeType: one glyph sheet (white
// glyphs, coverage in alpha) and one properties file per font, in the form the engine's font
// loader reads. Usage: make_fonts <font folder> <output folder>
#include "canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tarn::content;

namespace {

struct FontStyle {
    const char* name;  ///< file names of the sheet and the properties file
    const char* face;  ///< TrueType file in the font folder
    int pixels;        ///< nominal size in pixels
};

constexpr FontStyle kFonts[] = {
    {"regular", "DejaVuSans.ttf", 16},          {"small", "DejaVuSans.ttf", 12},
    {"bold", "DejaVuSans-Bold.ttf", 18},        {"button", "DejaVuSans-Bold.ttf", 18},
    {"big", "DejaVuSans-Bold.ttf", 28},         {"title", "DejaVuSans-Bold.ttf", 40},
    {"hud", "DejaVuSansCondensed-Bold.ttf", 20}, {"mono", "DejaVuSansMono.ttf", 14},
};

constexpr int kSheetWidth = 512;
constexpr int kPad = 2;  ///< transparent margin left and right of every glyph cell

/// Printable ASCII, Latin-1 and the few typographic marks the texts use.
std::vector<char32_t> Characters() {
    std::vector<char32_t> codes;
    for (char32_t c = 33; c < 127; ++c) codes.push_back(c);
    for (char32_t c = 161; c < 256; ++c)
        if (c != 173) codes.push_back(c);
    for (char32_t c : {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2026', U'\u20AC'})
        codes.push_back(c);
    return codes;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string XmlText(char32_t c) {
    switch (c) {
        case U'&': return "&amp;";
        case U'<': return "&lt;";
        case U'>': return "&gt;";
        case U'"': return "&quot;";
        default: return Utf8(c);
    }
}

struct Glyph {
    char32_t code;
    int left, width, advance;  ///< bitmap offset from the pen, bitmap width, advance
    int top, rows;             ///< bitmap top above the baseline, bitmap height
    std::vector<unsigned char> pixels;
    int sheetX = 0, sheetY = 0, cellWidth = 0;
};

bool MakeFont(FT_Library library, const FontStyle& style, const std::string& fontFolder, const std::string& out) {
    FT_Face face = nullptr;
    const std::string facePath = fontFolder + "/" + style.face;
    if (FT_New_Face(library, facePath.c_str(), 0, &face)) {
        std::fprintf(stderr, "make_fonts: cannot open %s\n", facePath.c_str());
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.pixels));
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    const int cellHeight = ascender + descender;

    std::vector<Glyph> glyphs;
    for (char32_t code : Characters()) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g{code, slot->bitmap_left, static_cast<int>(slot->bitmap.width),
                static_cast<int>((slot->advance.x + 32) >> 6), slot->bitmap_top, static_cast<int>(slot->bitmap.rows), {}};
        g.pixels.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.pixels[static_cast<std::size_t>(y) * g.width + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
        g.left = std::max(g.left, -kPad);
        g.cellWidth = kPad + std::max(g.advance, g.left + g.width) + kPad;
        glyphs.push_back(std::move(g));
    }
    int space = style.pixels / 3;
    if (FT_Load_Char(face, U' ', FT_LOAD_DEFAULT) == 0) space = static_cast<int>((face->glyph->advance.x + 32) >> 6);

    // Shelf packing, one row of cells after the other.
    int x = 0, y = 0;
    for (Glyph& g : glyphs) {
        if (x + g.cellWidth > kSheetWidth) {
            x = 0;
            y += cellHeight + 1;
        }
        g.sheetX = x;
        g.sheetY = y;
        x += g.cellWidth + 1;
    }
    int height = 1;
    while (height < y + cellHeight) height *= 2;
    Canvas sheet(kSheetWidth, height);
    for (const Glyph& g : glyphs) {
        const int ox = g.sheetX + kPad + g.left, oy = g.sheetY + ascender - g.top;
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.width; ++col) {
                const int px = ox + col, py = oy + row;
                if (px < g.sheetX || px >= g.sheetX + g.cellWidth || py < g.sheetY || py >= g.sheetY + cellHeight) continue;
                sheet.Set(px, py, Rgba{1, 1, 1, g.pixels[static_cast<std::size_t>(row) * g.width + col] / 255.0f});
            }
    }

    std::string pairs, data;
    if (FT_HAS_KERNING(face)) {
        const std::string letters = "AFLPTVWYavwyo.,";
        for (char a : letters)
            for (char b : letters) {
                FT_Vector kern;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(a)),
                                   FT_Get_Char_Index(face, static_cast<FT_ULong>(b)), FT_KERNING_DEFAULT, &kern))
                    continue;
                const long value = (kern.x + 32) >> 6;
                if (value == 0) continue;
                if (!pairs.empty()) {
                    pairs += ' ';
                    data += ' ';
                }
                pairs += XmlText(static_cast<char32_t>(a)) + XmlText(static_cast<char32_t>(b));
                data += std::to_string(value);
            }
    }
    FT_Done_Face(face);

    const std::string sheetPath = out + "/" + style.name + ".png";
    if (!sheet.SavePng(sheetPath)) {
        std::fprintf(stderr, "make_fonts: cannot write %s\n", sheetPath.c_str());
        return false;
    }
    std::ofstream xml(out + "/" + style.name + ".xml", std::ios::binary);
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>\n";
    xml << "  <Font PixHeight=\"" << cellHeight << "\" Baseline=\"" << descender << "\" SymbolGap=\"0\" LineGap=\"2\""
        << " Space=\"" << space << "\" Padding=\"" << kPad << " 0 " << kPad << " 0\" KernPairs=\"" << pairs
        << "\" KernData=\"" << data << "\"/>\n";
    for (const Glyph& g : glyphs) {
        xml << "  <Char Code=\"" << XmlText(g.code) << "\" Rect=\"" << g.sheetX << ' ' << g.sheetY << ' '
            << g.sheetX + g.cellWidth << ' ' << g.sheetY + cellHeight - 1 << "\" Width=\"" << g.advance << "\"/>\n";
    }
    xml << "</data>\n";
    return static_cast<bool>(xml.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fonts <font folder> <output folder>\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[2], ec);
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "make_fonts: FreeType does not start\n");
        return 1;
    }
    bool ok = true;
    for (const FontStyle& style : kFonts) ok = MakeFont(library, style, argv[1], argv[2]) && ok;
    FT_Done_FreeType(library);
    std::printf("make_fonts: %zu fonts\n", std::size(kFonts));
    return ok ? 0 : 1;
}
