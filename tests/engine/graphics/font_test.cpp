#include "engine/graphics/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/font_description.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace brio::graphics {
namespace {

// A 64 x 32 image of two surfaces: the left 32 x 32 on one, the right 32 x 32 on the other, placed at
// (32, 0) and drawn from (8, 4) of its surface.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.Clear();
        left = std::make_unique<CSurface>(32, 32, CSurface::PF_A8R8G8B8, 0);
        right = std::make_unique<CSurface>(64, 64, CSurface::PF_A8R8G8B8, 0);
        texture = std::make_unique<CAnimatedTexture>();
        texture->SetFrames(
            {CTexture(std::vector<CTexture::Part>{CTexture::Part(left.get(), 0, 0, 32, 32, 0, 0),
                                                  CTexture::Part(right.get(), 8, 4, 32, 32, 32, 0)})});
    }
    void TearDown() override { texture.reset(); }

    /// Writes the properties file and reads a font element naming it and the image "glyphs".
    bool Load(const std::string& properties, CFont& font, bool textureFound = true,
              const wchar_t* color = nullptr) {
        const std::wstring file = dir.File("font.xml");
        std::ofstream(dir.Path() / "font.xml") << "<?xml version=\"1.0\"?>\n" << properties;
        core::CSettingsGroup element(L"font");
        element.AddAttribute(L"id", L"small");
        if (color) element.AddAttribute(L"color", color);
        element.AddAttribute(L"file", file.c_str());
        element.AddAttribute(L"image", L"glyphs");
        return LoadFontDescription(element, font, [&](const std::wstring& id) {
            return textureFound && id == L"glyphs" ? texture.get() : nullptr;
        });
    }

    test::LogService& log = test::LogService::Instance();
    test::TempDir dir{"font"};
    std::unique_ptr<CSurface> left, right;
    std::unique_ptr<CAnimatedTexture> texture;
};

TEST(FontDefaults, EmptyWhiteFontAndZeroGlyph) {
    const CFont font;
    EXPECT_TRUE(font.GetName().empty());
    EXPECT_TRUE(font.GetGlyphs().empty());
    EXPECT_EQ(font.GetPixelHeight(), 0);
    EXPECT_EQ(font.GetBaseline(), 0);
    EXPECT_EQ(font.GetColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(font.GetTexture(), nullptr);
    const CFont::Glyph glyph;
    EXPECT_EQ(glyph.advance, 0);
    EXPECT_EQ(glyph.surface, nullptr);
    EXPECT_EQ(glyph.sourceWidth, 0.0f);
    EXPECT_EQ(glyph.GetKerning(L'A'), 0);
}

TEST(FontStringWidth, AdvanceGapAndKerningButNotAtTheLastCharacter) {
    CFont font;
    font.SetSymbolGap(1);
    font.GetGlyphs()[L'A'].advance = 5;
    CFont::Glyph& v = font.GetGlyphs()[L'V'];
    v.advance = 6;
    v.kerning[L'A'] = -2;  // V after A
    const struct {
        const wchar_t* text;
        unsigned int width;
    } cases[] = {
        {L"", 0},
        {L"A", 6},
        {L"V", 7},                // kerning needs a previous character
        {L"AV", 13},              // the kerned pair ends the text: no kerning
        {L"AVA", 6 + 7 - 2 + 6},  // inside the text it counts
        {L"A?A", 12},             // a character the font lacks adds nothing
        {L"A?V", 13},
        {L"?AV?", 6 + 7 - 2},  // the last character is the missing one
    };
    for (const auto& c : cases) EXPECT_EQ(font.GetStringWidth(c.text), c.width) << c.text;
}

TEST_F(FontTest, ReadsMetricsGlyphsAndKerning) {
    CFont font;
    ASSERT_TRUE(Load(R"(<data>
  <Font PixHeight="32" Baseline="6" Padding="1 2 1 2" Space="7" SymbolGap="1" LineGap="3"
        KernPairs="AV To" KernData="-2"/>
  <Char Code="A" Rect="10 20 17 31" Width="9"/>
  <Char Code="V" Rect="0 0 5 9" Width="6"/>
  <Other Code="X" Rect="0 0 1 1"/>
  <Char Code="o" Rect="40 2 45 12"/>
</data>)",
                     font, true, L"#128 255 0 0"));
    EXPECT_EQ(font.GetName(), L"small");
    EXPECT_EQ(font.GetTexture(), texture.get());
    EXPECT_EQ(font.GetColor(), Color(255, 0, 0, 128));
    EXPECT_EQ(font.GetPixelHeight(), 28);
    EXPECT_EQ(font.GetBaseline(), 22);
    EXPECT_EQ(font.GetPaddingLeft(), 1);
    EXPECT_EQ(font.GetPaddingTop(), 2);
    EXPECT_EQ(font.GetPaddingRight(), 1);
    EXPECT_EQ(font.GetPaddingBottom(), 2);
    EXPECT_EQ(font.GetSpace(), 7);
    EXPECT_EQ(font.GetSymbolGap(), 1);
    EXPECT_EQ(font.GetLineGap(), 3);
    EXPECT_EQ(font.GetLineHeight(), 32);
    EXPECT_EQ(font.GetLineStep(), 31);
    EXPECT_EQ(font.GetUnderlineOffset(), 26);

    // A, V, o, and the blank and newline the binding adds; "Other" elements are not characters.
    EXPECT_EQ(font.GetGlyphs().size(), 5u);
    EXPECT_EQ(font.GetGlyph(L'X'), nullptr);
    const CFont::Glyph* a = font.GetGlyph(L'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 20);
    EXPECT_EQ(a->width, 7);
    EXPECT_EQ(a->height, 12);
    EXPECT_EQ(a->advance, 9);
    EXPECT_TRUE(a->kerning.empty());
    const CFont::Glyph* v = font.GetGlyph(L'V');
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetKerning(L'A'), -2);
    EXPECT_EQ(v->kerning.size(), 1u);
    const CFont::Glyph* o = font.GetGlyph(L'o');
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->advance, 0);  // no Width
    ASSERT_EQ(o->kerning.count(L'T'), 1u);
    EXPECT_EQ(o->GetKerning(L'T'), 0);  // its data entry is missing
}

