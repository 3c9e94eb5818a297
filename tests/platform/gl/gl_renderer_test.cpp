// Pixel tests of the renderer on the OpenGL device layer (Mesa's software OpenGL under
// SDL_VIDEODRIVER=offscreen): draw, read the back buffer back, compare with computed values; and a
// context that rasterizes one pixel.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/texture_buffer.h"
#include "platform/gl/gl_window.h"

namespace brio::graphics {
namespace {

using misc::Poly;
using misc::Rect;
using misc::Vector;

// The video subsystem and the GL library stay up for the whole run: unloading the GL driver would leave
// its own leftovers in unknown modules, which the leak checker could not tell apart from ours.
class VideoEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_GL_LoadLibrary(nullptr);  // held too: destroying the last GL window would unload it
    }
};
const auto* const g_Video = ::testing::AddGlobalTestEnvironment(new VideoEnvironment);

struct WindowHost : IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return platform::gl::ToWindowHandle(window); }
    bool IsShutDown() const override { return false; }
    SDL_Window* window = nullptr;
};

std::uint32_t Widen(std::uint32_t v, int bits) {
    return (v << (8 - bits)) | (v >> (2 * bits - 8));
}

Poly<4> Square(float x, float y, float w, float h) {
    Poly<4> p;
    p.Point(0) = Vector<float>(x, y);
    p.Point(1) = Vector<float>(x + w, y);
    p.Point(2) = Vector<float>(x + w, y + h);
    p.Point(3) = Vector<float>(x, y + h);
    return p;
}

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Open(64, 64);
    }
    void TearDown() override {
        platform::gl::SetRasterArea(platform::gl::RasterArea::WholeFrame);
        renderer.reset();
        if (host.window) SDL_DestroyWindow(host.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Open(int w, int h) {
        platform::gl::SetWindowGlAttributes();
        host.window =
            SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN | platform::gl::RequiredWindowFlags);
        ASSERT_NE(host.window, nullptr) << SDL_GetError();
        renderer = std::make_unique<CRenderer>(&host);
        ASSERT_TRUE(renderer->InitWindow(false, true, w, h));
    }
    /// The whole back buffer of the frame in progress.
    void Grab() { ASSERT_TRUE(renderer->GrabBackBuffer(pixels, width, height, Rect<int>())); }
    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
    }
    static void ExpectNear(std::uint32_t got, std::uint32_t want, int tolerance, const std::string& where) {
        for (int shift = 0; shift < 24; shift += 8) {
            const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
            EXPECT_LE(std::abs(g - w), tolerance) << where << std::hex << " got " << got << " want " << want;
        }
    }
    /// A w x h surface of the format filled by f(x, y), committed.
    std::unique_ptr<CSurface> MakeSurface(int w, int h, int format, int flags, std::uint32_t (*f)(int, int)) {
        auto s = std::make_unique<CSurface>(w, h, format, flags);
        EXPECT_TRUE(renderer->CreateSurface(*s, false));
        s->CreateBuffer();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->GetPixels()[y * w + x] = f(x, y);
        s->CommitBits();
        return s;
    }

    WindowHost host;
    std::unique_ptr<CRenderer> renderer;
    std::unique_ptr<std::uint32_t[]> pixels;
    std::uint32_t width = 0, height = 0;
};

TEST_F(GlRendererTest, ContextIsDesktopOpenGlWithTwoTextureUnits) {
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.find("OpenGL ES"), std::string::npos) << version;
    EXPECT_GE(version.compare(0, 3, "2.1"), 0) << version;
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    EXPECT_GE(units, 2);
}

TEST_F(GlRendererTest, FilledPolygonAndLine) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderFilledPoly4(Square(10, 10, 20, 20), Color(255, 0, 0, 255));
    renderer->RenderLine(Vector<float>(5, 40.5f), Vector<float>(50, 40.5f), Color(0, 255, 0, 255));
    Grab();
    EXPECT_EQ(At(10, 10), 0xFF0000u);
    EXPECT_EQ(At(29, 29), 0xFF0000u);
    EXPECT_EQ(At(30, 30), 0u);
    EXPECT_EQ(At(9, 10), 0u);
    EXPECT_EQ(At(10, 9), 0u);
    for (int x = 6; x < 49; ++x) EXPECT_EQ(At(x, 40), 0x00FF00u) << x;
    EXPECT_EQ(At(20, 39), 0u);
    EXPECT_EQ(At(20, 41), 0u);
    EXPECT_TRUE(renderer->EndScene());
}

