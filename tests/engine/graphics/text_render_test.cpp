#include "engine/graphics/text_render.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "platform/gl/gl_window.h"
#include "support/gl_window.h"
#include "support/log_service.h"

namespace brio::graphics {
namespace {

using misc::Rect;
using misc::Vector;

CFont::Glyph MakeGlyph(int x, int y, int w, int h, int advance) {
    CFont::Glyph g;
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    g.advance = advance;
    return g;
}

// A two-glyph font: "a" advances 10, "b" advances 6 and is pulled 2 closer after "a"; the blank
// advances 4. Cells are 16 high with a line gap of 4, so lines are 20 apart.
class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.Clear();
        font.SetName(L"two");
        font.SetPixelHeight(16);
        font.SetLineGap(4);
        font.SetSpace(4);
        font.GetGlyphs()[L'a'] = MakeGlyph(0, 0, 10, 16, 10);
        CFont::Glyph b = MakeGlyph(10, 0, 6, 16, 6);
        b.kerning[L'a'] = -2;
        font.GetGlyphs()[L'b'] = b;
        ASSERT_TRUE(font.BindGlyphs(&texture));
    }

    /// The character box the caret query gives, or a marker when it answers false.
    Rect<int> CharBox(const std::wstring& text, int flags, const Rect<int>& box, int index) {
        Rect<int> result;
        if (!layout.RenderText(&font, text.c_str(), &box, flags, 0, index, result))
            return Rect<int>(-1, -1, -1, -1);
        return result;
    }

    test::LogService& log = test::LogService::Instance();
    CSurface surface{32, 32, CSurface::PF_A8R8G8B8, 0};
    CTexture texture{&surface};
    CFont font;
    CTextRender layout;
};

