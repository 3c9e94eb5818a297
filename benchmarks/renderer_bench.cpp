// Sprites per frame: N textured 32 x 32 quads from one 256 x 256 atlas at 1024 x 768, one whole frame
// (scene, draws, present) per iteration, through the renderer and, for comparison, through SDL2's own
// renderer with SDL_RenderGeometry, both on the same OpenGL driver. Run with SDL_VIDEODRIVER=offscreen
// for Mesa's software OpenGL.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "platform/gl/gl_window.h"
#include "tests/support/gl_window.h"

namespace {

using namespace brio;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int AtlasSize = 256;
constexpr int Tile = 32;

struct Sprite {
    float x, y;
    int tileX, tileY;
};

std::vector<Sprite> MakeSprites(int n) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> px(0, ScreenWidth - Tile), py(0, ScreenHeight - Tile);
    std::uniform_int_distribution<int> tile(0, AtlasSize / Tile - 1);
    std::vector<Sprite> sprites(static_cast<std::size_t>(n));
    for (auto& s : sprites) s = Sprite{px(random), py(random), tile(random), tile(random)};
    return sprites;
}

std::uint32_t AtlasPixel(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
           static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 | 0x80u;
}

void BM_RendererSprites(benchmark::State& state) {
    test::CGlWindow host(ScreenWidth, ScreenHeight);
    if (!host.IsOpen()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        graphics::CRenderer renderer(&host);
        if (!renderer.InitWindow(false, true, ScreenWidth, ScreenHeight)) {
            state.SkipWithError("renderer device");
        } else {
            graphics::CSurface atlas(AtlasSize, AtlasSize, graphics::CSurface::PF_A8R8G8B8, 0);
            renderer.CreateSurface(atlas, false);
            atlas.CreateBuffer();
            for (int y = 0; y < AtlasSize; ++y)
                for (int x = 0; x < AtlasSize; ++x) atlas.GetPixels()[y * AtlasSize + x] = AtlasPixel(x, y);
            atlas.CommitBits();
            graphics::CTexture texture(&atlas);
            const auto sprites = MakeSprites(static_cast<int>(state.range(0)));
            const graphics::Color white(255, 255, 255, 255);
            for (auto _ : state) {
                if (!renderer.BeginScene()) {
                    state.SkipWithError("BeginScene");
                    break;
                }
                for (const auto& s : sprites)
                    renderer.RenderTexture(&texture, misc::Rect<float>(s.x, s.y, Tile, Tile),
                                           misc::Rect<int>(s.tileX * Tile, s.tileY * Tile, Tile, Tile),
                                           white);
                renderer.EndScene();
            }
            state.counters["draw_calls"] = graphics::GetFrameDrawCallCount();
        }
    }
}

void BM_SdlRenderGeometrySprites(benchmark::State& state) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // the renderer filters linearly too
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, ScreenWidth, ScreenHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) {
        state.SkipWithError(SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_Texture* atlas =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, AtlasSize, AtlasSize);
    std::vector<std::uint32_t> pixels(AtlasSize * AtlasSize);
    for (int y = 0; y < AtlasSize; ++y)
        for (int x = 0; x < AtlasSize; ++x) pixels[y * AtlasSize + x] = AtlasPixel(x, y);
    SDL_UpdateTexture(atlas, nullptr, pixels.data(), AtlasSize * 4);
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);

    const auto sprites = MakeSprites(static_cast<int>(state.range(0)));
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (auto _ : state) {
        // Built every frame, as the renderer builds its vertices every frame.
        vertices.clear();
        indices.clear();
        for (const auto& s : sprites) {
            const float u0 = static_cast<float>(s.tileX * Tile) / AtlasSize,
                        v0 = static_cast<float>(s.tileY * Tile) / AtlasSize;
            const float u1 = u0 + static_cast<float>(Tile) / AtlasSize,
                        v1 = v0 + static_cast<float>(Tile) / AtlasSize;
            const int base = static_cast<int>(vertices.size());
            const SDL_Color c{255, 255, 255, 255};
            vertices.push_back({{s.x, s.y}, c, {u0, v0}});
            vertices.push_back({{s.x + Tile, s.y}, c, {u1, v0}});
            vertices.push_back({{s.x, s.y + Tile}, c, {u0, v1}});
            vertices.push_back({{s.x + Tile, s.y + Tile}, c, {u1, v1}});
            for (int i : {0, 1, 2, 2, 1, 3}) indices.push_back(base + i);
        }
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderGeometry(sdl, atlas, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        // The same wait for the finished frame as the renderer's end of scene.
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        SDL_RenderPresent(sdl);
        benchmark::DoNotOptimize(pixel);
    }
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK(BM_RendererSprites)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlRenderGeometrySprites)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
