// Images: defaults and rectangles, the animation timer (pause, speed, copies), loading from a settings
// group, placement of the draw on the recording fake device, and pixels drawn by the OpenGL device.
#include "engine/graphics/image.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "platform/gl/gl_window.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::graphics {
namespace {

using core::CSettings;
using misc::Matrix;
using misc::Rect;
using misc::Vector;

/// cols x 1 cells of cellW x h on the surface, each frame showing for time.
CAnimatedTexture Sheet(CSurface* surface, int cols, int cellW, int h, float time) {
    std::vector<CTexture> frames;
    std::vector<std::int32_t> map;
    for (int c = 0; c < cols; ++c) {
        frames.emplace_back(std::vector<CTexture::Part>{CTexture::Part(surface, c * cellW, 0, cellW, h)});
        frames.back().SetTime(time);
        map.push_back(c);
    }
    CAnimatedTexture t;
    t.SetFrames(std::move(frames));
    t.SetFrameMap(std::move(map));
    t.SetSize(cellW, h);
    t.UpdateTotalTime();
    return t;
}

CAnimatedTexture Still(CSurface* surface) {
    CAnimatedTexture t;
    t.SetFrames({CTexture(surface)});
    t.SetSize(surface->GetWidth(), surface->GetHeight());
    return t;
}

std::unique_ptr<CSettings> ParseTree(const std::string& xml) {
    auto tree = std::make_unique<CSettings>();
    const std::string text = "<?xml version=\"1.0\"?>" + xml;
    EXPECT_TRUE(tree->ParseXml(text.data(), text.size()));
    return tree;
}

class ImageTest : public ::testing::Test {
protected:
    ImageTest() { CImage::SetTimeManager(&time); }
    ~ImageTest() override { CImage::SetTimeManager(nullptr); }

    /// Lets the given milliseconds pass on the time manager's clock and updates the timer tree.
    void Advance(double ms) {
        now += ms;
        time.Update();
    }
    std::size_t TimerCount() const { return time.GetRoot()->GetChildren().size(); }

