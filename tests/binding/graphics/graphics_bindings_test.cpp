// The brio.graphics registration seen from scripts: colours, constants, display-mode lists, images,
// fonts, and the read-only renderer and textures the engine hands out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/corvid/corvid.h"
#include "engine/core/resource_manager.h"
#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"
#include "tests/binding/script_fixture.h"
#include "tests/engine/core/frame_fixture.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::graphics::test {
namespace {

class GraphicsBindingsTest : public brio::test::ScriptStateTest {
protected:
    GraphicsBindingsTest() {
        // The engine's order: the graphics classes are inserted before those of brio.misc.
        graphics::RegisterBindings(m_Lua);
        misc::RegisterBindings(m_Lua);
    }
};

TEST_F(GraphicsBindingsTest, ColorConstructorsProductAndEquality) {
    ASSERT_EQ(Run("G = brio.graphics\n"
                  "function rgba(c) return c.Red .. ',' .. c.Green .. ',' .. c.Blue .. ',' .. c.Alpha end"),
              "");
    ExpectAll({
        {"rgba(G.Color())", "255,255,255,255"},
        {"rgba(G.Color(0x80402010))", "64,32,16,128"},
        {"rgba(G.Color(10, 20, 30))", "10,20,30,255"},
        {"rgba(G.Color(10.9, -20.9, 300, 4))", "10,-20,300,4"},
        {"rgba(G.Color(G.Color(1, 2, 3, 4)))", "1,2,3,4"},
        {"rgba(G.Color(255, 128, 0, 255) * G.Color(128, 128, 128, 255))", "128,64,0,255"},
        {"rgba(G.Color(400, 255, 255, 255) * G.Color(400, 0, 0, 255))", "255,0,0,255"},
        {"rgba(G.Color(255, 255, 255, 255) * 0xFF00FF00)", "0,255,0,255"},
        {"G.Color(1, 2, 3) == G.Color(1, 2, 3, 255)", "true"},
        {"G.Color(1, 2, 3, 4) == G.Color(1, 2, 3, 5)", "false"},
        {"G.Color(1, 2, 3) == 0xFF010203", "false"},
    });
}

TEST_F(GraphicsBindingsTest, ColorChannelsAreAssignable) {
    ASSERT_EQ(Run("c = brio.graphics.Color(1, 2, 3)\nc.Red = 7.8\nc.Alpha = true"), "");
    EXPECT_EQ(Eval("c.Red .. ',' .. c.Alpha"), "7,1");
}

TEST_F(GraphicsBindingsTest, ClassConstantsAreReadableFromTheClassTables) {
    ExpectAll({
        {"brio.graphics.CRenderer.BlendNormal", "0"},
        {"brio.graphics.CRenderer.BlendAdditive", "1"},
        {"brio.graphics.CImage.FlagBoxImage", "1"},
        {"brio.graphics.CImage.FlagIntDest", "2"},
        {"brio.graphics.CSurface.PF_R5G6B5", "0"},
        {"brio.graphics.CSurface.PF_X8R8G8B8", "4"},
    });
}

TEST_F(GraphicsBindingsTest, RendererTableHoldsTheDisplayModeClassesAndHasNoConstructor) {
    EXPECT_NE(Eval("brio.graphics.CRenderer.Resolution"), "nil");
    EXPECT_NE(Eval("brio.graphics.CRenderer.ResolutionsT"), "nil");
    EXPECT_NE(Eval("brio.graphics.CRenderer.ResolutionsT.const_reverse_iterator"), "nil");
    EXPECT_NE(Run("r = brio.graphics.CRenderer()"), "");
}

TEST_F(GraphicsBindingsTest, NewResolutionListIsEmpty) {
    ASSERT_EQ(Run("l = brio.graphics.CRenderer.ResolutionsT()"), "");
    ExpectAll({
        {"l.empty()", "true"},
        {"l.size()", "0"},
        {"l.begin() == l._end()", "true"},
        {"l.max_size()", "4294967295"},
    });
}

TEST_F(GraphicsBindingsTest, ResolutionListResizesAndEditsElementsInPlace) {
    ASSERT_EQ(Run("l = brio.graphics.CRenderer.ResolutionsT(3)\n"
                  "function dump(list)\n"
                  "  local out, it = '', list.begin()\n"
                  "  while not (it == list._end()) do\n"
                  "    local v = it.value\n"
                  "    out = out .. v.Width .. 'x' .. v.Height .. (v.Bpp32 and 'T' or 'F') .. ' '\n"
                  "    it.inc()\n"
                  "  end\n"
                  "  return out\n"
                  "end"),
              "");
    EXPECT_EQ(Eval("dump(l)"), "0x0F 0x0F 0x0F ");
    ASSERT_EQ(Run("l.front().Width = 800\nl.front().Height = 600\nl.front().Bpp32 = true\n"
                  "l.resize(5, l.front())"),
              "");
    EXPECT_EQ(Eval("dump(l)"), "800x600T 0x0F 0x0F 800x600T 800x600T ");
    ASSERT_EQ(Run("l.resize(1)\nl.resize(4)"), "");
    EXPECT_EQ(Eval("dump(l)"), "800x600T 0x0F 0x0F 0x0F ");
    ASSERT_EQ(Run("l.back().Width = 7\nl.remove(l.front())"), "");
    EXPECT_EQ(Eval("dump(l)"), "800x600T 0x0F 0x0F 7x0F ");
    EXPECT_EQ(Eval("l.rbegin().value.Width"), "7");
}

TEST_F(GraphicsBindingsTest, ResolutionListMergeAppendsAndEmptiesTheOther) {
    ASSERT_EQ(Run("a = brio.graphics.CRenderer.ResolutionsT(1)\n"
                  "b = brio.graphics.CRenderer.ResolutionsT(2)\n"
                  "a.front().Width = 1\nb.front().Width = 2\nb.back().Width = 3\n"
                  "a.merge(b)\n"
                  "it = a.insert(a.begin(), a.back())"),
              "");
    ExpectAll({
        {"b.empty()", "true"},
        {"a.size()", "4"},
        {"it.value.Width", "3"},
    });
    EXPECT_EQ(Eval("a.front().Width .. a.rbegin().value.Width"), "33");
}

TEST_F(GraphicsBindingsTest, AnElementReferenceEndsWithTheNextEditOfItsList) {
    // Until the list is edited an element is changed in place; every edit that may free or move
    // elements ends the references taken before: they answer "the object is gone".
    ASSERT_EQ(Run("R = brio.graphics.CRenderer.ResolutionsT"), "");
    const char* const takes[] = {"l.front()", "l.back()", "l.begin().value", "l.rbegin().value"};
    const char* const edits[] = {
        "l.clear()",
        "l.pop_back()",
        "l.erase(l.begin())",
        "l.assign(1, R(1).front())",
        "l.resize(0)",
        "l.resize(3)",
        "l.push_back(R(1).front())",
        "l.insert(l.begin(), R(1).front())",
        "l.swap(R(2))",
        "l.assign(l.begin(), l._end())",
    };
    for (const char* take : takes)
        for (const char* edit : edits) {
            ASSERT_EQ(Run(std::string("l = R(1) e = ") + take + " e.Width = 5"), "") << take;
            EXPECT_EQ(Eval("l.front().Width"), "5") << take;
            ASSERT_EQ(Run(edit), "") << edit;
            EXPECT_NE(Run("local w = e.Width").find("the object is gone"), std::string::npos)
                << take << " " << edit;
            EXPECT_NE(Run("e.Width = 6").find("the object is gone"), std::string::npos)
                << take << " " << edit;
        }
    // A copy of the list's element taken through the constructor lives on.
    ASSERT_EQ(Run("l = R(1) l.front().Width = 7 c = R(1, l.front()) l.clear()"), "");
    EXPECT_EQ(Eval("c.front().Width"), "7");
}

TEST_F(GraphicsBindingsTest, ResolutionListEmptyAccessIsRefused) {
    ASSERT_EQ(Run("l = brio.graphics.CRenderer.ResolutionsT()"), "");
    EXPECT_NE(Run("l.pop_back()"), "");
    EXPECT_NE(Run("x = l.front()"), "");
    EXPECT_EQ(Eval("l.size()"), "0");
}

TEST_F(GraphicsBindingsTest, ResolutionListCountsPastTheScriptBoundAreRefused) {
    ASSERT_EQ(Run("R = brio.graphics.CRenderer.ResolutionsT l = R(2) v = l.front()"), "");
    for (const char* code : {"R(4294967295)", "R(1e308, v)", "l.resize(1e308)", "l.resize(4294967295, v)",
                             "l.assign(4294967295, v)", "l.insert(l.begin(), 1e308, v)", "l.resize(1048577)"})
        EXPECT_NE(Run(code), "") << code;
    EXPECT_EQ(Eval("l.size()"), "2");
}

TEST_F(GraphicsBindingsTest, IteratorValueAssignmentCopiesARecord) {
    ASSERT_EQ(Run("l = brio.graphics.CRenderer.ResolutionsT(2)\n"
                  "l.back().Width = 640\n"
                  "l.begin().value = l.back()\n"
                  "l.back().Width = 1"),
              "");
    EXPECT_EQ(Eval("l.front().Width"), "640");
    EXPECT_NE(Run("l.begin().value = 5"), "");
    ASSERT_EQ(Run("l.assign(l.rbegin(), l.rend())\nl.insert(l._end(), 2, l.front())"), "");
    EXPECT_EQ(Eval("l.size() .. ',' .. l.front().Width .. ',' .. l.back().Width"), "4,1,1");
}

TEST_F(GraphicsBindingsTest, ImageWithoutTextureHasZeroSizeAndReadOnlyColor) {
    ASSERT_EQ(Run("img = brio.graphics.CImage(nil)\nimg.SetColor(0xFFFF0000)"), "");
    ExpectAll({
        {"img.GetTextureSize().X .. ',' .. img.GetTextureSize().Y", "0,0"},
        {"img.GetColor().Red .. ',' .. img.GetColor().Green", "255,0"},
        {"img.GetTexture()", "nil"},
        {"img.GetFrameCount()", "0"},
    });
    EXPECT_NE(Run("img.GetColor().Red = 1"), "");
    ASSERT_EQ(Run("c = brio.graphics.Color(img.GetColor())\nc.Red = 1\nimg.SetColor(c)"), "");
    EXPECT_EQ(Eval("img.GetColor().Red"), "1");
    // Drawing without a renderer draws nothing.
    EXPECT_EQ(Run("r = brio.misc.FloatRect(0, 0, 1, 1)\n"
                  "img.Draw(nil)\n"
                  "img.DrawTransformed(nil, r, brio.misc.MatrixIdentity())\n"
                  "brio.graphics.RenderRect(nil, r, brio.graphics.Color())"),
              "");
}

TEST_F(GraphicsBindingsTest, AnimatedTextureWithoutFrames) {
    ASSERT_EQ(Run("t = brio.graphics.CAnimatedTexture()\nt.AnimTime = 2.5"), "");
    ExpectAll({
        {"t.GetTexture(0)", "nil"},
        {"t.IsAnimated()", "false"},
        {"t.AnimTime", "2.5"},
        {"brio.graphics.CTexture().Pixel(0, 0)", "0"},
    });
    EXPECT_NE(Run("t:IsAnimated()"), "");
}

TEST_F(GraphicsBindingsTest, ReadOnlyColorOnTheLeftOfEqualityMatchesNoOverload) {
    ASSERT_EQ(Run("img = brio.graphics.CImage(nil)\nimg.SetColor(brio.graphics.Color(1, 2, 3))"), "");
    EXPECT_EQ(Eval("brio.graphics.Color(1, 2, 3) == img.GetColor()"), "true");
    const std::string error = Run("same = img.GetColor() == brio.graphics.Color(1, 2, 3)");
    EXPECT_NE(error.find("__eq"), std::string::npos) << error;
    EXPECT_EQ(Eval("same"), "false");
}

TEST_F(GraphicsBindingsTest, NumberOnTheLeftOfAProductDoesNotMatch) {
    EXPECT_NE(Run("p = 0xFFFFFFFF * brio.graphics.Color()"), "");
    EXPECT_EQ(Eval("p"), "nil");
}

TEST_F(GraphicsBindingsTest, FontMeasuresText) {
    CFont font;
    font.SetSymbolGap(1);
    font.GetGlyphs()[L'A'].advance = 5;
    m_Lua.Insert(
        corvid::Namespace("")->AddConstant(corvid::Constant("font", static_cast<const CFont*>(&font))));
    ExpectAll({{"font.GetStringWidth('AA')", "12"}, {"font.GetStringWidth('')", "0"}});
}

struct NoWindowHost : IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

/// The frame on the fake window system whose renderer draws into a capture, a resource manager with
/// one 4 x 2 texture, and a script state that sees the frame only as a read-only object.
class ReadOnlyObjectsTest : public core::test::FrameTest {
protected:
    void SetUp() override {
        core::test::FrameTest::SetUp();
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua::SetReportSink([this](const std::string& text) { m_Errors += text; });
        ASSERT_TRUE(InitAndOpen());
        ASSERT_TRUE(m_Renderer.InitWindow(false, true, 800, 600));
        m_App.renderer->drawing = &m_Renderer;
        m_Renderer.SetVertexCapture(&m_Drawn);
        m_Resources.SetRenderer(&m_Renderer);
        std::vector<std::uint32_t> pixels;
        for (std::uint32_t i = 0; i < 8; ++i) pixels.push_back(0xFF000000u | i);
        codec_test::WriteFile((m_Dir.Path() / "sheet.tga").string(), codec_test::MakeTga(4, 2, pixels));
        const std::string xml = "<?xml version=\"1.0\"?><R><image id=\"sheet\" file=\"sheet.tga\"/></R>";
        ASSERT_TRUE(m_Content.ParseXml(xml.data(), xml.size()));
        m_Resources.LoadResources(m_Content);
        ASSERT_NE(m_Resources.GetTexture(L"sheet"), nullptr);

        core::RegisterBindings(m_Lua);
        graphics::RegisterBindings(m_Lua);
        misc::RegisterBindings(m_Lua);
        m_Lua.Insert(
            corvid::Namespace("")
                ->AddConstant(corvid::Constant("app", static_cast<const core::CApplication*>(&m_App)))
                ->AddConstant(corvid::Constant("rm", &m_Resources)));
    }
    void TearDown() override {
        lua::CLua::SetReportSink({});
        core::test::FrameTest::TearDown();
    }
    std::string Run(const std::string& code) {
        m_Errors.clear();
        m_Lua.Run(code);
        return m_Errors;
    }