TEST_F(GlRendererTest, TexturedQuadIsModulatedByTheColour) {
    auto surface = MakeSurface(4, 4, CSurface::PF_A8R8G8B8, 0, [](int x, int y) {
        return 0xFF000000u | (x * 60u << 16) | (y * 60u << 8) | 200u;
    });
    CTexture texture(surface.get());
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderTexture(&texture, 8, 8, Color(255, 128, 255, 255));
    Grab();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint32_t want = ((x * 60u) << 16) | (((y * 60u) * 128 / 255) << 8) | 200u;
            ExpectNear(At(8 + x, 8 + y), want, 2, "texel " + std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_EQ(At(12, 8), 0u);
    EXPECT_EQ(At(7, 8), 0u);
    renderer->EndScene();
}

TEST_F(GlRendererTest, AOnePixelFrameBindsAndDrawsTexturesButFillsOnlyItsBottomLeftPixel) {
    auto surface = MakeSurface(4, 4, CSurface::PF_A8R8G8B8, 0, [](int, int) { return 0xFF3366CCu; });
    CTexture texture(surface.get());
    platform::gl::SetRasterArea(platform::gl::RasterArea::OnePixel);
    ASSERT_TRUE(renderer->BeginScene());
    platform::gl::SetRasterArea(platform::gl::RasterArea::WholeFrame);  // the frame keeps its own area
    Grab();
    const std::unique_ptr<std::uint32_t[]> before = std::move(pixels);
    renderer->RenderTexture(&texture, Rect<float>(0, 0, 64, 64), Rect<int>(), Color(255, 255, 255, 255));
    renderer->RenderFilledPoly4(Square(0, 0, 8, 8), Color(255, 0, 0, 255));
    Grab();
    EXPECT_EQ(At(0, 63), 0x3366CCu) << "the texture was uploaded and drawn";
    int changed = 0;  // outside the scissor's pixel the buffer keeps what it held
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        changed += (pixels[i] & 0xFFFFFF) != (before[i] & 0xFFFFFF);
    EXPECT_EQ(changed, 1);
    renderer->RenderFilledPoly4(Square(0, 63, 1, 1), Color(0, 255, 0, 255));  // no more than that pixel
    Grab();
    EXPECT_EQ(At(0, 63), 0x00FF00u);
    renderer->EndScene();
    ASSERT_TRUE(renderer->BeginScene());  // the next frame takes the whole area
    renderer->RenderFilledPoly4(Square(0, 0, 8, 8), Color(255, 0, 0, 255));
    Grab();
    EXPECT_EQ(At(4, 4), 0xFF0000u);
    renderer->EndScene();
}

TEST_F(GlRendererTest, AlphaAndAdditiveBlending) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderFilledPoly4(Square(0, 0, 32, 32), Color(255, 255, 255, 255));
    renderer->RenderFilledPoly4(Square(0, 0, 16, 16), Color(255, 0, 0, 128));
    renderer->RenderFilledPoly4(Square(32, 0, 32, 32), Color(100, 100, 100, 255));
    renderer->PushState();
    renderer->SetBlendMode(CRenderer::BlendAdditive);
    renderer->RenderFilledPoly4(Square(32, 0, 16, 16), Color(100, 50, 0, 255));
    renderer->RenderFilledPoly4(Square(48, 16, 16, 16), Color(200, 200, 200, 128));
    renderer->PopState();
    Grab();
    ExpectNear(At(4, 4), 0xFF7F7Fu, 2, "normal blend");
    ExpectNear(At(20, 20), 0xFFFFFFu, 0, "outside");
    ExpectNear(At(36, 4), 0xC89664u, 1, "additive");
    ExpectNear(At(52, 20), 0xC8C8C8u, 2, "additive with alpha");
    ExpectNear(At(36, 20), 0x646464u, 0, "untouched");
    renderer->EndScene();
}

TEST_F(GlRendererTest, NestedClipsKeepTheirIntersection) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->PushState();
    renderer->SetClipPoly(Square(0, 0, 40, 40));
    renderer->SetClipPoly(Square(20, 20, 40, 40));
    renderer->RenderFilledPoly4(Square(0, 0, 64, 64), Color(0, 0, 255, 255));
    renderer->PopState();
    renderer->RenderFilledPoly4(Square(60, 60, 4, 4), Color(255, 255, 0, 255));
    Grab();
    EXPECT_EQ(At(20, 20), 0x0000FFu);
    EXPECT_EQ(At(39, 39), 0x0000FFu);
    EXPECT_EQ(At(19, 30), 0u);
    EXPECT_EQ(At(40, 30), 0u);
    EXPECT_EQ(At(30, 40), 0u);
    EXPECT_EQ(At(62, 62), 0xFFFF00u);  // popped: no clip
    renderer->EndScene();
}