    double now = 0;
    core::CTimeManager time{[this] { return now; }};
    CSurface stillSurface{64, 32, CSurface::PF_A8R8G8B8, 0};
    CSurface sheetSurface{64, 16, CSurface::PF_A8R8G8B8, 0};
    CAnimatedTexture still = Still(&stillSurface);
    CAnimatedTexture walk = Sheet(&sheetSurface, 4, 16, 16, 100.0f);
};

TEST_F(ImageTest, DefaultsAndRectangles) {
    CImage empty;
    EXPECT_EQ(empty.GetTexture(), nullptr);
    EXPECT_EQ(empty.GetTextureSize(), Vector<int>(0, 0));
    EXPECT_EQ(empty.GetFrameCount(), 0u);
    EXPECT_EQ(empty.GetAnimationK(), 1.0f);
    EXPECT_EQ(empty.GetTime(), 0.0f);
    empty.SetFrame(2);
    empty.PauseAnimation(true);
    EXPECT_EQ(empty.GetCurrentFrame(), nullptr);

    CImage image(&still);
    EXPECT_EQ(image.GetTimer(), nullptr);
    EXPECT_EQ(image.GetRect(), Rect<float>(0, 0, 64, 32));
    EXPECT_EQ(image.GetSourceRect(), Rect<int>(0, 0, 64, 32));
    EXPECT_EQ(image.GetColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(image.GetScale(), 1.0f);
    EXPECT_EQ(image.GetTransformationMatrix(), misc::MatrixIdentity());
    EXPECT_EQ(image.GetTextureSize(), Vector<int>(64, 32));
    image.SetRect(Rect<float>(10, 20, 0, 0));
    EXPECT_EQ(image.GetRect(), Rect<float>(10, 20, 64, 32));
    image.SetSourceRect(Rect<int>(4, 4, 8, 8));
    EXPECT_EQ(image.GetSourceRect(), Rect<int>(4, 4, 8, 8));
    image.SetSourceRect(Rect<int>(8, 8, -1, 5));  // the whole texture, cut to the frame
    EXPECT_EQ(image.GetSourceRect(), Rect<int>(8, 8, 56, 24));
}

TEST_F(ImageTest, AnimationFollowsItsTimer) {
    CImage image(&walk);
    ASSERT_NE(image.GetTimer(), nullptr);
    EXPECT_TRUE(image.IsAnimated());
    EXPECT_EQ(image.GetFrameCount(), 4u);
    image.SetSourceRect(Rect<int>(1, 2, 3, 4));
    EXPECT_EQ(image.GetSourceRect(), Rect<int>(0, 0, 0, 0));  // animated images draw whole frames
    EXPECT_EQ(image.GetCurrentFrame(), &walk.GetFrames()[0]);

    Advance(150);
    EXPECT_FLOAT_EQ(image.GetTime(), 150);
    EXPECT_EQ(image.GetCurrentFrame(), &walk.GetFrames()[1]);
    image.SetAnimationK(2);
    EXPECT_EQ(image.GetAnimationK(), 2.0f);
    Advance(100);
    EXPECT_EQ(image.GetCurrentFrame(), &walk.GetFrames()[3]);
    image.PauseAnimation(true);
    image.PauseAnimation(true);
    image.PauseAnimation(false);
    Advance(100);  // still paused once
    EXPECT_FLOAT_EQ(image.GetTime(), 350);
    image.PauseAnimation(false);
    Advance(50);
    EXPECT_FLOAT_EQ(image.GetTime(), 450);
    EXPECT_EQ(image.GetCurrentFrame(), &walk.GetFrames()[0]);  // wrapped
    image.SetFrame(2);
    EXPECT_FLOAT_EQ(image.GetTime(), 200);
    image.SetTime(399);
    EXPECT_EQ(image.GetCurrentFrame(), &walk.GetFrames()[3]);

    image.Init();  // the same timer, back at 0 and speed 1
    EXPECT_EQ(image.GetTime(), 0.0f);
    EXPECT_EQ(image.GetAnimationK(), 1.0f);
    EXPECT_EQ(TimerCount(), 1u);
}

TEST_F(ImageTest, CopiesHaveTheirOwnTimers) {
    {
        CImage image(&walk);
        Advance(120);
        image.SetAnimationK(0.5f);
        CImage copy(image);
        ASSERT_NE(copy.GetTimer(), nullptr);
        EXPECT_NE(copy.GetTimer(), image.GetTimer());
        EXPECT_FLOAT_EQ(copy.GetTime(), 120);
        EXPECT_EQ(copy.GetAnimationK(), 0.5f);
        EXPECT_EQ(TimerCount(), 2u);
        copy.PauseAnimation(true);
        Advance(100);
        EXPECT_FLOAT_EQ(image.GetTime(), 170);
        EXPECT_FLOAT_EQ(copy.GetTime(), 120);

        CImage other(&still);
        other = image;  // takes a copy of the timer
        EXPECT_EQ(TimerCount(), 3u);
        other = CImage(&still);  // a still image has none
        EXPECT_EQ(other.GetTimer(), nullptr);
        EXPECT_EQ(TimerCount(), 2u);
        other = other;
        copy = image;
        EXPECT_EQ(TimerCount(), 2u);
        EXPECT_FALSE(copy.GetTimer()->IsPaused());
    }
    EXPECT_EQ(TimerCount(), 0u);
}

TEST_F(ImageTest, SetTextureKeepsOrResetsTheImage) {
    CImage image(&still);
    image.SetRect(Rect<float>(5, 6, 7, 8));
    image.SetTexture(&walk, false);  // keeps the rectangle, takes a timer for the animation
    EXPECT_EQ(image.GetRect(), Rect<float>(5, 6, 7, 8));
    ASSERT_NE(image.GetTimer(), nullptr);
    image.SetTexture(&still, true);
    EXPECT_EQ(image.GetTimer(), nullptr);
    EXPECT_EQ(image.GetRect(), Rect<float>(0, 0, 64, 32));
    EXPECT_EQ(TimerCount(), 0u);

    CImage::SetTimeManager(nullptr);  // without a time manager images just do not animate
    CImage frozen(&walk);
    EXPECT_EQ(frozen.GetTimer(), nullptr);
    EXPECT_EQ(frozen.GetCurrentFrame(), &walk.GetFrames()[0]);
}

TEST_F(ImageTest, LoadsFromASettingsGroup) {
    test::TempDir dir{"resources"};
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    codec_test::PngImage png;
    png.width = 64;
    png.height = 32;
    png.rows.assign(64 * 32 * 3, 0x80);
    ASSERT_TRUE(codec_test::WritePng((dir.Path() / "box.png").string(), png));
    {
        core::CResourceManager manager;  // no renderer: surfaces load on demand only
        auto resources =
            ParseTree(R"(<R><group flags="load_on_demand"><image id="box" file="box.png"/></group></R>)");
        manager.LoadResources(*resources);
        ASSERT_NE(manager.GetTexture(L"box"), nullptr);

        auto tree = ParseTree(R"(<images>
            <image image_id="box" x="3" y="4" angle="1.5708" center_x="1000000" center_y="1000000"/>
            <image image_id="box" x="1" width="10" src_rect="2 3 4 5" scale="2" color="#128 255 0 0"/>
            <image image_id="box" angle="0.5" center_x="5"/>
            <image image_id="missing"/>
        </images>)");
        const auto& groups = tree->GetFirstChild().GetChildren();
        CImage turned, scaled, plain, missing;
        ASSERT_TRUE(turned.Load(*groups[0]));
        EXPECT_EQ(turned.GetTexture(), manager.GetTexture(L"box"));
        EXPECT_EQ(turned.GetRect(), Rect<float>(3, 4, 64, 32));
        EXPECT_EQ(turned.GetTransformationMatrix(), misc::MatrixRotation(1.5708f, 32, 16));
        ASSERT_TRUE(scaled.Load(*groups[1]));
        EXPECT_EQ(scaled.GetRect(), Rect<float>(1, 0, 10, 32));
        EXPECT_EQ(scaled.GetSourceRect(), Rect<int>(2, 3, 4, 5));
        EXPECT_EQ(scaled.GetScale(), 2.0f);
        EXPECT_EQ(scaled.GetColor(), Color(255, 0, 0, 128));
        EXPECT_EQ(scaled.GetTransformationMatrix(), misc::MatrixIdentity());
        ASSERT_TRUE(plain.Load(*groups[2]));  // one centre coordinate alone is not used
        EXPECT_EQ(plain.GetTransformationMatrix(), misc::MatrixRotation(0.5f));
        EXPECT_FALSE(missing.Load(*groups[3]));
        EXPECT_EQ(missing.GetTexture(), nullptr);

        CImage byId(L"box");
        EXPECT_EQ(byId.GetTexture(), manager.GetTexture(L"box"));
        EXPECT_EQ(CImage(L"nothing").GetTexture(), nullptr);
    }
    std::filesystem::current_path(previous);
}

TEST(ImageLifetime, ImagesMayOutliveTheTimeManager) {
    CSurface surface(32, 16, CSurface::PF_A8R8G8B8, 0);
    const CAnimatedTexture walk = Sheet(&surface, 2, 16, 16, 10.0f);
    auto time = std::make_unique<core::CTimeManager>([] { return 0.0; });
    CImage::SetTimeManager(time.get());
    auto image = std::make_unique<CImage>(&walk);
    ASSERT_NE(image->GetTimer(), nullptr);
    CImage::SetTimeManager(nullptr);
    time.reset();  // frees the image's timer with the rest of the tree
    image.reset();
}

// ---- drawing on the recording fake ----

struct FakeHost : IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

class ImageDrawTest : public ImageTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(renderer.InitWindow(false, true, 800, 600));
        renderer.SetSourceResolution(800, 600);
        ASSERT_TRUE(renderer.CreateSurface(stillSurface, false));
        ASSERT_TRUE(renderer.CreateSurface(sheetSurface, false));
        ASSERT_TRUE(renderer.BeginScene());
        fake.world.draws.clear();
    }
    void TearDown() override { renderer.EndScene(); }
    /// Bounds (min x, min y, max x, max y) and u range of everything drawn since the last call.
    struct Drawn {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, u1 = -1e9f;
        std::size_t count = 0;
    };
    Drawn Take() {
        renderer.GetBatch().Flush();
        Drawn d;
        for (const auto& draw : fake.world.draws) {
            const auto* v = reinterpret_cast<const Vertex*>(draw.data.data());
            for (std::uint32_t i = 0; i < draw.count; ++i) {
                d.x0 = std::min(d.x0, v[i].x);
                d.y0 = std::min(d.y0, v[i].y);
                d.x1 = std::max(d.x1, v[i].x);
                d.y1 = std::max(d.y1, v[i].y);
                d.u0 = std::min(d.u0, v[i].u);
                d.u1 = std::max(d.u1, v[i].u);
                ++d.count;
            }
        }
        fake.world.draws.clear();
        return d;
    }