    brio::test::FakeWorldScope m_Fake;
    NoWindowHost m_Host;
    CRenderer m_Renderer{&m_Host, &brio::test::CreateFakeDirectDraw};
    std::vector<std::vector<Vertex>> m_Drawn;
    core::CResourceManager m_Resources;
    core::CSettings m_Content;
    lua::CLua m_Lua{L"", false};
    std::string m_Errors;
};

TEST_F(ReadOnlyObjectsTest, AnImageTakesOnlyATextureThatNoScriptValueOwns) {
    ASSERT_EQ(Run("t = brio.graphics.CAnimatedTexture()\nimg = brio.graphics.CImage('none')"), "");
    for (const char* refused : {"brio.graphics.CImage(brio.graphics.CAnimatedTexture())", "brio.graphics.CImage(t)",
                                "img.SetTexture(t, true)", "img.SetTexture(brio.graphics.CAnimatedTexture(), false)"})
        EXPECT_NE(Run(std::string("local x = ") + refused).find("no one can be used"), std::string::npos) << refused;
    EXPECT_EQ(Run("a = brio.graphics.CImage(rm.GetTexture('sheet'))\nimg.SetTexture(rm.GetTexture('sheet'), true)\n"
                  "assert(a.GetTexture() ~= nil and img.GetTexture() ~= nil)"),
              "");
}

// A manager's textures and fonts, however a script took them, live exactly as long as the manager:
// kept through a removal, gone with it.
TEST_F(ReadOnlyObjectsTest, TexturesAndFontsOfAManagerThatWentAreRefused) {
    auto other = std::make_unique<core::CResourceManager>();
    other->SetRenderer(&m_Renderer);
    other->SetFontLoader([](const core::CSettingsGroup&) { return true; });
    core::CSettings content;
    const std::string xml =
        "<?xml version=\"1.0\"?><R><image id=\"sheet\" file=\"sheet.tga\"/><font id=\"f\"/></R>";
    ASSERT_TRUE(content.ParseXml(xml.data(), xml.size()));
    other->LoadResources(content);
    m_Lua.Insert(corvid::Namespace("")->AddConstant(corvid::Constant("other", other.get())));
    ASSERT_EQ(Run("tex = other.GetTexture('sheet') font = other.GetFont('f') frame = tex.GetTexture(0)\n"
                  "img = brio.graphics.CImage(tex) held = img.GetTexture()\n"
                  "other.RemoveTexture('sheet') other.RemoveFont('f')\n"
                  "assert(tex.GetWidth() == 4 and held.GetHeight() == 2 and frame.GetRect() ~= nil)\n"
                  "assert(font.GetStringWidth('') == 0)"),
              "");
    other.reset();
    for (const char* stale :
         {"tex.GetWidth()", "held.GetWidth()", "frame.GetRect()", "font.GetStringWidth('')", "font.Texture"})
        EXPECT_NE(Run(std::string("local x = ") + stale).find("the object is gone"), std::string::npos)
            << stale;
    EXPECT_EQ(Run("img = nil collectgarbage()"), "");
}

TEST_F(ReadOnlyObjectsTest, ScriptsDrawThroughTheConstRendererAndFillConstTextures) {
    ASSERT_EQ(Run("r = app.GetRenderer()\n"
                  "c = brio.graphics.Color(255, 255, 255, 255)\n"
                  "tex = rm.GetTexture('sheet').GetTexture(0)\n"
                  "whole = brio.misc.FloatRect(0, 0, 4, 2)\n"
                  "r.RenderLine(brio.misc.FloatVector(0, 0), brio.misc.FloatVector(10, 10), c)\n"
                  "r.RenderFilledPoly4(brio.misc.Poly4(), c)\n"
                  "r.RenderString(nil, 'text', 0, 0, 0, 0, 0, c, c)\n"
                  "r.RenderTexture(tex, 1, 2, c)\n"
                  "r.RenderTexture(tex, whole, brio.misc.IntRect(0, 0, 0, 0), c)\n"
                  "r.RenderTextureBox(tex, whole, brio.misc.IntRect(0, 0, 0, 0), c)\n"
                  "tex.CreateBuffer(); tex.LoadBuffer()\n"
                  "loaded = tex.Pixel(3, 1)\n"
                  "tex.DropBuffer()\n"
                  "dropped = tex.Pixel(3, 1)"),
              "");
    EXPECT_EQ(m_Drawn.size(), 5u);  // everything but the text without a font
    lua_State* L = m_Lua.GetLuaState();
    lua_getglobal(L, "loaded");
    lua_getglobal(L, "dropped");
    EXPECT_EQ(lua_tonumber(L, -2), static_cast<lua_Number>(0xFF000007u));
    EXPECT_EQ(lua_tonumber(L, -1), 0);
    lua_pop(L, 2);
    // What changes the renderer's state stays refused on the read-only object.
    EXPECT_NE(Run("r.SetColor(c)").find("Can't match method"), std::string::npos);
    EXPECT_NE(Run("tex.CommitBits()").find("Can't match method"), std::string::npos);
}

TEST_F(ReadOnlyObjectsTest, FillingAResolutionListEndsTheElementsTakenBefore) {
    // The renderer's list replaces the script's elements: those taken before are gone, whether the
    // fill reused or freed them, and the list's new elements answer.
    ASSERT_EQ(Run("r = app.GetRenderer()\n"
                  "l = brio.graphics.CRenderer.ResolutionsT(40)\n"
                  "first = l.front(); last = l.back(); it = l.rbegin()\n"
                  "r.GetAvailableResolutions(l)"),
              "");
    struct Case {
        const char* expression;
        const char* report;
    };
    const Case stale[] = {{"x = last.Width", "the object is gone"},
                          {"x = first.Width", "the object is gone"},
                          {"x = it.value.Width", "iterator outside its container"}};
    for (const Case& c : stale) EXPECT_NE(Run(c.expression).find(c.report), std::string::npos) << c.expression;
    EXPECT_EQ(Run("n = l.size(); for i = 1, n do l.pop_front() end"), "");
}

}  // namespace
}  // namespace brio::graphics::test