TEST_F(GlRendererTest, TransformAndColourStacks) {
    ASSERT_TRUE(renderer->BeginScene());
    renderer->PushState();
    renderer->ApplyMatrix(misc::MatrixTranslation(30, 5));
    renderer->SetColor(Color(0, 255, 0, 255));
    renderer->PushState();
    renderer->ApplyMatrix(misc::MatrixScale(2, 2));
    renderer->SetColor(Color(0, 128, 0, 255));
    renderer->RenderFilledPoly4(Square(0, 10, 5, 5), Color(255, 255, 255, 255));
    renderer->PopState();
    renderer->RenderFilledPoly4(Square(0, 0, 10, 5), Color(255, 255, 255, 255));
    renderer->PopState();
    renderer->RenderFilledPoly4(Square(0, 0, 10, 10), Color(255, 255, 255, 255));
    Grab();
    EXPECT_EQ(At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(At(9, 9), 0xFFFFFFu);
    EXPECT_EQ(At(30, 5), 0x00FF00u);
    EXPECT_EQ(At(39, 9), 0x00FF00u);
    EXPECT_EQ(At(30, 25), 0x008000u);  // scaled 2x, then moved
    EXPECT_EQ(At(39, 34), 0x008000u);
    EXPECT_EQ(At(40, 25), 0u);
    renderer->EndScene();
}

TEST_F(GlRendererTest, SurfaceFormatsUploadAndMipmapsDraw) {
    struct Case {
        int format;
        std::uint32_t pixel;
    } cases[] = {
        {CSurface::PF_R5G6B5, 0xFF8040C0u},   {CSurface::PF_A1R5G5B5, 0xFF8040C0u},
        {CSurface::PF_A4R4G4B4, 0xFF8040C0u}, {CSurface::PF_A8R8G8B8, 0xFF8040C0u},
        {CSurface::PF_X8R8G8B8, 0x008040C0u},  // no alpha channel: drawn opaque
    };
    static std::uint32_t current = 0;
    ASSERT_TRUE(renderer->BeginScene());
    int column = 0;
    for (const auto& c : cases) {
        current = c.pixel;
        auto surface = MakeSurface(4, 4, c.format, 0, [](int, int) { return current; });
        CTexture texture(surface.get());
        renderer->RenderTexture(&texture, column * 8.0f, 0, Color(255, 255, 255, 255));
        renderer->GetBatch().Flush();
        // The device widens channels by repeating their top bits.
        const std::uint32_t stored = ConvertToFormat(c.format, c.pixel);
        std::uint32_t want = c.pixel & 0xFFFFFF;
        if (c.format == CSurface::PF_R5G6B5)
            want =
                Widen(stored >> 11, 5) << 16 | Widen((stored >> 5) & 0x3F, 6) << 8 | Widen(stored & 0x1F, 5);
        else if (c.format == CSurface::PF_A1R5G5B5)
            want = Widen((stored >> 10) & 0x1F, 5) << 16 | Widen((stored >> 5) & 0x1F, 5) << 8 |
                   Widen(stored & 0x1F, 5);
        else if (c.format == CSurface::PF_A4R4G4B4)
            want = Widen((stored >> 8) & 0xF, 4) << 16 | Widen((stored >> 4) & 0xF, 4) << 8 |
                   Widen(stored & 0xF, 4);
        Grab();
        ExpectNear(At(column * 8 + 1, 1), want, 1, "format " + std::to_string(c.format));
        ++column;
    }
    // A 64 x 64 mipmapped texture shrunk to 16 x 16 samples the smaller levels.
    auto mipped = MakeSurface(64, 64, CSurface::PF_A8R8G8B8, CSurface::FlagMipMaps,
                              [](int x, int) { return (x % 2) ? 0xFFFFFFFFu : 0xFF000000u; });
    EXPECT_EQ(mipped->GetMipCount(), 4);
    CTexture texture(mipped.get());
    renderer->RenderTexture(&texture, Rect<float>(0, 32, 16, 16), Rect<int>(), Color(255, 255, 255, 255));
    Grab();
    ExpectNear(At(8, 40), 0x7F7F7Fu, 3, "mip level average");
    renderer->EndScene();
}

TEST_F(GlRendererTest, DotProductAndSecondStage) {
    auto normal = MakeSurface(4, 4, CSurface::PF_A8R8G8B8, 0, [](int, int) { return 0xFFFF8080u; });  // +x
    auto grey = MakeSurface(4, 4, CSurface::PF_A8R8G8B8, 0, [](int, int) { return 0xFF808080u; });
    CTexture texture(normal.get());
    ASSERT_TRUE(renderer->BeginScene());
    CPrimitiveBatch& batch = renderer->GetBatch();
    batch.SetStageState(0, platform::StageColorOp, platform::top::DotProduct3);
    batch.SetStageState(0, platform::StageColorArg2, platform::arg::Diffuse);
    renderer->RenderTexture(&texture, 0, 0, Color(255, 128, 128, 255));  // light along +x: lit
    renderer->RenderTexture(&texture, 8, 0, Color(128, 128, 255, 255));  // light along +z: dark
    batch.SetTexture(1, grey->GetDeviceSurface());
    batch.SetStageState(1, platform::StageColorOp, platform::top::Modulate);
    batch.SetStageState(1, platform::StageAlphaOp, platform::top::SelectArg2);
    renderer->RenderTexture(&texture, 16, 0, Color(255, 128, 128, 255));  // lit, then halved
    Grab();
    ExpectNear(At(1, 1), 0xFFFFFFu, 3, "lit");
    ExpectNear(At(9, 1), 0x000000u, 3, "dark");
    ExpectNear(At(17, 1), 0x808080u, 3, "second stage");
    renderer->EndScene();
}

TEST_F(GlRendererTest, WindowedResizeKeepsTexturesAndModeChangeRebuilds) {
    auto surface = MakeSurface(4, 4, CSurface::PF_A8R8G8B8, 0, [](int, int) { return 0xFF00FFFFu; });
    CTexture texture(surface.get());
    platform::IDirectDraw* before = renderer->GetDirectDraw();
    // Smaller: the offscreen video driver keeps the drawable at its first size.
    SDL_SetWindowSize(host.window, 48, 40);
    ASSERT_TRUE(renderer->InitWindow(false, true, 48, 40));
    EXPECT_EQ(renderer->GetDirectDraw(), before);
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderTexture(&texture, 40, 30, Color(255, 255, 255, 255));
    Grab();
    EXPECT_EQ(width, 48u);
    EXPECT_EQ(height, 40u);
    EXPECT_EQ(At(41, 31), 0x00FFFFu);
    EXPECT_EQ(At(41, 35), 0u);
    EXPECT_TRUE(renderer->EndScene());

    // Rebuilding the display objects (the path of a full-screen switch and of a lost device) makes a
    // new context; managed textures upload into it again.
    ASSERT_TRUE(renderer->InitDDraw(false));
    EXPECT_TRUE(surface->IsValid());
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderTexture(&texture, 0, 0, Color(255, 255, 255, 255));
    Grab();
    EXPECT_EQ(At(1, 1), 0x00FFFFu);
    EXPECT_TRUE(renderer->EndScene());
}

class GlLetterboxTest : public GlRendererTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        Open(1280, 800);
    }
};

