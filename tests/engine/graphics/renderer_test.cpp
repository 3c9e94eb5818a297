#include "engine/graphics/renderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "engine/core/log.h"
#include "engine/graphics/renderer_result.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "support/log_service.h"
#include "tests/engine/graphics/fake_device.h"

namespace brio::graphics {
namespace {

using namespace brio::test;
using misc::Poly;
using misc::Rect;
using misc::Vector;

struct FakeHost : IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return shutDown.load(); }
    std::atomic<bool> shutDown{false};
};

struct FakeOwner : ISurfaceOwner {
    bool RestoreSurface(CSurface& surface) override {
        ++restored;
        if (onRestore) onRestore(surface);
        return true;
    }
    void InvalidateSurfaces() override { ++invalidated; }
    void RestoreLostSurfaces() override { ++restoredAll; }
    int restored = 0, invalidated = 0, restoredAll = 0;
    std::function<void(CSurface&)> onRestore;
};

class RendererTest : public ::testing::Test {
protected:
    RendererTest() { SetSurfaceOwner(&owner); }
    ~RendererTest() override { SetSurfaceOwner(nullptr); }

    /// Vertices of every draw so far.
    std::vector<Vertex> Drawn() {
        renderer.GetBatch().Flush();
        std::vector<Vertex> out;
        for (const auto& d : fake.world.draws) {
            const auto* v = reinterpret_cast<const Vertex*>(d.data.data());
            out.insert(out.end(), v, v + d.count);
        }
        return out;
    }
    void StartFrame(std::uint32_t w = 800, std::uint32_t h = 600) {
        ASSERT_TRUE(renderer.InitWindow(false, true, w, h));
        ASSERT_TRUE(renderer.BeginScene());
        fake.world.draws.clear();
    }
    static Poly<4> Square(float x, float y, float s) {
        Poly<4> p;
        p.Point(0) = Vector<float>(x, y);
        p.Point(1) = Vector<float>(x + s, y);
        p.Point(2) = Vector<float>(x + s, y + s);
        p.Point(3) = Vector<float>(x, y + s);
        return p;
    }

    FakeWorldScope fake;
    FakeHost host;
    FakeOwner owner;
    CRenderer renderer{&host, &CreateFakeDirectDraw};
};

TEST(RendererModes, OfferedDisplayModes) {
    struct Case {
        std::uint32_t w, h, bits;
        bool offered;
    } cases[] = {
        {640, 480, 32, true},  {800, 600, 16, true},   {1024, 768, 32, true},  {1280, 720, 32, true},
        {720, 480, 32, false}, {768, 1024, 32, false}, {1024, 600, 32, false}, {1280, 720, 24, false},
        {640, 480, 8, false},  {1152, 864, 32, true},
    };
    for (const auto& c : cases) {
        auto r = CRenderer::SelectResolutions({{c.w, c.h, c.bits}});
        EXPECT_EQ(r.size(), c.offered ? 1u : 0u) << c.w << "x" << c.h << "x" << c.bits;
        if (c.offered) {
            EXPECT_EQ(r[0].Bpp32, c.bits == 32);
        }
    }
}

TEST_F(RendererTest, ConstructorListsTheModesInOrder) {
    fake.world.modes = {{640, 480, 16}, {640, 480, 32}, {720, 480, 32}, {1280, 720, 32}};
    CRenderer other(&host, &CreateFakeDirectDraw);
    std::vector<CRenderer::Resolution> list;
    other.GetAvailableResolutions(list);
    const std::vector<CRenderer::Resolution> expected = {
        {640, 480, false}, {640, 480, true}, {1280, 720, true}};
    EXPECT_EQ(list, expected);
}

TEST_F(RendererTest, InitWindowWithUnchangedValuesTouchesNothing) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    fake.world.log.clear();
    EXPECT_TRUE(renderer.InitWindow(false, true, 800, 600));
    EXPECT_TRUE(fake.world.log.empty());
}

TEST_F(RendererTest, WindowedResizeKeepsTheDisplayObjects) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    const int created = fake.world.directDrawCreated;
    owner.invalidated = owner.restoredAll = 0;
    platform::IDirectDraw* before = renderer.GetDirectDraw();
    ASSERT_TRUE(renderer.InitWindow(false, true, 1024, 700));
    EXPECT_EQ(fake.world.directDrawCreated, created);
    EXPECT_EQ(renderer.GetDirectDraw(), before);
    EXPECT_EQ(owner.invalidated, 0);
    EXPECT_EQ(owner.restoredAll, 0);
    EXPECT_EQ(renderer.GetWidth(), 1024u);
    EXPECT_FALSE(renderer.IsDeviceInvalid());
}