TEST_F(TextLayoutTest, CharacterPlacesFollowWrappingAlignmentAndKerning) {
    struct Case {
        const wchar_t* text;
        int flags;
        Rect<int> box;
        int index;
        Rect<int> want;
    };
    const Case cases[] = {
        // Broken at the blank, which is consumed at the end of the first line.
        {L"aaa aaa", TextWordWrap, {0, 0, 31, 100}, 2, {20, 0, 10, 16}},
        {L"aaa aaa", TextWordWrap, {0, 0, 31, 100}, 3, {30, 0, 4, 16}},
        {L"aaa aaa", TextWordWrap, {0, 0, 31, 100}, 4, {0, 20, 10, 16}},
        // A word wider than the box breaks right after the character that reaches the width.
        {L"aaaa", TextWordWrap, {0, 0, 25, 100}, 2, {20, 0, 10, 16}},
        {L"aaaa", TextWordWrap, {0, 0, 25, 100}, 3, {0, 20, 10, 16}},
        // Without wrapping, or with TextPlain, the line runs on.
        {L"aaaa", 0, {0, 0, 25, 100}, 3, {30, 0, 10, 16}},
        {L"aaaa", TextPlain | TextWordWrap, {0, 0, 25, 100}, 3, {30, 0, 10, 16}},
        // Two newlines give an empty line; a newline sits at the pen with no width.
        {L"a\n\nb", 0, {0, 0, 100, 100}, 3, {0, 40, 6, 16}},
        {L"a\n\nb", 0, {0, 0, 100, 100}, 1, {10, 0, 0, 16}},
        // Kerning, and a character the font lacks: not measured, but the previous one for kerning.
        {L"ab", 0, {0, 0, 100, 100}, 1, {8, 0, 6, 16}},
        {L"a?b", 0, {0, 0, 100, 100}, 2, {10, 0, 6, 16}},
        {L"a?b", 0, {0, 0, 100, 100}, 1, {10, 0, 6, 16}},
        // Horizontal alignment of a 14-wide line, in a box offset by (5, 7).
        {L"ab", TextAlignCenter, {0, 0, 100, 100}, 0, {43, 0, 10, 16}},
        {L"ab", TextAlignRight, {0, 0, 100, 100}, 1, {94, 0, 6, 16}},
        {L"ab", TextAlignRight, {0, 0, 10, 100}, 0, {0, 0, 10, 16}},
        {L"ab", TextAlignCenter, {5, 7, 100, 100}, 1, {56, 7, 6, 16}},
        {L"ab", TextPlain | TextAlignRight, {0, 0, 100, 100}, 1, {8, 0, 6, 16}},
        // Vertical alignment: three lines of step 20.
        {L"a\na\na", TextAlignMiddle, {0, 0, 100, 100}, 0, {0, 20, 10, 16}},
        {L"a\na\na", TextAlignMiddle, {0, 0, 100, 40}, 0, {0, 0, 10, 16}},
        {L"a\na\n", TextAlignMiddle, {0, 0, 100, 100}, 0, {0, 20, 10, 16}},
        {L"a", TextAlignBottom, {0, 0, 100, 100}, 0, {0, 80, 10, 16}},
        // Empty text and an index past the end.
        {L"", TextWordWrap, {3, 4, 100, 100}, 0, {3, 4, 0, 0}},
        {L"ab", 0, {0, 0, 100, 100}, 2, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const Rect<int> got = CharBox(c.text, c.flags, c.box, c.index);
        EXPECT_EQ(got, c.want) << "text \"" << std::string(c.text, c.text + std::wcslen(c.text))
                               << "\" flags " << c.flags << " index " << c.index << ": " << got.x << ","
                               << got.y << "," << got.width << "," << got.height;
    }
}

TEST_F(TextLayoutTest, SymbolGapAddsToEveryAdvance) {
    font.SetSymbolGap(3);
    EXPECT_EQ(CharBox(L"ab", 0, {0, 0, 100, 100}, 1), Rect<int>(11, 0, 6, 16));
    const Rect<int> box(0, 0, 100, 100);
    Vector<int> size;
    ASSERT_TRUE(layout.RenderText(&font, L"ab", &box, 0, 0, size));
    EXPECT_EQ(size.x, 20);
}

TEST_F(TextLayoutTest, HitTestFindsTheCharacterAndItsHalves) {
    struct Case {
        Vector<int> point;
        bool exact;
        int index;
        bool left;
        bool upper;
    };
    const Case cases[] = {
        {{3, 5}, true, 0, true, true},
        {{10, 12}, true, 0, false, false},  // the shared edge belongs to the first character
        {{17, 2}, true, 1, false, true},
        {{25, 5}, true, -1, false, false},
        {{25, 5}, false, 1, false, true},  // nearest on the line
        {{-3, 9}, false, 0, true, false},
        {{5, 30}, false, -1, false, false},  // beside every line
    };
    const Rect<int> box(50, 60, 100, 100);  // the point is relative to the box's corner
    for (const Case& c : cases) {
        int index = 99;
        bool left = false, upper = false;
        ASSERT_TRUE(layout.RenderText(&font, L"aa", &box, 0, 0, c.point, c.exact, index, left, upper));
        EXPECT_EQ(index, c.index) << c.point.x << "," << c.point.y << " exact " << c.exact;
        if (c.index < 0) continue;
        EXPECT_EQ(left, c.left) << c.point.x << "," << c.point.y;
        EXPECT_EQ(upper, c.upper) << c.point.x << "," << c.point.y;
    }
}

TEST_F(TextLayoutTest, TextSizeIsTheWidestLineAndTheLastBottomWithoutWrapping) {
    struct Case {
        const wchar_t* text;
        int flags;
        Vector<int> want;
    };
    const Case cases[] = {
        {L"aa\nb", 0, {20, 36}},
        {L"ab", 0, {14, 16}},
        {L"aaa aaa", TextWordWrap, {64, 16}},
        {L"a", TextAlignMiddle | TextAlignRight, {10, 16}},
        {L"", 0, {0, 0}},
    };
    const Rect<int> box(0, 0, 31, 100);
    for (const Case& c : cases) {
        Vector<int> size(-1, -1);
        ASSERT_TRUE(layout.RenderText(&font, c.text, &box, c.flags, 0, size));
        EXPECT_EQ(size.x, c.want.x) << c.flags;
        EXPECT_EQ(size.y, c.want.y) << c.flags;
    }
}

// Metrics set by scripts are not range-checked: sums beyond the int range saturate in the layout
// (the sanitizer reports any signed overflow).
TEST_F(TextLayoutTest, HugeMetricsAndBoxesSaturate) {
    font.SetPixelHeight(2147483647);
    font.SetLineGap(2147483647);
    font.SetSymbolGap(2147483647);
    font.GetGlyphs()[L'a'].advance = 2147483647;
    font.SetPadding(-2147483647 - 1, 0, 2147483647, 2147483647);
    const std::wstring text(300, L'a');
    const Rect<int> boxes[] = {Rect<int>(2147483647, 2147483647, 2147483647, 2147483647),
                               Rect<int>(-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, 0)};
    for (const Rect<int>& box : boxes) {
        for (const int flags :
             {0, TextWordWrap | TextAlignCenter | TextAlignBottom, TextAlignRight | TextAlignMiddle}) {
            Vector<int> size;
            ASSERT_TRUE(layout.RenderText(&font, (text + L"\n" + text).c_str(), &box, flags, 0, size));
            EXPECT_EQ(size.x, 2147483647);
            Rect<int> place;
            layout.RenderText(&font, text.c_str(), &box, flags, 0, 299, place);
            int index = 0;
            bool left = false, upper = false;
            ASSERT_TRUE(layout.RenderText(&font, text.c_str(), &box, flags, 0, Vector<int>(2147483647, 5),
                                          false, index, left, upper));
        }
    }
}

TEST_F(TextLayoutTest, LengthLimitsTheTextButNeverPassesItsEnd) {
    const Rect<int> box(0, 0, 100, 100);
    Vector<int> size;
    ASSERT_TRUE(layout.RenderText(&font, L"aaaa", &box, 0, 2, size));
    EXPECT_EQ(size.x, 20);
    ASSERT_TRUE(layout.RenderText(&font, L"aa", &box, 0, 1000, size));
    EXPECT_EQ(size.x, 20);
    Rect<int> place;
    EXPECT_FALSE(layout.RenderText(&font, L"aa", &box, 0, 1000, 2, place));
}

TEST_F(TextLayoutTest, InvalidArgumentsAreLoggedAndRefused) {
    struct Case {
        const wchar_t* text;
        int flags;
        int level;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"a", TextAlignLeft | TextAlignCenter, core::Warning, L"Invalid horizontal text alignment"},
        {L"a", TextAlignCenter | TextAlignRight, core::Warning, L"Invalid horizontal text alignment"},
        {L"a", TextAlignTop | TextAlignMiddle, core::Warning, L"Invalid vertical text alignment"},
        {L"a", TextWordWrap | TextWrapSingle, core::Warning, L"Invalid text wrapping flags"},
        {L"a", TextWordWrap | TextWrapOther, core::Warning, L"Invalid text wrapping flags"},
        {nullptr, 0, core::Error, L"CTextRender::RenderText - invalid string pointer"},
    };
    const Rect<int> box(0, 0, 100, 100);
    for (const Case& c : cases) {
        log.Clear();
        int index = 5;
        bool left = false, upper = false;
        EXPECT_FALSE(
            layout.RenderText(&font, c.text, &box, c.flags, 0, Vector<int>(1, 1), true, index, left, upper));
        EXPECT_EQ(index, -1);
        EXPECT_TRUE(log.HasRecord(L"graphics", c.level, c.message)) << c.flags;
    }
    // TextPlain clears the alignment bits before they are checked.
    int index = -1;
    bool left = false, upper = false;
    EXPECT_TRUE(layout.RenderText(&font, L"a", &box, TextPlain | TextAlignLeft | TextAlignCenter, 0,
                                  Vector<int>(1, 1), true, index, left, upper));
    EXPECT_EQ(index, 0);
    Vector<int> size;
    EXPECT_FALSE(layout.RenderText(nullptr, L"a", &box, 0, 0, size));
    EXPECT_FALSE(layout.RenderText(&font, L"a", nullptr, 0, 0, size));
}