TEST_F(FontTest, GlyphsAreBoundToThePartThatHoldsThem) {
    CFont font;
    ASSERT_TRUE(Load(R"(<data><Font PixHeight="16" Space="5"/>
  <Char Code="a" Rect="2 3 6 10" Width="5"/>
  <Char Code="b" Rect="40 6 44 17" Width="5"/>
</data>)",
                     font));
    const CFont::Glyph& a = *font.GetGlyph(L'a');
    EXPECT_EQ(a.surface, left.get());
    EXPECT_FLOAT_EQ(a.sourceX, 2);
    EXPECT_FLOAT_EQ(a.sourceY, 3);
    EXPECT_FLOAT_EQ(a.sourceWidth, 4);
    EXPECT_FLOAT_EQ(a.sourceHeight, 8);
    EXPECT_FLOAT_EQ(a.uLeft, 2.0f / 32);
    EXPECT_FLOAT_EQ(a.vBottom, 11.0f / 32);

    // In the right part: image (40, 6) is surface (40 + 8 - 32, 6 + 4 - 0).
    const CFont::Glyph& b = *font.GetGlyph(L'b');
    EXPECT_EQ(b.surface, right.get());
    EXPECT_FLOAT_EQ(b.sourceX, 16);
    EXPECT_FLOAT_EQ(b.sourceY, 10);
    EXPECT_FLOAT_EQ(b.uLeft, 16.0f / 64);
    EXPECT_FLOAT_EQ(b.vTop, 10.0f / 64);
    EXPECT_FLOAT_EQ(b.uRight, 20.0f / 64);
    EXPECT_FLOAT_EQ(b.vBottom, 22.0f / 64);

    // Straddling both parts: neither holds it wholly.
    EXPECT_FALSE(log.HasRecord(L"graphics", core::Error, L"Character 'c' do not found in font 'small'"));
    CFont straddling;
    EXPECT_FALSE(Load(R"(<data><Font/><Char Code="c" Rect="30 0 34 9"/></data>)", straddling));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"Character 'c' do not found in font 'small'"));
}