    test::FakeWorldScope fake;
    FakeHost host;
    CRenderer renderer{&host, &test::CreateFakeDirectDraw};
};

TEST_F(ImageDrawTest, PlacementScaleAndWholePixels) {
    CImage image(&still);
    image.SetScale(2);
    image.SetFlags(CImage::FlagIntDest);
    image.Draw(&renderer, Rect<float>(0.5f, 0.5f, 10.7f, 10.2f));
    Drawn d = Take();
    ASSERT_GT(d.count, 0u);
    // (0, 0, 21, 20) in pixel centres.
    EXPECT_FLOAT_EQ(d.x0, -0.5f);
    EXPECT_FLOAT_EQ(d.y0, -0.5f);
    EXPECT_FLOAT_EQ(d.x1, 20.5f);
    EXPECT_FLOAT_EQ(d.y1, 19.5f);

    CImage natural(&still);
    natural.SetRect(Rect<float>(10, 20, 0, 0));
    natural.SetTransformationMatrix(misc::MatrixTranslation(100, 0));
    natural.Draw(&renderer);
    d = Take();
    EXPECT_FLOAT_EQ(d.x0, 109.5f);
    EXPECT_FLOAT_EQ(d.x1, 173.5f);
    EXPECT_FLOAT_EQ(d.y1, 51.5f);
    EXPECT_EQ(renderer.GetStateBlock().GetDepth(), 0);  // the state was popped

    natural.DrawTransformed(&renderer, misc::MatrixIdentity());
    EXPECT_FLOAT_EQ(Take().x0, 9.5f);
    natural.SetColor(Color(255, 255, 255, 0));  // no alpha: nothing
    natural.Draw(&renderer);
    EXPECT_EQ(Take().count, 0u);
    CImage().Draw(&renderer);
    EXPECT_EQ(Take().count, 0u);
}