TEST_F(GlLetterboxTest, SourceResolutionIsScaledBetweenBlackBars) {
    renderer->SetSourceResolution(800, 600);
    EXPECT_FLOAT_EQ(renderer->GetOffset().x, 107);
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderFilledPoly4(Square(0, 0, 800, 600), Color(255, 255, 255, 255));
    renderer->RenderFilledPoly4(Square(400, 300, 400, 300), Color(255, 0, 0, 255));
    Grab();
    EXPECT_EQ(At(50, 400), 0u);
    EXPECT_EQ(At(106, 400), 0u);
    EXPECT_EQ(At(107, 400), 0xFFFFFFu);
    EXPECT_EQ(At(1172, 10), 0xFFFFFFu);  // the drawn area ends at 1172
    EXPECT_EQ(At(1173, 400), 0u);
    EXPECT_EQ(At(1270, 400), 0u);
    EXPECT_EQ(At(1000, 700), 0xFF0000u);

    // The grabbed area in source coordinates maps through scale and offset.
    ASSERT_TRUE(renderer->GrabBackBuffer(pixels, width, height, Rect<int>(400, 300, 400, 300)));
    EXPECT_EQ(width, 1173u - 640u);  // 400 * 1.3325 + 107 = 640
    EXPECT_EQ(height, 400u);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[static_cast<std::size_t>(height - 1) * width + width - 1] & 0xFFFFFF, 0xFF0000u);
    renderer->EndScene();
}

}  // namespace
}  // namespace brio::graphics

namespace brio::graphics {
namespace {

TEST_F(GlRendererTest, FullscreenSwitchRebuildsAndDraws) {
    auto surface = MakeSurface(4, 4, CSurface::PF_A8R8G8B8, 0, [](int, int) { return 0xFFFF00FFu; });
    CTexture texture(surface.get());
    if (!renderer->InitWindow(true, true, 64, 64)) GTEST_SKIP() << "no full-screen mode on this video driver";
    EXPECT_TRUE(renderer->IsFullscreen());
    ASSERT_TRUE(renderer->BeginScene());
    renderer->RenderTexture(&texture, 2, 2, Color(255, 255, 255, 255));
    Grab();
    EXPECT_EQ(At(3, 3), 0xFF00FFu);
    EXPECT_TRUE(renderer->EndScene());
    ASSERT_TRUE(renderer->InitWindow(false, true, 64, 64));
    EXPECT_FALSE(renderer->IsFullscreen());
}

}  // namespace
}  // namespace brio::graphics