// ---- drawing on the OpenGL device layer (Mesa's software OpenGL under SDL_VIDEODRIVER=offscreen) ----

constexpr std::uint32_t Black = 0x000000, Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Grey = 0x404040;

// A 16 x 16 image whose cell (0..3, 0..7) is opaque "a" and whose cell (4..7, 0..7) is "b", opaque in
// its top four rows only. Both advance 5; lines are 8 high and 12 apart; the underline lies 10 below
// a line's top.
class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<test::CGlWindow>(64, 64);
        ASSERT_TRUE(window->IsOpen()) << SDL_GetError();
        renderer = std::make_unique<CRenderer>(window.get());
        ASSERT_TRUE(renderer->InitWindow(false, true, 64, 64));

        surface = std::make_unique<CSurface>(16, 16, CSurface::PF_A8R8G8B8, 0);
        ASSERT_TRUE(renderer->CreateSurface(*surface, false));
        surface->CreateBuffer();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const bool opaque = (x < 4 && y < 8) || (x >= 4 && x < 8 && y < 4);
                surface->GetPixels()[y * 16 + x] = opaque ? 0xFFFFFFFFu : 0u;
            }
        surface->CommitBits();
        texture = std::make_unique<CTexture>(surface.get());

        font.SetName(L"pixels");
        font.SetPixelHeight(8);
        font.SetBaseline(6);
        font.SetLineGap(4);
        font.SetSpace(5);
        font.GetGlyphs()[L'a'] = MakeGlyph(0, 0, 4, 8, 5);
        font.GetGlyphs()[L'b'] = MakeGlyph(4, 0, 4, 8, 5);
        ASSERT_TRUE(font.BindGlyphs(texture.get()));
    }
    void TearDown() override {
        texture.reset();
        surface.reset();
        renderer.reset();
        window.reset();
    }
    void Grab() { ASSERT_TRUE(renderer->GrabBackBuffer(pixels, width, height, Rect<int>())); }
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
    }
    /// Within the filtering's rounding on every channel: glyph edges border transparent texels.
    bool Near(int x, int y, std::uint32_t want) const {
        const std::uint32_t got = At(x, y);
        for (int shift = 0; shift < 24; shift += 8) {
            const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
            if (std::abs(g - w) > 12) return false;
        }
        return true;
    }
    /// "ab" drawn with its top-left corner at (left, top) in the colour, black around it.
    void ExpectAb(int left, int top, std::uint32_t color, const std::string& where) {
        for (int y = top - 1; y <= top + 8; ++y)
            for (int x = left - 1; x <= left + 10; ++x) {
                const int cx = x - left, cy = y - top;
                const bool lit = cy >= 0 && ((cx >= 0 && cx < 4 && cy < 8) || (cx >= 5 && cx < 9 && cy < 4));
                EXPECT_TRUE(Near(x, y, lit ? color : Black))
                    << where << " at " << x << "," << y << std::hex << " got " << At(x, y);
            }
    }

    std::unique_ptr<test::CGlWindow> window;
    std::unique_ptr<CRenderer> renderer;
    std::unique_ptr<CSurface> surface;
    std::unique_ptr<CTexture> texture;
    CFont font;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
};