TEST_F(RendererTest, SwitchingFullscreenRebuildsEverything) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    const int created = fake.world.directDrawCreated;
    owner.invalidated = owner.restoredAll = 0;
    fake.world.log.clear();
    ASSERT_TRUE(renderer.InitWindow(true, true, 1024, 768));
    EXPECT_EQ(fake.world.directDrawCreated, created + 1);
    EXPECT_EQ(fake.world.directDrawAlive, 1);
    EXPECT_EQ(owner.invalidated, 1);
    EXPECT_EQ(owner.restoredAll, 1);
    EXPECT_EQ(fake.world.Count("SetDisplayMode 1024x768x32"), 1);
    EXPECT_EQ(fake.world.Count("SetCooperativeLevel 17"), 1);  // exclusive full screen

    ASSERT_TRUE(renderer.BeginScene());
    EXPECT_TRUE(renderer.EndScene());
    EXPECT_EQ(fake.world.Count("Flip primary"), 1);

    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));  // and back
    EXPECT_EQ(fake.world.directDrawCreated, created + 2);
    EXPECT_EQ(owner.invalidated, 2);
    EXPECT_EQ(owner.restoredAll, 2);
}

TEST_F(RendererTest, FailedBuildStepLeavesTheDeviceInvalidUntilTheNextScene) {
    fake.world.failures["CreateDevice"] = platform::result::OutOfMemory;
    EXPECT_FALSE(renderer.InitWindow(false, true, 800, 600));
    EXPECT_TRUE(renderer.IsDeviceInvalid());
    EXPECT_FALSE(renderer.BeginScene());
    fake.world.failures.clear();
    ASSERT_TRUE(renderer.BeginScene());  // re-initialises first
    EXPECT_FALSE(renderer.IsDeviceInvalid());
    EXPECT_TRUE(renderer.EndScene());
    EXPECT_EQ(fake.world.Count("Blt primary"), 1);
}

TEST_F(RendererTest, LostDeviceSkipsFramesAndWrongModeRebuilds) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    fake.world.failures["TestCooperativeLevel"] = platform::result::SurfaceLost;
    EXPECT_FALSE(renderer.BeginScene());
    EXPECT_TRUE(renderer.IsDeviceInvalid());
    fake.world.failures["TestCooperativeLevel"] = platform::result::WrongMode;
    owner.restoredAll = 0;
    EXPECT_TRUE(renderer.BeginScene());
    EXPECT_EQ(owner.restoredAll, 1);
    EXPECT_TRUE(renderer.EndScene());
    EXPECT_FALSE(renderer.EndScene());  // not in a scene any more
}

TEST_F(RendererTest, SceneResetsStatesAndClearsToOpaqueBlack) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    fake.world.log.clear();
    ASSERT_TRUE(renderer.BeginScene());
    EXPECT_EQ(fake.world.Count("Clear 4278190080"), 1);
    EXPECT_EQ(fake.world.Count("SetTextureStageState"), 24);
    renderer.EndScene();
}

TEST(RendererResult, NamesAndMessages) {
    EXPECT_EQ(FormatStepFailure(platform::result::SurfaceLost, L"Create surface"),
              L"Create surface failed, result: DDERR_SURFACELOST");
    EXPECT_EQ(FormatStepFailure(static_cast<platform::Result>(0x80001234u), L"Begin scene"),
              L"Begin scene failed, result: Unrecognized error: 0x80001234");
    EXPECT_EQ(GetDirectDrawErrorName(platform::result::InvalidArg), L"DDERR_INVALIDPARAMS");
    EXPECT_EQ(GetDirectDrawErrorName(platform::result::NotImplemented), L"DDERR_UNSUPPORTED");
    EXPECT_EQ(GetDirectDrawErrorName(platform::result::NotInitialized), L"DDERR_NOTINITIALIZED");
    EXPECT_EQ(GetDirectDrawErrorName(platform::result::OutOfMemory), L"E_OUTOFMEMORY");
    EXPECT_EQ(GetDirectDrawErrorName(static_cast<platform::Result>(0x80001234u)), L"80001234");
    EXPECT_FALSE(CheckResult(platform::result::Ok, L"x", 0));
    EXPECT_TRUE(CheckResult(platform::result::Generic, L"x", 0));
}

