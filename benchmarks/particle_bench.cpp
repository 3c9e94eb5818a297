// One emitter holding 10000 live particles: a 16 ms update step alone, and update plus draw of a whole
// frame through the renderer on OpenGL (run with SDL_VIDEODRIVER=offscreen for Mesa's software driver).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "platform/gl/gl_window.h"
#include "tests/support/gl_window.h"

namespace {

using namespace brio;

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
constexpr int Particles = 10000;
constexpr double StepMs = 16.0;

/// An endless fountain that keeps 10000 particles alive: 10000 per second for one second each.
core::CSettingsGroup::Ptr Fountain() {
    core::CSettingsGroup::Ptr d(new core::CSettingsGroup(L"particle"));
    const std::pair<const wchar_t*, std::wstring> attributes[] = {
        {L"pos", L"512 600"},
        {L"emiter_size", L"200 20"},
        {L"emission", std::to_wstring(Particles)},
        {L"spread", L"1.2"},
        {L"start_speed_min", L"150"},
        {L"start_speed_max", L"400"},
        {L"life_time_min", L"1000"},
        {L"life_time_max", L"1000"},
        {L"grav_min", L"200"},
        {L"grav_max", L"300"},
        {L"rad_acc_min", L"-20"},
        {L"rad_acc_max", L"20"},
        {L"size", L"0.5 1 0.2 0.5 0.2"},
        {L"spin", L"0 3 6 1 0.5"},
        {L"start_color", L"#255 255 200 100"},
        {L"mid_color", L"#200 255 120 40"},
        {L"end_color", L"#0 120 40 10"},
        {L"tex_id", L"dot"},
        {L"flags", std::to_wstring(graphics::ParticleFlagEndless | graphics::ParticleFlagAdditive)},
        {L"max_life_particles", std::to_wstring(Particles)},
    };
    for (const auto& [name, value] : attributes) d->AddAttribute(name, value);
    return d;
}

/// Steps the emitter until its pool is full.
void Fill(graphics::CParticleSystem& emitter, double& now, core::CTimeManager& manager) {
    while (emitter.GetParticleCount() < static_cast<std::uint32_t>(Particles) && now < 5000.0) {
        now += StepMs;
        manager.Update();
        emitter.Update();
    }
}

void BM_ParticleUpdate(benchmark::State& state) {
    double now = 0.0;
    core::CTimeManager manager([&now] { return now; });
    graphics::CParticleSystem emitter(manager.AttachTimer(std::wstring()));
    emitter.Load(*Fountain());
    Fill(emitter, now, manager);
    for (auto _ : state) {
        now += StepMs;
        manager.Update();
        emitter.Update();
        benchmark::DoNotOptimize(emitter.GetParticles().data());
    }
    state.counters["live"] = emitter.GetParticleCount();
}
BENCHMARK(BM_ParticleUpdate);

void BM_ParticleUpdateDraw(benchmark::State& state) {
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
            graphics::CSurface dot(16, 16, graphics::CSurface::PF_A8R8G8B8, 0);
            renderer.CreateSurface(dot, false);
            dot.CreateBuffer();
            for (int i = 0; i < 16 * 16; ++i) dot.GetPixels()[i] = 0xFFFFFFFFu;
            dot.CommitBits();
            graphics::CAnimatedTexture texture;
            texture.SetFrames({graphics::CTexture(&dot)});
            texture.SetFrameMap({0});
            texture.SetSize(16, 16);
            graphics::SetParticleTextureLookup([&texture](const std::wstring&) { return &texture; });

            double now = 0.0;
            core::CTimeManager manager([&now] { return now; });
            {
                graphics::CParticleSystem emitter(manager.AttachTimer(std::wstring()));
                emitter.Load(*Fountain());
                Fill(emitter, now, manager);
                for (auto _ : state) {
                    now += StepMs;
                    manager.Update();
                    emitter.Update();
                    if (!renderer.BeginScene()) {
                        state.SkipWithError("BeginScene");
                        break;
                    }
                    emitter.Draw(renderer);
                    renderer.EndScene();
                }
                state.counters["live"] = emitter.GetParticleCount();
            }
            graphics::SetParticleTextureLookup(nullptr);
        }
    }
}
BENCHMARK(BM_ParticleUpdateDraw)->Unit(benchmark::kMillisecond);

}  // namespace