TEST_F(TextDrawTest, RenderStringPlacesTheTextAroundThePoint) {
    struct Case {
        float x, y;
        int hAlign, vAlign;
        int left, top;
    };
    const Case cases[] = {
        {10, 20, 2, 2, 10, 20},     // top-left at the point
        {5.7f, 3.9f, 7, -1, 5, 3},  // the box corner is truncated
        {32, 32, 0, 0, 27, 26},     // centred: (1000 - 10) / 2 - 500 and (1000 - 12) / 2 - 500
        {50, 50, 1, 1, 40, 38},     // right and bottom: the line ends at x, the line step at y
    };
    // The font's colour modulates the text colour.
    font.SetColor(Color(0, 255, 255, 255));
    for (const Case& c : cases) {
        ASSERT_TRUE(renderer->BeginScene());
        renderer->RenderString(&font, L"ab", c.x, c.y, c.hAlign, c.vAlign, 0, Color(255, 255, 0, 255),
                               Color(0, 0, 0, 0));
        Grab();
        ExpectAb(c.left, c.top, Green, "align " + std::to_string(c.hAlign) + "," + std::to_string(c.vAlign));
        renderer->EndScene();
    }
}

TEST_F(TextDrawTest, GlyphsAreClippedAndNothingIsDrawnForInvalidFlags) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->PushState();
    misc::Poly<4> clip;
    clip.Point(0) = Vector<float>(0, 0);
    clip.Point(1) = Vector<float>(14, 0);
    clip.Point(2) = Vector<float>(14, 64);
    clip.Point(3) = Vector<float>(0, 64);
    renderer->SetClipPoly(clip);
    renderer->RenderString(&font, L"ab", 10, 20, 2, 2, 0, Color(255, 0, 0, 255), Color(0, 0, 0, 0));
    renderer->PopState();
    const Rect<int> box(10, 40, 50, 20);
    const Color red(255, 0, 0, 255);
    EXPECT_FALSE(renderer->RenderString(&font, L"ab", &box, TextAlignLeft | TextAlignRight, 0, &red, nullptr,
                                        nullptr, nullptr, -1, -1));
    Grab();
    EXPECT_TRUE(Near(10, 20, Red));
    EXPECT_TRUE(Near(13, 27, Red));
    EXPECT_EQ(At(15, 20), Black);  // "b" lies outside the clip
    for (int x = 8; x < 24; ++x) EXPECT_EQ(At(x, 41), Black) << x;
    renderer->EndScene();
}