TEST(RendererViewScale, Letterbox) {
    struct Case {
        int sw, sh;
        unsigned ww, wh;
        float scaleX, scaleY, offsetX, offsetY;
    } cases[] = {
        {0, 0, 1280, 800, 1, 1, 0, 0},
        {1280, 800, 1280, 800, 1, 1, 0, 0},
        {800, 600, 1280, 800, 1066.0f / 800, 800.0f / 600, 107, 0},
        {800, 600, 800, 1000, 1, 600.0f / 600, 0, 200},
        {800, 600, 1600, 1200, 2, 2, 0, 0},
    };
    for (const auto& c : cases) {
        Vector<float> scale, offset;
        ComputeViewScale(c.sw, c.sh, c.ww, c.wh, scale, offset);
        EXPECT_FLOAT_EQ(scale.x, c.scaleX) << c.sw << "x" << c.sh << " in " << c.ww << "x" << c.wh;
        EXPECT_FLOAT_EQ(scale.y, c.scaleY);
        EXPECT_FLOAT_EQ(offset.x, c.offsetX);
        EXPECT_FLOAT_EQ(offset.y, c.offsetY);
    }
    Vector<float> scale, offset;
    ComputeViewScale(800, 600, 1280, 800, scale, offset);
    EXPECT_NEAR(scale.x, 1.3325f, 1e-4);
}

TEST_F(RendererTest, ActiveRectAndGrabMapThroughTheLetterbox) {
    fake.world.log.clear();
    StartFrame(1280, 800);
    renderer.SetSourceResolution(800, 600);
    const Rect<float> active = renderer.GetActiveRect();
    EXPECT_FLOAT_EQ(active.x, 107);
    EXPECT_FLOAT_EQ(active.width, 1066);

    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t w = 0, h = 0;
    ASSERT_TRUE(renderer.GrabBackBuffer(pixels, w, h, Rect<int>(0, 0, 800, 600)));
    auto* back = static_cast<FakeSurface*>(renderer.GetBackBuffer());
    EXPECT_EQ(back->lastLock.left, 107);
    EXPECT_EQ(back->lastLock.right, 1173);
    EXPECT_EQ(w, 1066u);
    EXPECT_EQ(h, 800u);

    // An area reaching outside the source resolution is cut to it first.
    ASSERT_TRUE(renderer.GrabBackBuffer(pixels, w, h, Rect<int>(400, 300, 1000, 1000)));
    EXPECT_EQ(w, 1173u - static_cast<std::uint32_t>(400 * (1066.0f / 800) + 107));
    EXPECT_EQ(h, 400u);

    // An empty area reads everything, honouring the pitch.
    back->bits[static_cast<std::size_t>(back->pitch) * 2] = 0x42;
    ASSERT_TRUE(renderer.GrabBackBuffer(pixels, w, h, Rect<int>()));
    EXPECT_EQ(w, 1280u);
    EXPECT_EQ(pixels[1280 * 2], 0xCDCDCD42u);
    renderer.EndScene();
}

TEST_F(RendererTest, GrabOfA16BitBackBufferFails) {
    fake.world.backBufferBits = 16;
    StartFrame();
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t w = 0, h = 0;
    EXPECT_FALSE(renderer.GrabBackBuffer(pixels, w, h, Rect<int>()));
    renderer.EndScene();
}

TEST_F(RendererTest, ColorIsModulatedAndZeroAlphaDrawsNothing) {
    StartFrame();
    renderer.SetColor(Color(255, 128, 255, 255));
    renderer.RenderLine(Vector<float>(0, 0), Vector<float>(10, 0), Color(200, 200, 200, 255));
    auto v = Drawn();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].diffuse, Color(200, 100, 200, 255).ToPacked());
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);  // half-pixel shift
    EXPECT_FLOAT_EQ(v[1].x, 9.5f);

    renderer.RenderLine(Vector<float>(0, 0), Vector<float>(10, 0), Color(200, 200, 200, 0));
    renderer.SetColor(Color(255, 255, 255, 0));
    renderer.RenderFilledPoly4(Square(0, 0, 10), Color(255, 255, 255, 255));
    EXPECT_EQ(Drawn().size(), 2u);
    renderer.EndScene();
}

