// The flame thrower's burn check and one chain-lightning jump over a level of 400 bricks (a 20 by 20
// grid over a 1024 by 768 field) with 2000 live flame particles around the board.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "game/effects/weapons/chain_lighting_gun_effect.h"
#include "game/effects/weapons/flame_thrower_effect.h"
#include "game/physics/physics_manager.h"
#include "game/world/board.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace {

using namespace tarn;

const char* const ParticlesXml = R"(<?xml version="1.0"?><Particles><particle id="fire" emission="1000" life_time_min="100000" life_time_max="100000" flags="2048"
    max_life_particles="3000" size="1 1 1 0 0" start_speed_min="0" start_speed_max="60" angle_spread="360"
    start_color="#255 255 255 255" mid_color="#255 255 255 255" end_color="#255 255 255 255" tex_id="white"/></Particles>)";
const char* const EffectsXml = R"(<?xml version="1.0"?><Effects><effect id="fire_flame"><particle id="fire"/></effect></Effects>)";

class WeaponsScene {
public:
    WeaponsScene() {
        brio::graphics::CImage::SetTimeManager(&m_Time);
        m_Time.AttachTimer(L"bonus_main_timer");
        for (const char* xml : {ParticlesXml, EffectsXml}) m_App.GetSettings().ParseXml(xml, std::char_traits<char>::length(xml));
        physics::CPhysicsManager::Instance().Release();
        m_Level = std::make_unique<CLevel>(nullptr, nullptr, false);
        m_Level->SetRect({0, 0, 1024, 768});
        for (int i = 0; i < 400; ++i) {
            boost::intrusive_ptr<CBrick> brick(new CBrick(m_Level.get()));
            brick->SetSize(40, 16);
            brick->SetPos(40.0f + (i % 20) * 50.0f, 40.0f + (i / 20) * 30.0f);
            brick->SetHp(1);
            m_Level->AddBrick(brick);
        }
        m_Board = new CBoard();
        m_Level->SetBoard(m_Board);
        m_Board->SetPos(512, 700);
    }
    ~WeaponsScene() {
        m_Level->Clear();
        m_Board.reset();
        m_Level.reset();
        physics::CPhysicsManager::Instance().Release();
        brio::graphics::CImage::SetTimeManager(nullptr);
    }

    CLevel& Level() { return *m_Level; }
    CBoard& Board() { return *m_Board; }

private:
    double m_Now = 0;
    brio::core::CApplication m_App;
    brio::core::CTimeManager m_Time{[this] { return m_Now; }};
    std::unique_ptr<CLevel> m_Level;
    boost::intrusive_ptr<CBoard> m_Board;
};

void BM_FlameBurnCheck(benchmark::State& state) {
    WeaponsScene scene;
    boost::intrusive_ptr<CFlameThrowerEffect> flame(new CFlameThrowerEffect(L"flame_thrower_effect"));
    brio::core::CSettingsGroup description(L"effect");
    description.AddAttribute(L"flame_effect", L"fire_flame");
    description.AddAttribute(L"damage_particle_id", L"fire");
    flame->Load(description);
    scene.Board().AddBoardEffect(flame);
    flame->GetFlame().SetPosition({512, 300});
    flame->GetFlame().SetEmissionStopped(false);
    flame->GetFlame().Simulate(2000, 20);
    state.counters["particles"] = static_cast<double>(flame->GetFlame().GetParticleCount());
    for (auto _ : state) flame->Burn(scene.Level());
}
BENCHMARK(BM_FlameBurnCheck)->Unit(benchmark::kMicrosecond);

void BM_ChainLightningJump(benchmark::State& state) {
    WeaponsScene scene;
    brio::core::CSettingsGroup description(L"effect");
    description.AddAttribute(L"time", L"100000");
    description.AddAttribute(L"min_lighting_step", L"40");
    description.AddAttribute(L"max_lighting_step", L"120");
    boost::intrusive_ptr<CChainLightingGunEffect::CChainLightingEffect> bolt;
    int jumps = 0;
    for (auto _ : state) {
        if (jumps++ % 20 == 0) {
            state.PauseTiming();
            if (bolt) scene.Level().RemoveEffect(bolt.get());
            bolt = new CChainLightingGunEffect::CChainLightingEffect();
            bolt->Load(description);
            scene.Level().AddEffect(bolt);
            state.ResumeTiming();
        }
        bolt->AddNextPoint();
    }
}
BENCHMARK(BM_ChainLightningJump)->Unit(benchmark::kMicrosecond);

}  // namespace