TEST_F(TextDrawTest, AMegabyteTextWalksOnlyWhatTheScreenShows) {
    std::wstring lines;
    while (lines.size() < (1u << 20)) lines += L"ab\n";
    struct Case {
        const char* what;
        std::wstring text;
        int flags;
        float dy;    ///< the drawing moved up or down by this much
        bool shows;  ///< the first glyph lies on the screen
    } const cases[] = {
        {"one line", std::wstring(1u << 20, L'a'), TextAlignLeft | TextAlignTop, 0, true},
        {"wrapped", std::wstring(1u << 20, L'a'), TextWordWrap, 0, true},
        {"lines", lines, TextAlignLeft | TextAlignTop, 0, true},
        {"lines scrolled up by 50000", lines, TextAlignLeft | TextAlignTop, -600000, true},
        {"lines in the middle of the box, below the screen", lines, TextAlignLeft | TextAlignMiddle, 0,
         false},
    };
    // The box is far larger than the 64 by 64 screen: the screen bounds the walk. A glyph is 5 wide
    // and a line 12 high: 13 to a line and 6 lines show, a line more on either side.
    const Rect<int> box(0, 0, 100, 100000000);
    const Color red(255, 0, 0, 255);
    for (const Case& c : cases) {
        ASSERT_TRUE(renderer->BeginScene());
        renderer->PushState();
        renderer->ApplyMatrix(misc::MatrixTranslation(0, c.dy));
        EXPECT_TRUE(
            renderer->RenderString(&font, c.text, &box, c.flags, 0, &red, nullptr, nullptr, nullptr, -1, -1))
            << c.what;
        renderer->PopState();
        const long long walked = renderer->GetTextRender().GetWalkedChars();
        EXPECT_EQ(walked > 0, c.shows) << c.what;
        EXPECT_LE(walked, 8 * 24) << c.what;
        Grab();
        EXPECT_EQ(Near(1, 2, Red), c.shows) << c.what;  // what shows is drawn all the same
        renderer->EndScene();
    }
}

TEST_F(TextDrawTest, SelectionLineBackgroundsAndUnderline) {
    // "ab\nab" at (4, 4); characters 1 to 3 ("b", the newline, "a") are selected.
    const Rect<int> box(4, 4, 56, 56);
    const Color red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), grey(0x40, 0x40, 0x40, 255);
    ASSERT_TRUE(renderer->BeginScene());
    ASSERT_TRUE(
        renderer->RenderString(&font, L"ab\nab", &box, TextUnderline, 0, &red, &grey, &green, &blue, 1, 3));
    Grab();
    struct Pixel {
        int x, y;
        std::uint32_t want;
    };
    const Pixel expected[] = {
        // First line, rows 4..11: "a" unselected, the gap on the line background, "b" selected over the
        // highlight, which runs to the newline's place (x 14).
        {4, 4, Red},
        {7, 11, Red},
        {8, 6, Grey},
        {9, 4, Green},
        {12, 7, Green},
        {9, 8, Blue},
        {12, 11, Blue},
        {13, 5, Blue},
        {14, 5, Black},
        {3, 5, Black},
        // Second line, rows 16..23: "a" selected, the highlight ends with it; "b" unselected.
        {4, 16, Green},
        {7, 23, Green},
        {8, 18, Blue},
        {9, 16, Red},
        {12, 19, Red},
        {9, 20, Grey},
        {13, 22, Grey},
        {14, 18, Black},
    };
    for (const Pixel& p : expected)
        EXPECT_TRUE(Near(p.x, p.y, p.want)) << p.x << "," << p.y << std::hex << " got " << At(p.x, p.y);
    // The underlines, 10 below each line's top, across the line's width.
    for (int x = 5; x < 13; ++x) {
        EXPECT_TRUE(Near(x, 13, Red) || Near(x, 14, Red)) << x;
        EXPECT_TRUE(Near(x, 25, Red) || Near(x, 26, Red)) << x;
        EXPECT_EQ(At(x, 12), Black) << x;
    }
    renderer->EndScene();
}

}  // namespace
}  // namespace brio::graphics