TEST_F(RendererTest, MatrixStackComposesInLocalSpace) {
    StartFrame();
    renderer.PushState();
    renderer.ApplyMatrix(misc::MatrixTranslation(100, 0));
    renderer.ApplyMatrix(misc::MatrixScale(2, 2));  // acts first: scale, then move
    renderer.RenderLine(Vector<float>(10, 10), Vector<float>(20, 10), Color());
    renderer.PopState();
    renderer.RenderLine(Vector<float>(10, 10), Vector<float>(20, 10), Color());
    auto v = Drawn();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[0].x, 119.5f);
    EXPECT_FLOAT_EQ(v[0].y, 19.5f);
    EXPECT_FLOAT_EQ(v[2].x, 9.5f);
    renderer.EndScene();
}

TEST_F(RendererTest, FailedStepsAreLoggedWithTheirNames) {
    test::LogService& log = test::LogService::Instance();
    log.Clear();
    fake.world.failures["CreateSurface back"] = platform::result::OutOfMemory;
    EXPECT_FALSE(renderer.InitWindow(false, true, 800, 600));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Critical,
                              L"Create secondary surface failed, result: E_OUTOFMEMORY"));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Trace, L"Initing DDraw..."));
    EXPECT_FALSE(log.HasRecord(L"graphics", L"Finished initing DDraw."));
    fake.world.failures.clear();
    fake.world.failures["CreateClipper"] = platform::result::Unsupported;  // logged, not fatal
    EXPECT_TRUE(renderer.InitDDraw(false));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"CreateClipper failed, result: DDERR_UNSUPPORTED"));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Trace, L"Finished initing DDraw."));

    fake.world.failures["DrawPrimitive"] = static_cast<platform::Result>(0x80001234u);
    ASSERT_TRUE(renderer.BeginScene());
    renderer.RenderLine(Vector<float>(0, 0), Vector<float>(1, 0), Color());
    renderer.EndScene();
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error,
                              L"DrawPrimitiveUP failed, result: Unrecognized error: 0x80001234"));
}

TEST_F(RendererTest, StacksRefusePushesPastTheEndAndPopsOfTheBase) {
    test::LogService& log = test::LogService::Instance();
    log.Clear();
    StartFrame();
    for (int i = 0; i < 1100; ++i) renderer.PushState();
    EXPECT_EQ(renderer.GetStateBlock().GetDepth(), CRenderer::StateBlock::StackSize - 1);
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"state stack full"));
    for (int i = 0; i < 1100; ++i) renderer.PopState();
    EXPECT_EQ(renderer.GetStateBlock().GetDepth(), 0);
    renderer.RenderLine(Vector<float>(0, 0), Vector<float>(1, 0), Color());  // base state still usable
    EXPECT_EQ(Drawn().size(), 2u);
    renderer.EndScene();
}

TEST_F(RendererTest, NestedClipsIntersectAndPopWithTheirLevel) {
    StartFrame();
    renderer.PushState();
    renderer.SetClipPoly(Square(0, 0, 100));
    renderer.SetClipPoly(Square(50, 50, 100));
    const auto* clip = renderer.GetStateBlock().GetClip();
    ASSERT_NE(clip, nullptr);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : *clip) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(minX, 50, 0.01);
    EXPECT_NEAR(maxX, 100, 0.01);

    renderer.PushState();  // deeper levels inherit a copy
    EXPECT_EQ(renderer.GetStateBlock().GetClipTop(), 1);
    renderer.PopState();
    renderer.PopState();
    EXPECT_EQ(renderer.GetStateBlock().GetClip(), nullptr);
    renderer.EndScene();
}