TEST_F(FontTest, BlankAndNewlineComeFromTheBinding) {
    CFont font;
    ASSERT_TRUE(Load(R"(<data><Font Space="6"/>
  <Char Code=" " Rect="0 0 3 3" Width="11"/>
  <Char Code="x" Rect="0 0 3 3" Width="1"/>
  <Char Code="x" Rect="4 0 8 3" Width="2"/>
</data>)",
                     font));
    const CFont::Glyph& blank = *font.GetGlyph(L' ');
    EXPECT_EQ(blank.advance, 6);
    EXPECT_EQ(blank.width, 0);
    EXPECT_EQ(blank.sourceWidth, 0.0f);
    EXPECT_EQ(blank.surface, left.get());
    const CFont::Glyph& newline = *font.GetGlyph(L'\n');
    EXPECT_EQ(newline.advance, 0);
    EXPECT_EQ(newline.surface, left.get());
    // The later of two elements with one code wins.
    EXPECT_EQ(font.GetGlyph(L'x')->advance, 2);
    EXPECT_EQ(font.GetGlyph(L'x')->x, 4);
}

TEST_F(FontTest, MissingCodeIsCodeZeroAndLongCodesAreSkipped) {
    CFont font;
    ASSERT_TRUE(
        Load(R"(<data><Font/><Char Rect="0 0 1 1" Width="3"/><Char Code="ab" Width="4"/></data>)", font));
    ASSERT_NE(font.GetGlyph(0), nullptr);
    EXPECT_EQ(font.GetGlyph(0)->advance, 3);
    EXPECT_EQ(font.GetGlyph(L'a'), nullptr);
    EXPECT_TRUE(log.HasRecord(L"core", core::Error, L"character code 'ab' is not one character"));
}

TEST_F(FontTest, FailuresAreLoggedAndLeaveNoBinding) {
    CFont font;
    EXPECT_FALSE(Load("<data><Font/><Char Code=\"a\"/></data>", font, false));
    EXPECT_TRUE(log.HasRecord(L"core", core::Error, L"Cannot find 'small' font's texture 'glyphs'"));
    EXPECT_EQ(font.GetGlyph(L'a'), nullptr);

    core::CSettingsGroup element(L"font");
    element.AddAttribute(L"id", L"big");
    element.AddAttribute(L"file", dir.File("missing.xml").c_str());
    CFont missing;
    EXPECT_FALSE(LoadFontDescription(element, missing, {}));
    EXPECT_TRUE(log.HasRecord(L"core", core::Error, L"Cannot find 'big' font's properties file"));

    CFont noTexture;
    noTexture.SetName(L"plain");
    EXPECT_FALSE(noTexture.BindGlyphs(nullptr));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"Font 'plain' has no texture"));
    const CTexture empty;
    EXPECT_FALSE(noTexture.BindGlyphs(&empty));
    const CAnimatedTexture noFrames;
    noTexture.SetTexture(&noFrames);
    log.Clear();
    EXPECT_FALSE(noTexture.BindGlyphs());
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"Font 'plain' has no texture"));
}

TEST_F(FontTest, MetricsWhoseSumsOverflowAreRefused) {
    const char* const refused[] = {
        "<data><Font PixHeight=\"2147483647\" Padding=\"0 -1 0 0\"/></data>",
        "<data><Font PixHeight=\"-2147483648\" Baseline=\"1\"/></data>",
        "<data><Font PixHeight=\"2147483647\" LineGap=\"1\"/></data>",
        "<data><Font PixHeight=\"2147483647\"/></data>",  // the underline lies below the cell
        "<data><Font Space=\"2147483647\" SymbolGap=\"1\"/></data>",
        "<data><Font SymbolGap=\"2147483000\"/><Char Code=\"a\" Width=\"1000\"/></data>",
        "<data><Font KernPairs=\"ab\" KernData=\"-2147483648\"/><Char Code=\"b\" Width=\"-1\"/></data>",
        "<data><Font/><Char Code=\"a\" Rect=\"-2147483648 0 2147483647 0\"/></data>",
        "<data><Font/><Char Code=\"a\" Rect=\"0 -2147483648 0 2147483647\"/></data>",
    };
    for (const char* properties : refused) {
        log.Clear();
        CFont font;
        EXPECT_FALSE(Load(properties, font)) << properties;
        EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"Font 'small': metrics in")) << properties;
    }
    CFont wide;
    EXPECT_TRUE(Load("<data><Font PixHeight=\"2000000000\" LineGap=\"100000000\"/></data>", wide));
    EXPECT_EQ(wide.GetLineStep(), 2100000000);
}

}  // namespace
}  // namespace brio::graphics