TEST_F(ImageDrawTest, DrawsTheFrameOfItsTime) {
    CImage image(&walk);
    image.Draw(&renderer);
    Drawn d = Take();
    EXPECT_NEAR(d.u0, 0.0f, 1e-3);
    EXPECT_NEAR(d.u1, 0.25f, 1e-3);
    Advance(250);
    image.Draw(&renderer);
    d = Take();
    EXPECT_NEAR(d.u0, 0.5f, 1e-3);
    EXPECT_NEAR(d.u1, 0.75f, 1e-3);
    EXPECT_FLOAT_EQ(d.x1, 15.5f);
}

TEST_F(ImageDrawTest, BuildVerticesGivesWhatDrawWouldDrawAndDrawsNothing) {
    CImage image(&still);
    image.SetRect(Rect<float>(10, 20, 0, 0));
    std::vector<std::vector<Vertex>> lists;
    ASSERT_TRUE(image.BuildVertices(&renderer, lists));
    EXPECT_EQ(Take().count, 0u);  // nothing reached the device
    ASSERT_FALSE(lists.empty());
    std::size_t built = 0;
    float x0 = 1e9f, x1 = -1e9f;
    for (const auto& list : lists) {
        built += list.size();
        for (const Vertex& v : list) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
        }
    }
    image.Draw(&renderer);
    const Drawn drawn = Take();
    EXPECT_EQ(built, drawn.count);
    EXPECT_FLOAT_EQ(x0, drawn.x0);
    EXPECT_FLOAT_EQ(x1, drawn.x1);

    image.SetFlags(CImage::FlagBoxImage);
    EXPECT_FALSE(image.BuildVertices(&renderer, lists));
    EXPECT_FALSE(CImage().BuildVertices(&renderer, lists));
}