TEST_F(RendererTest, NestedClipWithRepeatedCornersStillClipsByItsWinding) {
    // A diamond cut by the square's right edge: the intersection starts with a repeated corner and
    // three points on that edge, so only the whole outline tells its winding.
    StartFrame();
    Poly<4> square, diamond;
    square.Point(0) = Vector<float>(4, 6);
    square.Point(1) = Vector<float>(9, 6);
    square.Point(2) = Vector<float>(9, 19);
    square.Point(3) = Vector<float>(4, 19);
    diamond.Point(0) = Vector<float>(9, 8);
    diamond.Point(1) = Vector<float>(13, 11);
    diamond.Point(2) = Vector<float>(9, 14);
    diamond.Point(3) = Vector<float>(6, 11);
    renderer.PushState();
    renderer.SetClipPoly(square);
    renderer.SetClipPoly(diamond);
    Poly<4> inside;  // well inside the triangle (9, 8), (9, 14), (6, 11)
    inside.Point(0) = Vector<float>(8, 10.5f);
    inside.Point(1) = Vector<float>(8.5f, 10.5f);
    inside.Point(2) = Vector<float>(8.5f, 11.5f);
    inside.Point(3) = Vector<float>(8, 11.5f);
    renderer.RenderFilledPoly4(inside, Color());
    const auto v = Drawn();
    ASSERT_FALSE(v.empty());
    for (const auto& p : v) {
        EXPECT_NEAR(p.x, 7.75f, 0.3f);
        EXPECT_NEAR(p.y, 10.5f, 0.6f);
    }
    fake.world.draws.clear();
    renderer.RenderFilledPoly4(Square(10, 0, 5), Color());  // right of the square: hidden
    EXPECT_TRUE(Drawn().empty());
    renderer.PopState();
    renderer.EndScene();
}

TEST_F(RendererTest, ClippedFillStaysInsideAndLinesAreNotClipped) {
    StartFrame();
    renderer.PushState();
    renderer.SetClipPoly(Square(0, 0, 50));
    renderer.RenderFilledPoly4(Square(25, 25, 50), Color());
    auto v = Drawn();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.size() % 3, 0u);
    for (const auto& p : v) {
        EXPECT_LE(p.x, 50.01f);
        EXPECT_LE(p.y, 50.01f);
        EXPECT_GE(p.x, 24.49f);
    }
    fake.world.draws.clear();
    renderer.RenderLine(Vector<float>(0, 0), Vector<float>(200, 200), Color());
    v = Drawn();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[1].x, 199.5f);

    // A clip that misses the current one hides everything at this level, lines included.
    fake.world.draws.clear();
    renderer.SetClipPoly(Square(300, 300, 10));
    renderer.RenderLine(Vector<float>(0, 0), Vector<float>(200, 200), Color());
    renderer.RenderFilledPoly4(Square(0, 0, 500), Color());
    EXPECT_TRUE(Drawn().empty());
    renderer.PopState();
    renderer.RenderFilledPoly4(Square(0, 0, 10), Color());
    EXPECT_EQ(Drawn().size(), 6u);
    renderer.EndScene();
}

TEST_F(RendererTest, ClippedOutputBeyondTheStagingIsCutNotOverrun) {
    StartFrame();
    // Eight squares turned about one centre intersect in a 32-sided polygon; a fill over it clips into
    // more triangles than one draw holds.
    for (int i = 0; i < 8; ++i) {
        renderer.PushState();
        renderer.ApplyMatrix(misc::MatrixRotation(i * 3.14159265f / 16, 300, 300));
        renderer.SetClipPoly(Square(200, 200, 200));
        renderer.ApplyMatrix(misc::MatrixInvert(misc::MatrixRotation(i * 3.14159265f / 16, 300, 300)));
    }
    EXPECT_GE(renderer.GetStateBlock().GetClip()->size(), 30u);
    renderer.RenderFilledPoly4(Square(0, 0, 600), Color());
    const auto v = Drawn();
    EXPECT_GT(v.size(), 0u);
    EXPECT_LE(v.size(), static_cast<std::size_t>(CRenderer::StagingSize));
    EXPECT_EQ(v.size() % 3, 0u);
    for (int i = 0; i < 8; ++i) renderer.PopState();
    renderer.EndScene();
}

TEST_F(RendererTest, ClippedTextureCoordinatesFollowTheTriangle) {
    StartFrame();
    CSurface surface(64, 64, CSurface::PF_A8R8G8B8, 0);
    ASSERT_TRUE(renderer.CreateSurface(surface, false));
    CTexture texture(&surface);
    renderer.PushState();
    renderer.SetClipPoly(Square(0, 0, 32));
    renderer.RenderTexture(&texture, 0.5f, 0.5f, Color());  // shift cancels the half pixel
    auto v = Drawn();
    ASSERT_FALSE(v.empty());
    for (const auto& p : v) {
        EXPECT_NEAR(p.u, (p.x + 0.5f - 0.5f) / 64, 1e-4) << p.x;
        EXPECT_NEAR(p.v, (p.y + 0.5f - 0.5f) / 64, 1e-4);
    }
    renderer.PopState();
    renderer.EndScene();
}

TEST_F(RendererTest, TextureBoxRepeatsEdgesAndCentre) {
    StartFrame();
    CSurface surface(90, 90, CSurface::PF_A8R8G8B8, 0);
    ASSERT_TRUE(renderer.CreateSurface(surface, false));
    CTexture texture(&surface);
    renderer.RenderTextureBox(&texture, Rect<float>(0, 0, 200, 100), Rect<int>(), Color());
    auto v = Drawn();
    // 7 columns (corner, 4 whole, 20-wide partial, corner) x 4 bands (corner row, 1 whole, 10-high partial,
    // corner row), six vertices each, merged into one call.
    EXPECT_EQ(v.size(), 7u * 4u * 6u);
    EXPECT_EQ(fake.world.draws.size(), 1u);
    float maxX = 0, maxY = 0;
    for (const auto& p : v) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_FLOAT_EQ(maxX, 199.5f);
    EXPECT_FLOAT_EQ(maxY, 99.5f);

    fake.world.draws.clear();
    renderer.RenderTextureBox(&texture, Rect<float>(0, 0, 90, 90), Rect<int>(), Color());
    EXPECT_EQ(Drawn().size(), 6u);
    fake.world.draws.clear();
    renderer.RenderTextureBox(&texture, Rect<float>(0, 0, 60, 200), Rect<int>(), Color());
    EXPECT_EQ(Drawn().size(), 6u);
    renderer.EndScene();
}

TEST_F(RendererTest, TextureIntoRectangleCutsPartsBySource) {
    StartFrame();
    CSurface left(32, 32, CSurface::PF_A8R8G8B8, 0), right(32, 32, CSurface::PF_A8R8G8B8, 0);
    ASSERT_TRUE(renderer.CreateSurface(left, false));
    ASSERT_TRUE(renderer.CreateSurface(right, false));
    CTexture texture(
        {CTexture::Part(&left, 0, 0, 32, 32, 0, 0), CTexture::Part(&right, 0, 0, 32, 32, 32, 0)});
    EXPECT_EQ(texture.GetRect(), Rect<int>(0, 0, 64, 32));
    // Source (48, 0, 16, 32) lies in the right part only: its surface columns 16..32.
    renderer.RenderTexture(&texture, Rect<float>(0, 0, 32, 64), Rect<int>(48, 0, 16, 32), Color());
    auto v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(fake.world.draws[0].texture0, right.PeekDeviceSurface());
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);
    EXPECT_FLOAT_EQ(v[1].x, 31.5f);
    EXPECT_FLOAT_EQ(v[2].y, 63.5f);

    renderer.RenderTexture(nullptr, 0, 0, Color());              // nothing
    renderer.RenderTexture(&texture, misc::Poly<4>(), Color());  // two parts: nothing
    EXPECT_EQ(Drawn().size(), 6u);
    renderer.EndScene();
}

TEST_F(RendererTest, QuadDrawIsFourTrianglesAroundTheCentre) {
    StartFrame();
    CSurface surface(32, 32, CSurface::PF_A8R8G8B8, 0);
    ASSERT_TRUE(renderer.CreateSurface(surface, false));
    CTexture texture(&surface);
    renderer.RenderTexture(&texture, Square(10, 10, 20), Color());
    auto v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[0].x, 19.5f);
    EXPECT_FLOAT_EQ(v[0].u, 0.5f);
    EXPECT_FLOAT_EQ(v[1].u, 0.0f);  // corner 0
    EXPECT_FLOAT_EQ(v[2].v, 1.0f);  // corner 3
    renderer.EndScene();
}

TEST_F(RendererTest, RectOutlineIsFourLinesInOrder) {
    StartFrame();
    RenderRect(&renderer, Rect<float>(10, 20, 30, 40), Color());
    auto v = Drawn();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(v[0].x, 9.5f);
    EXPECT_FLOAT_EQ(v[1].y, 59.5f);
    EXPECT_FLOAT_EQ(v[2].x, 39.5f);
    EXPECT_FLOAT_EQ(v[7].x, 39.5f);
    renderer.EndScene();
}