// ---- pixels on the OpenGL device ----

struct WindowHost : IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return platform::gl::ToWindowHandle(window); }
    bool IsShutDown() const override { return false; }
    SDL_Window* window = nullptr;
};

TEST(ImagePixels, DrawsItsFrameWithItsRectangleTransformAndColour) {
    // Video and the GL library stay up until the process ends: an unloaded GL driver leaves leftovers in
    // unknown modules that the leak checker cannot tell apart from ours.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_LoadLibrary(nullptr);
    test::TempDir dir{"resources"};
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    // Two 4 x 4 cells: red, then green.
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? 0xFFFF0000u : 0xFF00FF00u);
    codec_test::WriteFile((dir.Path() / "cells.tga").string(), codec_test::MakeTga(8, 4, pixels));
    {
        double now = 0;
        core::CTimeManager time([&now] { return now; });
        CImage::SetTimeManager(&time);
        WindowHost host;
        platform::gl::SetWindowGlAttributes();
        host.window =
            SDL_CreateWindow("image", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | platform::gl::RequiredWindowFlags);
        ASSERT_NE(host.window, nullptr) << SDL_GetError();
        {
            core::CResourceManager manager;
            CRenderer renderer(&host);
            manager.SetRenderer(&renderer);
            ASSERT_TRUE(renderer.InitWindow(false, true, 64, 64));
            auto resources =
                ParseTree(R"(<R><image id="cells" file="cells.tga" cols="2" frame_delay="100"/></R>)");
            manager.LoadResources(*resources);
            CImage image(L"cells");
            ASSERT_TRUE(image.IsAnimated());
            image.SetRect(Rect<float>(8, 8, 8, 4));  // stretched to twice the width
            image.SetTransformationMatrix(misc::MatrixTranslation(16, 0));
            image.SetColor(Color(128, 255, 255, 255));

            auto frame = [&](std::uint32_t& inside, std::uint32_t& outside) {
                ASSERT_TRUE(renderer.BeginScene());
                image.Draw(&renderer);
                std::unique_ptr<std::uint32_t[]> grabbed;
                std::uint32_t w = 0, h = 0;
                ASSERT_TRUE(renderer.GrabBackBuffer(grabbed, w, h, Rect<int>()));
                inside = grabbed[10 * w + 30] & 0xFFFFFF;
                outside = grabbed[10 * w + 23] & 0xFFFFFF;
                EXPECT_EQ(grabbed[10 * w + 32] & 0xFFFFFF, 0u);
                EXPECT_EQ(grabbed[12 * w + 30] & 0xFFFFFF, 0u);
                EXPECT_EQ(grabbed[7 * w + 30] & 0xFFFFFF, 0u);
                renderer.EndScene();
            };
            std::uint32_t in = 0, out = 0;
            frame(in, out);
            EXPECT_NEAR(int(in >> 16), 128, 2);  // red modulated by the image's colour
            EXPECT_EQ(in & 0xFFFF, 0u);
            EXPECT_EQ(out, 0u);
            now += 150;
            time.Update();
            frame(in, out);
            EXPECT_EQ(in, 0x00FF00u);  // the second frame
            image.PauseAnimation(true);
            now += 100;
            time.Update();
            frame(in, out);
            EXPECT_EQ(in, 0x00FF00u);  // paused: still the second frame
            image.PauseAnimation(false);
            image.SetAnimationK(0.5f);
            now += 200;
            time.Update();
            frame(in, out);
            EXPECT_NEAR(int(in >> 16), 128, 2);  // 150 + 100: the first frame again
        }
        CImage::SetTimeManager(nullptr);
        SDL_DestroyWindow(host.window);
    }
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace brio::graphics