TEST_F(RendererTest, CreateSurfaceDescribesFormatAndMipmaps) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    struct Case {
        int w, h, flags, mips;
    } cases[] = {{64, 64, CSurface::FlagMipMaps, 4},
                 {64, 32, CSurface::FlagMipMaps, 0},
                 {16, 16, CSurface::FlagMipMaps, 0},
                 {48, 48, CSurface::FlagMipMaps, 0},
                 {64, 64, 0, 0}};
    for (const auto& c : cases) {
        CSurface s(c.w, c.h, CSurface::PF_A4R4G4B4, c.flags);
        ASSERT_TRUE(renderer.CreateSurface(s, true));
        EXPECT_EQ(s.GetMipCount(), c.mips) << c.w << "x" << c.h;
        platform::SurfaceDesc d;
        s.PeekDeviceSurface()->GetSurfaceDesc(d);
        EXPECT_EQ(d.format.alphaMask, 0xF000u);
        EXPECT_EQ(d.caps2, platform::Caps2TextureManage);
    }
    SetMipMapsDisabled(true);
    CSurface s(64, 64, CSurface::PF_A8R8G8B8, CSurface::FlagMipMaps);
    ASSERT_TRUE(renderer.CreateSurface(s, true));
    EXPECT_EQ(s.GetMipCount(), 0);
    SetMipMapsDisabled(false);
}

TEST_F(RendererTest, CreateSurfaceWaitEndsAtShutdown) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    fake.world.failures["CreateSurface texture"] = platform::result::UnsupportedMode;
    CSurface s(32, 32, CSurface::PF_A8R8G8B8, 0);
    EXPECT_FALSE(renderer.CreateSurface(s, false));  // no wait: one attempt
    EXPECT_EQ(fake.world.Count("CreateSurface texture"), 1);

    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        host.shutDown = true;
    });
    EXPECT_FALSE(renderer.CreateSurface(s, true));
    stopper.join();
    EXPECT_GT(fake.world.Count("CreateSurface texture"), 2);
}

TEST_F(RendererTest, SurfaceCopyTakesPixelsFromBufferOrDevice) {
    ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
    CSurface source(4, 4, CSurface::PF_A8R8G8B8, CSurface::FlagMipMaps | CSurface::FlagLoadOnDemand);
    ASSERT_TRUE(renderer.CreateSurface(source, false));
    source.CreateBuffer();
    for (int i = 0; i < 16; ++i) source.GetPixels()[i] = 0xFF000000u + i;
    source.CommitBits();

    CSurface target(1, 1, CSurface::PF_R5G6B5, 0);
    EXPECT_TRUE(renderer.CreateSurfaceCopy(source, target));
    EXPECT_EQ(target.GetWidth(), 4);
    EXPECT_EQ(target.GetFormat(), CSurface::PF_A8R8G8B8);
    EXPECT_EQ(target.GetFlags(), CSurface::FlagMipMaps);
    ASSERT_NE(target.GetPixels(), nullptr);
    EXPECT_EQ(target.GetPixels()[5], 0xFF000005u);

    source.DropBuffer();  // now from the device surface
    CSurface second(4, 4, CSurface::PF_A8R8G8B8, 0);
    EXPECT_TRUE(renderer.CreateSurfaceCopy(source, second));
    EXPECT_EQ(second.GetPixels()[15], 0xFF00000Fu);
    EXPECT_EQ(source.GetPixels(), nullptr);  // the source is left as it was

    // A load-on-demand source that is not loaded yet is restored before its pixels are read.
    source.Invalidate();
    owner.onRestore = [this](CSurface& s) {
        renderer.CreateSurface(s, false);
        s.CreateBuffer();
        for (int i = 0; i < 16; ++i) s.GetPixels()[i] = 0xFF000100u + i;
        s.CommitBits();
        s.DropBuffer();
    };
    CSurface third(4, 4, CSurface::PF_A8R8G8B8, 0);
    EXPECT_TRUE(renderer.CreateSurfaceCopy(source, third));
    EXPECT_EQ(owner.restored, 1);
    ASSERT_NE(third.GetPixels(), nullptr);
    EXPECT_EQ(third.GetPixels()[3], 0xFF000103u);
    EXPECT_EQ(source.GetFlags() & CSurface::FlagNotLoaded, 0);
}

}  // namespace
}  // namespace brio::graphics
