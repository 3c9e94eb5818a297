#include "engine/graphics/particle_system.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/surface.h"
#include "engine/graphics/texture.h"
#include "platform/gl/gl_window.h"
#include "support/gl_window.h"
#include "support/log_service.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/fake_device.h"
#include "tests/engine/graphics/image_codec_test_files.h"

namespace brio::graphics {
namespace {

using core::CSettingsGroup;
using core::CTimer;
using misc::Vector;
using Attributes = std::vector<std::pair<std::wstring, std::wstring>>;

constexpr float Pi = 3.14159265f;

std::wstring Text(std::uint32_t v) {
    return std::to_wstring(v);
}

/// A texture resource of one frame.
CAnimatedTexture OneFrame(const CTexture& frame, float totalTime = 0.0f) {
    CAnimatedTexture t;
    t.SetFrames({frame});
    t.SetFrameMap({0});
    t.SetTotalTime(totalTime);
    t.SetSize(frame.GetRect().width, frame.GetRect().height);
    return t;
}

/// A long-lived endless emitter of `emission` particles per second at (0, 0), no motion.
Attributes Endless(const wchar_t* emission) {
    return {{L"emission", emission},
            {L"life_time_min", L"100000"},
            {L"life_time_max", L"100000"},
            {L"flags", Text(ParticleFlagEndless)},
            {L"max_life_particles", L"10000"}};
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        SetParticleRandomState(7);
        SetParticleEmissionFactor(1.0f);
        UpdateParticleStatistics();
        ResetParticleStatistics();
        SetParticleTextureLookup([this](const std::wstring& id) -> const CAnimatedTexture* {
            auto it = m_Textures.find(id);
            return it == m_Textures.end() ? nullptr : it->second;
        });
    }
    ~ParticleSystemTest() override { SetParticleTextureLookup(nullptr); }

    CTimer* NewTimer() { return m_Manager.AttachTimer(std::wstring()); }
    /// Every timer advances by ms.
    void Step(double ms) {
        m_Now += ms;
        m_Manager.Update();
    }
    /// Steps the emitter n times by ms each; the live count after each step.
    std::vector<std::uint32_t> Run(CParticleSystem& e, int n, double ms) {
        std::vector<std::uint32_t> counts;
        for (int i = 0; i < n; ++i) {
            Step(ms);
            e.Update();
            counts.push_back(e.GetParticleCount());
        }
        return counts;
    }
    static CSettingsGroup::Ptr Describe(const Attributes& attributes) {
        CSettingsGroup::Ptr d(new CSettingsGroup(L"particle"));
        for (const auto& [name, value] : attributes) d->AddAttribute(name, value);
        return d;
    }
    /// An emitter on its own timer, loaded from the attributes.
    CParticleSystem Make(const Attributes& attributes) {
        CParticleSystem e(NewTimer());
        EXPECT_TRUE(e.Load(*Describe(attributes)));
        return e;
    }
    /// The caller keeps the texture alive for the test.
    void AddTexture(const std::wstring& id, const CAnimatedTexture* texture) { m_Textures[id] = texture; }
    std::size_t TimerCount() const { return m_Manager.GetRoot()->GetChildren().size(); }

    test::LogService& m_Log = test::LogService::Instance();  // before the time manager logs
    double m_Now = 0.0;
    core::CTimeManager m_Manager{[this] { return m_Now; }};
    std::map<std::wstring, const CAnimatedTexture*> m_Textures;
};

TEST(ParticleRecord, FortyThreeFloatsInOrder) {
    using P = CParticleSystem::Particle;
    const struct {
        const char* field;
        std::size_t offset;
        int index;
    } fields[] = {
        {"rotation", offsetof(P, rotation), 0},
        {"matrix", offsetof(P, matrix), 1},
        {"matrixAngle", offsetof(P, matrixAngle), 10},
        {"spinRate", offsetof(P, spinRate), 11},
        {"size", offsetof(P, size), 13},
        {"sizeRate", offsetof(P, sizeRate), 14},
        {"gravity", offsetof(P, gravity), 16},
        {"wind", offsetof(P, wind), 17},
        {"radialAcc", offsetof(P, radialAcc), 18},
        {"tangentialAcc", offsetof(P, tangentialAcc), 19},
        {"lifeTime", offsetof(P, lifeTime), 20},
        {"age", offsetof(P, age), 21},
        {"color", offsetof(P, color), 22},
        {"colorRate", offsetof(P, colorRate), 26},
        {"pos", offsetof(P, pos), 34},
        {"velocity", offsetof(P, velocity), 36},
        {"origin", offsetof(P, origin), 38},
        {"phase", offsetof(P, phase), 40},
        {"scaleX", offsetof(P, scaleX), 41},
        {"scaleY", offsetof(P, scaleY), 42},
    };
    EXPECT_EQ(sizeof(P), 43 * sizeof(float));
    for (const auto& f : fields) EXPECT_EQ(f.offset, f.index * sizeof(float)) << f.field;
}

TEST_F(ParticleSystemTest, DefaultsAfterConstruction) {
    CParticleSystem e(NewTimer());
    EXPECT_EQ(e.GetParticleCount(), 0u);
    EXPECT_TRUE(e.GetParticles().empty());
    EXPECT_EQ(e.GetCapacity(), 0);
    EXPECT_EQ(e.GetColorSet(CParticleSystem::ChannelAlpha).start, 255.0f);
    EXPECT_EQ(e.GetColorSet(CParticleSystem::ChannelRed).end, 255.0f);
    EXPECT_EQ(e.GetColorSet(CParticleSystem::ChannelBlue).var, 0.0f);
    EXPECT_EQ(e.GetTexture(), nullptr);
    EXPECT_TRUE(e.GetId().empty());
    // A burst is pending and the emitter has nothing to show: a burst emitter is finished at once.
    e.SetFlags(ParticleFlagBurst);
    EXPECT_TRUE(e.IsFinished());
}

TEST_F(ParticleSystemTest, EmissionByRate) {
    {
        CParticleSystem e = Make(Endless(L"50"));
        const auto counts = Run(e, 50, 20);
        for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], i + 1) << "step " << i;
    }
    {
        CParticleSystem e = Make(Endless(L"30"));
        std::uint32_t last = 0;
        for (std::uint32_t count : Run(e, 150, 20)) {  // three seconds
            EXPECT_LE(count - last, 1u);
            last = count;
        }
        EXPECT_GE(last, 89u);
        EXPECT_LE(last, 90u);
    }
}

TEST_F(ParticleSystemTest, SilencedEmitterKeepsNoBacklog) {
    const struct {
        const char* name;
        void (*silence)(CParticleSystem&);
        void (*resume)(CParticleSystem&);
    } cases[] = {
        {"emission factor 0", [](CParticleSystem&) { SetParticleEmissionFactor(0.0f); },
         [](CParticleSystem&) { SetParticleEmissionFactor(1.0f); }},
        {"stopped flag", [](CParticleSystem& e) { e.SetFlags(e.GetFlags() | ParticleFlagStopped); },
         [](CParticleSystem& e) { e.SetFlags(e.GetFlags() & ~ParticleFlagStopped); }},
        {"emission 0", [](CParticleSystem& e) { e.SetEmission(0.0f); },
         [](CParticleSystem& e) { e.SetEmission(50.0f); }},
    };
    for (const auto& c : cases) {
        CParticleSystem e = Make(Endless(L"50"));
        c.silence(e);
        Run(e, 10, 20);
        EXPECT_EQ(e.GetParticleCount(), 0u) << c.name;
        c.resume(e);
        Run(e, 1, 20);
        EXPECT_EQ(e.GetParticleCount(), 1u) << c.name;
    }
}

TEST_F(ParticleSystemTest, EmissionFactorIsClamped) {
    const struct { float k, stored; } cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        SetParticleEmissionFactor(c.k);
        EXPECT_EQ(GetParticleEmissionFactor(), c.stored) << c.k;
    }
    SetParticleEmissionFactor(0.5f);
    CParticleSystem e = Make(Endless(L"50"));
    Run(e, 10, 20);
    EXPECT_EQ(e.GetParticleCount(), 5u);
}

TEST_F(ParticleSystemTest, BurstEmitsOncePerTrigger) {
    Attributes a = {{L"emission", L"12"},
                    {L"life_time_min", L"45"},
                    {L"life_time_max", L"45"},
                    {L"flags", Text(ParticleFlagBurst)},
                    {L"max_life_particles", L"100"}};
    CParticleSystem e = Make(a);
    ASSERT_EQ(e.GetCapacity(), 12);
    e.Restart();
    // A burst's particles are spread over the step's ages 0 .. 18.3 ms, so they die over two steps.
    EXPECT_EQ(Run(e, 4, 20), (std::vector<std::uint32_t>{12, 12, 4, 0}));
    EXPECT_EQ(GetEmittedParticles(), 12.0f);
    EXPECT_TRUE(e.IsFinished());
    e.TriggerBurst();
    EXPECT_EQ(Run(e, 1, 20), std::vector<std::uint32_t>{12});
    EXPECT_FALSE(e.IsFinished());
    EXPECT_EQ(GetEmittedParticles(), 24.0f);
}

TEST_F(ParticleSystemTest, CapacityFromTheDescription) {
    const struct {
        const char* name;
        Attributes attributes;
        std::int32_t capacity;
    } cases[] = {
        {"endless: 1.5 x life time",
         {{L"emission", L"50"},
          {L"life_time_max", L"1000"},
          {L"flags", Text(ParticleFlagEndless)},
          {L"max_life_particles", L"500"}},
         75},
        {"timed: the shorter of system and particle life",
         {{L"emission", L"50"},
          {L"life_time_max", L"1000"},
          {L"system_life_time", L"400"},
          {L"max_life_particles", L"500"}},
         30},
        {"limited by max_life_particles",
         {{L"emission", L"50"},
          {L"life_time_max", L"1000"},
          {L"flags", Text(ParticleFlagEndless)},
          {L"max_life_particles", L"10"}},
         10},
        {"no max_life_particles",
         {{L"emission", L"50"}, {L"life_time_max", L"1000"}, {L"flags", Text(ParticleFlagEndless)}},
         0},
        {"burst",
         {{L"emission", L"12.7"}, {L"flags", Text(ParticleFlagBurst)}, {L"max_life_particles", L"99"}},
         12},
        {"negative limit",
         {{L"emission", L"50"},
          {L"life_time_max", L"1000"},
          {L"flags", Text(ParticleFlagEndless)},
          {L"max_life_particles", L"-5"}},
         0},
        {"huge demand is cut",
         {{L"emission", L"1e9"},
          {L"life_time_max", L"1e9"},
          {L"flags", Text(ParticleFlagEndless)},
          {L"max_life_particles", L"2147483647"}},
         MaxParticleCapacity},
    };
    for (const auto& c : cases) {
        CParticleSystem e = Make(c.attributes);
        EXPECT_EQ(e.GetCapacity(), c.capacity) << c.name;
        EXPECT_EQ(e.GetParticles().size(), static_cast<std::size_t>(c.capacity)) << c.name;
    }
}

TEST_F(ParticleSystemTest, NoCapacityShowsNothing) {
    CParticleSystem e =
        Make({{L"emission", L"50"}, {L"life_time_max", L"1000"}, {L"flags", Text(ParticleFlagEndless)}});
    Run(e, 20, 20);
    EXPECT_EQ(e.GetParticleCount(), 0u);
    EXPECT_EQ(GetEmittedParticles(), 20.0f);  // decided, then lost to the full pool
}

TEST_F(ParticleSystemTest, SetEmissionGrowsAScaledPoolOnly) {
    CParticleSystem scaled = Make(Endless(L"10"));  // factor 150: capacity 1500
    ASSERT_EQ(scaled.GetCapacity(), 1500);
    scaled.SetEmission(20.0f);
    EXPECT_EQ(scaled.GetCapacity(), 3000);
    EXPECT_EQ(scaled.GetParticles().size(), 3000u);
    scaled.SetEmission(5.0f);  // never shrinks
    EXPECT_EQ(scaled.GetCapacity(), 3000);

    Attributes limited = Endless(L"10");
    limited.back().second = L"7";
    CParticleSystem fixed = Make(limited);
    ASSERT_EQ(fixed.GetCapacity(), 7);
    fixed.SetEmission(1000.0f);
    EXPECT_EQ(fixed.GetCapacity(), 7);
    EXPECT_EQ(fixed.GetEmission(), 1000.0f);
    fixed.SetEmission(-3.0f);
    EXPECT_EQ(fixed.GetEmission(), 0.0f);
}

TEST_F(ParticleSystemTest, ParticlesLiveTheirLifeTime) {
    // Born at age 0 and 20 ms older every step; dead once older than 100: six alive at any time.
    CParticleSystem e = Make({{L"emission", L"50"},
                              {L"life_time_min", L"100"},
                              {L"life_time_max", L"100"},
                              {L"flags", Text(ParticleFlagEndless)},
                              {L"max_life_particles", L"100"}});
    const auto counts = Run(e, 20, 20);
    EXPECT_EQ(std::vector<std::uint32_t>(counts.begin(), counts.begin() + 8),
              (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 6, 6}));
    EXPECT_EQ(counts.back(), 6u);
    for (std::uint32_t i = 0; i < e.GetParticleCount(); ++i) EXPECT_LE(e.GetParticles()[i].age, 100.0f);
}

TEST_F(ParticleSystemTest, ValuesFollowTheirHalfLifeRates) {
    // Alpha 200 -> 50 over the first half (-3 per ms), 50 -> 0 over the second (-1 per ms); size
    // 1 -> 3 -> 0 (+0.04, -0.06); rates are chosen after the age grows.
    CParticleSystem e = Make({{L"emission", L"10"},
                              {L"life_time_min", L"100"},
                              {L"life_time_max", L"100"},
                              {L"flags", Text(ParticleFlagEndless)},
                              {L"max_life_particles", L"1"},
                              {L"start_color", L"#200 0 0 0"},
                              {L"mid_color", L"#50 0 0 0"},
                              {L"end_color", L"#0 0 0 0"},
                              {L"size", L"1 3 0 0 0"}});
    Step(100);
    e.Update();  // one particle, age 0
    ASSERT_EQ(e.GetParticleCount(), 1u);
    const auto& p = e.GetParticles()[0];
    EXPECT_FLOAT_EQ(p.color[CParticleSystem::ChannelAlpha], 200.0f);
    const struct {
        float alpha, size;
    } expected[] = {{125.0f, 2.0f}, {100.0f, 0.5f}, {75.0f, -1.0f}, {50.0f, -2.5f}};
    for (const auto& x : expected) {
        Step(25);
        e.Update();
        EXPECT_NEAR(p.color[CParticleSystem::ChannelAlpha], x.alpha, 1e-3f);
        EXPECT_NEAR(p.size, x.size, 1e-5f);
    }
}

TEST_F(ParticleSystemTest, ColoursFromTheDescription) {
    Attributes a = Endless(L"50");
    a.push_back({L"start_color", L"#255 10 20 30"});  // alpha, red, green, blue
    a.push_back({L"mid_color", L"#255 10 20 30"});
    a.push_back({L"var_color", L"#0 255 51 0"});
    CParticleSystem coloured = Make(a);
    EXPECT_FLOAT_EQ(coloured.GetColorSet(CParticleSystem::ChannelRed).var, 1.0f);
    EXPECT_FLOAT_EQ(coloured.GetColorSet(CParticleSystem::ChannelGreen).var, 0.2f);
    Run(coloured, 1, 20);
    const float* c = coloured.GetParticles()[0].color;
    EXPECT_EQ(c[0], 10.0f);   // red
    EXPECT_EQ(c[1], 20.0f);   // green
    EXPECT_EQ(c[2], 255.0f);  // alpha
    EXPECT_EQ(c[3], 30.0f);   // blue

    CParticleSystem plain = Make(Endless(L"50"));  // no start_color: transparent black
    Run(plain, 1, 20);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(plain.GetParticles()[0].color[i], 0.0f) << i;
}

TEST_F(ParticleSystemTest, StepSpreadsParticlesBackAlongTheMove) {
    CParticleSystem e = Make(Endless(L"200"));  // four per 20 ms step
    e.SetPos(0, 0);
    e.SetPos(100, 0);
    Run(e, 1, 20);
    ASSERT_EQ(e.GetParticleCount(), 4u);
    std::vector<float> xs;
    for (std::uint32_t i = 0; i < 4; ++i) {
        xs.push_back(e.GetParticles()[i].pos.x);
        EXPECT_EQ(e.GetParticles()[i].age, 5.0f * i);
    }
    EXPECT_EQ(xs, (std::vector<float>{100, 75, 50, 25}));
}

TEST_F(ParticleSystemTest, OriginsFollowTheEmitter) {
    Attributes a = Endless(L"50");
    a.push_back({L"start_speed_min", L"100"});
    a.push_back({L"start_speed_max", L"100"});
    CParticleSystem e = Make(a);
    e.SetPos(10, 10);
    Run(e, 1, 20);
    const auto& p = e.GetParticles()[0];
    const Vector<float> pos = p.pos;
    e.SetPos(30, 5);
    EXPECT_EQ(p.origin, Vector<float>(30, 5));
    EXPECT_EQ(p.pos, pos);
    EXPECT_EQ(p.velocity, Vector<float>(0, -100));  // direction 0 points up
}

TEST_F(ParticleSystemTest, FollowMovementLeavesATrail) {
    Attributes a = Endless(L"50");
    a.push_back({L"start_speed_min", L"100"});
    a.push_back({L"start_speed_max", L"100"});
    a[3].second = Text(ParticleFlagEndless | ParticleFlagFollowMovement);
    const struct {
        float dx, dy;
        Vector<float> velocity;
    } cases[] = {{10, 0, {-100, 0}}, {-10, 0, {100, 0}}, {0, 10, {0, -100}}, {0, -10, {0, 100}}};
    for (const auto& c : cases) {
        CParticleSystem e = Make(a);
        e.SetPos(50, 50);
        e.SetPos(50 + c.dx, 50 + c.dy);
        Run(e, 1, 20);
        ASSERT_EQ(e.GetParticleCount(), 1u);
        EXPECT_NEAR(e.GetParticles()[0].velocity.x, c.velocity.x, 0.5f) << c.dx << " " << c.dy;
        EXPECT_NEAR(e.GetParticles()[0].velocity.y, c.velocity.y, 0.5f) << c.dx << " " << c.dy;
    }
}

TEST_F(ParticleSystemTest, IsFinished) {
    const struct {
        const char* name;
        std::uint32_t flags;
        const wchar_t* systemLife;
        int steps;
        bool finished;
    } cases[] = {
        {"endless never", ParticleFlagEndless, L"0", 10, false},
        {"timed, still emitting", 0, L"1000", 10, false},
        {"timed, past its life, particles alive", 0, L"100", 10, false},
        {"timed, past its life, particles gone", 0, L"100", 40, true},
    };
    for (const auto& c : cases) {
        CParticleSystem e = Make({{L"emission", L"50"},
                                  {L"life_time_min", L"300"},
                                  {L"life_time_max", L"300"},
                                  {L"system_life_time", c.systemLife},
                                  {L"flags", Text(c.flags)},
                                  {L"max_life_particles", L"100"}});
        Run(e, c.steps, 20);
        EXPECT_EQ(e.IsFinished(), c.finished) << c.name;
    }
}

TEST_F(ParticleSystemTest, AdvanceTimeRunsAheadInSteps) {
    CParticleSystem e = Make(Endless(L"100"));  // one per 10 ms
    CTimer* timer = e.GetTimer();
    timer->SetTime(500);
    e.AdvanceTime(100, 30);  // steps of 30, 30, 30 and 10
    EXPECT_EQ(timer->GetTime(), 600.0f);
    ASSERT_EQ(e.GetParticleCount(), 10u);
    std::vector<float> ages;
    for (std::uint32_t i = 0; i < 10; ++i) ages.push_back(e.GetParticles()[i].age);
    std::sort(ages.begin(), ages.end());
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(ages[i], 10.0f * i, 1e-3f);

    e.AdvanceTime(0, 30);
    e.AdvanceTime(50, 0);
    e.AdvanceTime(NAN, 10);
    EXPECT_EQ(timer->GetTime(), 600.0f);
    EXPECT_EQ(e.GetParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, RestartBeginsANewRun) {
    CParticleSystem e = Make(Endless(L"50"));
    Run(e, 5, 20);
    e.Restart();
    EXPECT_EQ(e.GetParticleCount(), 0u);
    EXPECT_EQ(e.GetTimer()->GetTime(), 0.0f);
    EXPECT_EQ(e.GetParticles().size(), 7500u);
}

TEST_F(ParticleSystemTest, OneGeneratorForAllEmitters) {
    Attributes a = Endless(L"50");
    a.push_back({L"emiter_size", L"40 20"});
    a.push_back({L"start_speed_min", L"10"});
    a.push_back({L"start_speed_max", L"90"});
    a.push_back({L"spread", L"6.28"});
    auto positions = [&](int before) {
        SetParticleRandomState(7);
        CParticleSystem other = Make(a);
        Run(other, before, 20);
        CParticleSystem e = Make(a);
        Run(e, 3, 20);
        std::vector<float> out;
        for (std::uint32_t i = 0; i < e.GetParticleCount(); ++i) {
            out.push_back(e.GetParticles()[i].pos.x);
            out.push_back(e.GetParticles()[i].velocity.y);
        }
        return out;
    };
    const auto first = positions(0);
    EXPECT_EQ(first, positions(0));  // the same sequence after the same start
    EXPECT_NE(first, positions(1));  // another emitter's draws come first
    for (std::size_t i = 0; i < first.size(); i += 2) {
        EXPECT_LE(std::fabs(first[i]), 20.0f);
        EXPECT_LE(std::fabs(first[i + 1]), 90.0f);
    }
}

TEST_F(ParticleSystemTest, CopiesRunOnTheirOwnTimers) {
    const std::size_t timersBefore = TimerCount();
    {
        CParticleSystem e = Make(Endless(L"50"));
        Run(e, 3, 20);
        e.GetTimer()->SetK(2.0f);

        CParticleSystem copy(e);
        EXPECT_EQ(copy.GetTimer()->GetK(), 2.0f);
        copy.GetTimer()->SetK(1.0f);
        EXPECT_NE(copy.GetTimer(), e.GetTimer());
        EXPECT_EQ(copy.GetTimer()->GetTime(), e.GetTimer()->GetTime());
        EXPECT_EQ(copy.GetTimer()->GetParent(), e.GetTimer()->GetParent());
        EXPECT_EQ(copy.GetParticleCount(), 3u);
        EXPECT_EQ(copy.GetCapacity(), e.GetCapacity());
        EXPECT_EQ(copy.GetParticles()[2].pos, e.GetParticles()[2].pos);
        EXPECT_EQ(TimerCount(), timersBefore + 2);

        CParticleSystem assigned(NewTimer());
        assigned = e;  // its old timer goes
        EXPECT_EQ(TimerCount(), timersBefore + 3);
        EXPECT_NE(assigned.GetTimer(), e.GetTimer());
        EXPECT_EQ(assigned.GetParticleCount(), 3u);
        CTimer* own = assigned.GetTimer();
        assigned = assigned;
        EXPECT_EQ(assigned.GetTimer(), own);

        copy.GetTimer()->SetTime(0);  // the copy steps on alone
        Run(copy, 1, 20);
        EXPECT_EQ(copy.GetParticleCount(), 4u);
        EXPECT_EQ(e.GetParticleCount(), 3u);

        copy.SetTimer(NewTimer());
        EXPECT_EQ(TimerCount(), timersBefore + 3);
    }
    EXPECT_EQ(TimerCount(), timersBefore);
}

TEST_F(ParticleSystemTest, StatisticsKeepPeaks) {
    CParticleSystem e = Make(Endless(L"50"));
    Run(e, 4, 20);  // live counts found: 0, 1, 2, 3
    EXPECT_EQ(GetEmittedParticles(), 4.0f);
    EXPECT_EQ(GetLiveParticles(), 6.0f);
    UpdateParticleStatistics();
    EXPECT_EQ(GetEmittedParticles(), 0.0f);
    EXPECT_EQ(GetLiveParticles(), 0.0f);
    EXPECT_EQ(GetMaxEmittedParticles(), 4.0f);
    EXPECT_EQ(GetMaxLiveParticles(), 6.0f);

    Run(e, 1, 20);  // found 4
    UpdateParticleStatistics();
    EXPECT_EQ(GetMaxEmittedParticles(), 4.0f);  // 1 is below the peak
    EXPECT_EQ(GetMaxLiveParticles(), 6.0f);
    ResetParticleStatistics();
    EXPECT_EQ(GetMaxEmittedParticles(), 0.0f);
    EXPECT_EQ(GetMaxLiveParticles(), 0.0f);
}

TEST_F(ParticleSystemTest, LoadsADescriptionFromTheParticlesGroup) {
    CSurface surface(8, 4, CSurface::PF_A8R8G8B8, 0);
    const CAnimatedTexture spark = OneFrame(CTexture(&surface));
    AddTexture(L"spark", &spark);
    const char xml[] =
        "<?xml version=\"1.0\"?>\n<Particles>"
        "<particle id=\"other\" emission=\"1\"/>"
        "<particle id=\"sparks\" pos=\"10 20\" emiter_size=\"30\" emiter_angle=\"0.5\" emission=\"40\""
        " direction=\"1.5\" wind_direction=\"2\" spread=\"0.25\" life_time_min=\"100\" life_time_max=\"400\""
        " system_life_time=\"1000\" size=\"1 2 -3\" spin=\"0.1 0.2 0.3 0.4 0.5\" start_color=\"#255 1 2 3\""
        " tex_id=\"spark\" flags=\"512\" max_life_particles=\"100\"/>"
        "</Particles>";
    core::CSettings settings;
    ASSERT_TRUE(settings.ParseXml(xml, sizeof xml - 1));
    const CSettingsGroup& d =
        settings.GetChild(L"Particles").GetChildByAttribute(L"particle", L"id", L"sparks");
    ASSERT_EQ(d.GetValue(L"id"), L"sparks");

    CParticleSystem e(NewTimer());
    e.SetEmission(7);
    EXPECT_TRUE(e.Load(d));
    EXPECT_EQ(e.GetId(), L"sparks");
    EXPECT_EQ(e.GetPos(), Vector<float>(10, 20));
    EXPECT_EQ(e.GetEmitterSize(), Vector<float>(30, 0));  // missing numbers stay 0
    EXPECT_EQ(e.GetEmitterAngle(), 0.5f);
    EXPECT_EQ(e.GetEmission(), 40.0f);
    EXPECT_EQ(e.GetFlags(), ParticleFlagAdditive);
    EXPECT_EQ(e.GetSystemLifeTime(), 1000.0f);
    EXPECT_EQ(e.GetSizeSet().mid, 2.0f);
    EXPECT_EQ(e.GetSizeSet().end, -3.0f);  // stored as read
    EXPECT_EQ(e.GetSpinSet().baseVar, 0.5f);
    EXPECT_EQ(e.GetColorSet(CParticleSystem::ChannelBlue).start, 3.0f);
    EXPECT_EQ(e.GetColorSet(CParticleSystem::ChannelAlpha).mid, 0.0f);  // absent colour
    EXPECT_EQ(e.GetTexture(), &spark);
    EXPECT_EQ(e.GetTextureId(), L"spark");
    EXPECT_EQ(e.GetFrameRect(), misc::Rect<float>(0, 0, 8, 4));
    EXPECT_EQ(e.GetCapacity(), 24);  // 40 x 1.5 x min(1000, 400) / 1000

    // Optional keys keep their values, the others fall back to 0.
    EXPECT_TRUE(e.Load(*Describe({{L"tex_id", L"spark"}})));
    EXPECT_EQ(e.GetEmission(), 40.0f);
    EXPECT_EQ(e.GetPos(), Vector<float>(10, 20));
    EXPECT_EQ(e.GetSystemLifeTime(), 0.0f);
    EXPECT_EQ(e.GetEmitterAngle(), 0.0f);
    EXPECT_EQ(e.GetFlags(), 0u);
    EXPECT_EQ(e.GetCapacity(), 0);

    e.SetSize(-1, 2, -3, -4, -5);
    EXPECT_EQ(e.GetSizeSet().start, 0.0f);
    EXPECT_EQ(e.GetSizeSet().end, 0.0f);
    EXPECT_EQ(e.GetSizeSet().var, 0.0f);
    EXPECT_EQ(e.GetSizeSet().baseVar, -5.0f);
}

TEST_F(ParticleSystemTest, BadDescriptionsAreLoggedAndLeaveTheRest) {
    auto& log = m_Log;
    CParticleSystem e(NewTimer());
    ASSERT_TRUE(e.Load(*Describe(Endless(L"50"))));
    ASSERT_EQ(e.GetCapacity(), 7500);

    const struct {
        const char* name;
        const wchar_t* key;
        const wchar_t* value;
    } bad[] = {
        {"word", L"spread", L"wide"},
        {"trailing text", L"life_time_max", L"10ms"},
        {"blank first", L"grav_min", L" 1"},
        {"not finite", L"system_life_time", L"inf"},
        {"bad optional", L"emission", L"x"},
        {"bad integer", L"max_life_particles", L"1.5"},
        {"integer out of range", L"flags", L"99999999999"},
    };
    for (const auto& b : bad) {
        log.Clear();
        EXPECT_FALSE(e.Load(*Describe({{L"pos", L"5 6"}, {b.key, b.value}}))) << b.name;
        EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, b.value)) << b.name;
        EXPECT_EQ(e.GetPos(), Vector<float>(5, 6)) << b.name;  // keys before it applied
        EXPECT_EQ(e.GetCapacity(), 7500) << b.name;            // pool untouched
        EXPECT_EQ(e.GetParticles().size(), 7500u) << b.name;
    }
    // The emitter still runs after a failed load.
    e.Restart();
    ASSERT_TRUE(e.Load(*Describe(Endless(L"50"))));
    Run(e, 2, 20);
    EXPECT_EQ(e.GetParticleCount(), 2u);

    // A missing texture is logged; the emitter keeps the one it had and loads on.
    const CAnimatedTexture known;
    AddTexture(L"known", &known);
    ASSERT_TRUE(e.SetTexture(L"known"));
    log.Clear();
    Attributes missing = Endless(L"50");
    missing.push_back({L"tex_id", L"nowhere"});
    EXPECT_TRUE(e.Load(*Describe(missing)));
    EXPECT_TRUE(log.HasRecord(L"graphics", core::Error, L"Error setting texture tex_id=nowhere"));
    EXPECT_EQ(e.GetTextureId(), L"known");
    EXPECT_EQ(e.GetTexture(), &known);
    EXPECT_FALSE(e.SetTexture(L""));
}

// Values at the edge of the float range are clamped on load, so a second of motion keeps every
// particle finite, whichever flags scale gravity and wind.
TEST_F(ParticleSystemTest, ExtremeValuesAreClampedOnLoad) {
    const wchar_t* const huge[] = {L"3e38", L"-3.4e38", L"1e39"};
    const wchar_t* const keys[] = {L"start_speed_min", L"start_speed_max", L"grav_min",    L"grav_max",
                                   L"wind_min",        L"wind_max",        L"rad_acc_min", L"rad_acc_max",
                                   L"tang_acc_min",    L"tang_acc_max",    L"spread",      L"angle_shift",
                                   L"direction",       L"emiter_angle"};
    const std::uint32_t flagSets[] = {
        ParticleFlagEndless | ParticleFlagWind,
        ParticleFlagEndless | ParticleFlagWind | ParticleFlagWindBySize | ParticleFlagWindInverse |
            ParticleFlagGravityBySize | ParticleFlagGravityInverse | ParticleFlagRandomSpinSign,
        ParticleFlagEndless | ParticleFlagWind | ParticleFlagWindBySize | ParticleFlagGravityBySize};
    for (const wchar_t* value : huge) {
        for (const std::uint32_t flags : flagSets) {
            m_Log.Clear();
            Attributes a = {{L"emission", L"100"},
                            {L"life_time_min", L"0.000001"},
                            {L"life_time_max", L"2000"},
                            {L"flags", Text(flags)},
                            {L"max_life_particles", L"500"},
                            {L"pos", std::wstring(value) + L" 1e38"},
                            {L"emiter_size", std::wstring(value) + L" " + value},
                            {L"size", std::wstring(L"0.00002 ") + value + L" " + value + L" 1 " + value},
                            {L"spin", std::wstring(value) + L" " + value + L" " + value + L" 1 " + value},
                            {L"start_color", L"#2147483647 -2147483648 2147483647 2147483647"}};
            for (const wchar_t* key : keys) a.push_back({key, value});
            CParticleSystem e = Make(a);
            EXPECT_TRUE(m_Log.HasRecord(L"graphics", core::Warning, L"is out of range; clamped"));
            Run(e, 50, 20);
            e.AdvanceTime(0.0001f, 0.0001f);
            ASSERT_GT(e.GetParticleCount(), 0u);
            for (std::uint32_t i = 0; i < e.GetParticleCount(); ++i) {
                const CParticleSystem::Particle& p = e.GetParticles()[i];
                const float values[] = {p.pos.x,    p.pos.y,    p.velocity.x, p.velocity.y, p.size,
                                        p.rotation, p.color[0], p.color[1],   p.color[2],   p.color[3]};
                for (const float v : values) ASSERT_TRUE(std::isfinite(v)) << value << " " << flags;
            }
        }
    }
}

TEST_F(ParticleSystemTest, ShrinkingLoadKeepsTheLiveCountWithinThePool) {
    CParticleSystem e = Make(Endless(L"50"));
    Run(e, 10, 20);
    Attributes small = Endless(L"50");
    small.back().second = L"4";
    ASSERT_TRUE(e.Load(*Describe(small)));
    EXPECT_EQ(e.GetParticleCount(), 4u);
    Run(e, 3, 20);
    EXPECT_LE(e.GetParticleCount(), 4u);
}

TEST_F(ParticleSystemTest, RandomPhaseSpreadsTheAnimation) {
    const CAnimatedTexture anim = OneFrame(CTexture(), 400.0f);
    AddTexture(L"anim", &anim);
    Attributes a = Endless(L"500");
    a.push_back({L"tex_id", L"anim"});
    CParticleSystem steady = Make(a);
    steady.GetTimer()->SetTime(150);
    Run(steady, 1, 20);  // time 170: every particle starts at 400 - 170
    ASSERT_EQ(steady.GetParticleCount(), 10u);
    for (std::uint32_t i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(steady.GetParticles()[i].phase, 230.0f);

    a[3].second = Text(ParticleFlagEndless | ParticleFlagRandomPhase);
    CParticleSystem random = Make(a);
    Run(random, 1, 20);
    float low = 400, high = 0;
    for (std::uint32_t i = 0; i < random.GetParticleCount(); ++i) {
        low = std::min(low, random.GetParticles()[i].phase);
        high = std::max(high, random.GetParticles()[i].phase);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 400.0f);
    EXPECT_GT(high - low, 50.0f);
}

TEST_F(ParticleSystemTest, LoadParticlesMergesTheDescriptionFiles) {
    test::TempDir dir("particles");
    std::filesystem::create_directories(dir.Path() / "properties" / "particles");
    std::ofstream(dir.Path() / "properties" / "particles" / "a.xml")
        << "<?xml version=\"1.0\"?>\n<Particles><particle id=\"one\"/><particle id=\"two\"/></Particles>";
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    core::CSettings settings;
    EXPECT_TRUE(LoadParticles(settings, false));
    std::filesystem::current_path(cwd);
    const CSettingsGroup& group = settings.GetChild(L"Particles");
    EXPECT_EQ(group.EnumChildren(L"particle"), 2u);
    EXPECT_EQ(group.GetChildByAttribute(L"particle", L"id", L"two").GetValue(L"id"), L"two");
}

TEST_F(ParticleSystemTest, TexturesComeFromTheResourceManagerByDefault) {
    SetParticleTextureLookup(nullptr);
    test::TempDir dir("particles");
    codec_test::PngImage png;
    png.width = 12;
    png.height = 6;
    png.rows.assign(12 * 6 * 3, 0x80);
    ASSERT_TRUE(codec_test::WritePng((dir.Path() / "dot.png").string(), png));
    core::CSettings resources;
    const char xml[] =
        "<?xml version=\"1.0\"?><R><group flags=\"load_on_demand\"><image id=\"dot\" "
        "file=\"dot.png\"/></group></R>";
    ASSERT_TRUE(resources.ParseXml(xml, sizeof xml - 1));
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());

    CParticleSystem e(NewTimer());
    EXPECT_FALSE(e.SetTexture(L"dot"));  // no resource manager yet
    {
        core::CResourceManager manager;  // no renderer: surfaces load on demand only
        manager.LoadResources(resources);
        ASSERT_TRUE(e.SetTexture(L"dot"));
        EXPECT_EQ(e.GetTexture(), manager.GetTexture(L"dot"));
        EXPECT_EQ(e.GetFrameRect(), misc::Rect<float>(0, 0, 12, 6));
        EXPECT_FALSE(e.SetTexture(L"other"));
        EXPECT_EQ(e.GetTextureId(), L"dot");
    }
    std::filesystem::current_path(cwd);
}

// ---- drawing through the renderer on the recording device ----

struct FakeHost : IRendererHost {
    platform::WindowHandle* GetWindowHandle() override { return nullptr; }
    bool IsShutDown() const override { return false; }
};

struct FakeOwner : ISurfaceOwner {
    bool RestoreSurface(CSurface&) override { return true; }
    void InvalidateSurfaces() override {}
    void RestoreLostSurfaces() override {}
};

class ParticleDrawTest : public ParticleSystemTest {
protected:
    ParticleDrawTest() { SetSurfaceOwner(&m_Owner); }
    ~ParticleDrawTest() override { SetSurfaceOwner(nullptr); }

    void SetUp() override {
        ASSERT_TRUE(m_Renderer.InitWindow(false, true, 800, 600));
        ASSERT_TRUE(m_Renderer.BeginScene());
        ASSERT_TRUE(m_Renderer.CreateSurface(m_Surface, false));
        AddTexture(L"bar", &m_Texture);  // 8 x 4
    }
    void TearDown() override { m_Renderer.EndScene(); }

    std::vector<Vertex> Drawn() {
        m_Renderer.GetBatch().Flush();
        std::vector<Vertex> out;
        for (const auto& d : m_Fake.world.draws) {
            const auto* v = reinterpret_cast<const Vertex*>(d.data.data());
            out.insert(out.end(), v, v + d.count);
        }
        m_Fake.world.draws.clear();
        return out;
    }
    /// A still particle at (50, 50): size 2, turned by spin, colour red 10, green 20, blue 30.
    Attributes Still(const wchar_t* spin, std::uint32_t flags = 0) {
        Attributes a = Endless(L"50");
        a[3].second = Text(ParticleFlagEndless | flags);
        for (const wchar_t* key : {L"start_color", L"mid_color", L"end_color"})
            a.push_back({key, L"#255 10 20 30"});
        a.push_back({L"pos", L"50 50"});
        a.push_back({L"size", L"2 2 2 0 0"});
        a.push_back({L"spin", spin});
        a.push_back({L"tex_id", L"bar"});
        return a;
    }

    test::FakeWorldScope m_Fake;
    FakeHost m_Host;
    FakeOwner m_Owner;
    CRenderer m_Renderer{&m_Host, &test::CreateFakeDirectDraw};
    CSurface m_Surface{8, 4, CSurface::PF_A8R8G8B8, 0};
    CAnimatedTexture m_Texture = OneFrame(CTexture(&m_Surface));
};

TEST_F(ParticleDrawTest, QuadsTurnAboutTheirCentres) {
    const struct {
        const wchar_t* spin;
        float halfWidth, halfHeight;
    } cases[] = {{L"0 0 0 0 0", 8, 4}, {L"1.5707963 1.5707963 1.5707963 0 0", 4, 8}};
    for (const auto& c : cases) {
        CParticleSystem e = Make(Still(c.spin));
        Run(e, 1, 20);
        const int depth = m_Renderer.GetStateBlock().GetDepth();
        e.Draw(m_Renderer);
        EXPECT_EQ(m_Renderer.GetStateBlock().GetDepth(), depth);
        const auto v = Drawn();
        ASSERT_EQ(v.size(), 6u);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& p : v) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            EXPECT_EQ(p.diffuse, 0xFF0A141Eu);
        }
        // The device's half-pixel shift moves everything by -0.5.
        EXPECT_NEAR(x0, 49.5f - c.halfWidth, 1e-3f);
        EXPECT_NEAR(x1, 49.5f + c.halfWidth, 1e-3f);
        EXPECT_NEAR(y0, 49.5f - c.halfHeight, 1e-3f);
        EXPECT_NEAR(y1, 49.5f + c.halfHeight, 1e-3f);
    }
}

TEST_F(ParticleDrawTest, BlendingScaleAndHiddenParticles) {
    CParticleSystem additive = Make(Still(L"0 0 0 0 0", ParticleFlagAdditive));
    additive.SetParticleScale(0.5f, 2.0f);
    Run(additive, 1, 20);
    additive.Draw(m_Renderer);
    m_Renderer.GetBatch().Flush();
    ASSERT_EQ(m_Fake.world.draws.size(), 1u);
    EXPECT_EQ(m_Fake.world.draws[0].destBlend, platform::blend::One);
    const auto v = Drawn();
    float x0 = 1e9f, y0 = 1e9f;
    for (const auto& p : v) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    EXPECT_NEAR(x0, 49.5f - 4, 1e-3f);  // 8 x 0.5 x 2 wide
    EXPECT_NEAR(y0, 49.5f - 8, 1e-3f);  // 4 x 2 x 2 high

    // Size 0.1 shrinking by 0.022 per ms: below 0 after one 20 ms step, updated but not drawn.
    Attributes shrinking = Still(L"0 0 0 0 0");
    shrinking[0].second = L"10";
    shrinking[1].second = shrinking[2].second = L"100";
    for (auto& [key, value] : shrinking)
        if (key == L"size") value = L"0.1 -1 -1 0 0";
    CParticleSystem hidden = Make(shrinking);
    Run(hidden, 1, 100);
    Run(hidden, 1, 20);
    ASSERT_EQ(hidden.GetParticleCount(), 1u);
    EXPECT_NEAR(hidden.GetParticles()[0].size, -0.34f, 1e-4f);
    hidden.Draw(m_Renderer);
    EXPECT_TRUE(Drawn().empty());

    CParticleSystem untextured = Make(Endless(L"50"));
    Run(untextured, 3, 20);
    untextured.Draw(m_Renderer);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(ParticleDrawTest, ShowEmitterOutlinesTheArea) {
    Attributes a = Endless(L"0");
    a[3].second = Text(ParticleFlagEndless | ParticleFlagShowEmitter);
    a.push_back({L"pos", L"100 100"});
    a.push_back({L"emiter_size", L"40 20"});
    CParticleSystem e = Make(a);
    e.Draw(m_Renderer);
    const auto v = Drawn();
    ASSERT_FALSE(v.empty());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const auto& p : v) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        EXPECT_EQ(p.diffuse, 0xFFFFFFFFu);
    }
    EXPECT_NEAR(x0, 79.5f, 1.0f);
    EXPECT_NEAR(x1, 119.5f, 1.0f);
    EXPECT_NEAR(y0, 89.5f, 1.0f);
    EXPECT_NEAR(y1, 109.5f, 1.0f);
}

// ---- pixels on the OpenGL device (Mesa's software OpenGL under SDL_VIDEODRIVER=offscreen) ----

class ParticlePixelTest : public ParticleSystemTest {
protected:
    void SetUp() override {
        m_Window = std::make_unique<test::CGlWindow>(64, 64);
        ASSERT_TRUE(m_Window->IsOpen()) << SDL_GetError();
        m_Renderer = std::make_unique<CRenderer>(m_Window.get());
        ASSERT_TRUE(m_Renderer->InitWindow(false, true, 64, 64));
        m_Surface = std::make_unique<CSurface>(8, 4, CSurface::PF_A8R8G8B8, 0);
        ASSERT_TRUE(m_Renderer->CreateSurface(*m_Surface, false));
        m_Surface->CreateBuffer();
        for (int i = 0; i < 8 * 4; ++i) m_Surface->GetPixels()[i] = 0xFFFFFFFFu;
        m_Surface->CommitBits();
        m_Texture = std::make_unique<CAnimatedTexture>(OneFrame(CTexture(m_Surface.get())));
        AddTexture(L"white", m_Texture.get());
    }
    void TearDown() override {
        m_Texture.reset();
        m_Surface.reset();
        m_Renderer.reset();
        m_Window.reset();
    }
    std::uint32_t At(int x, int y) const {
        return m_Pixels[static_cast<std::size_t>(y) * m_Width + x] & 0xFFFFFF;
    }
    void Grab() {
        std::uint32_t height = 0;
        ASSERT_TRUE(m_Renderer->GrabBackBuffer(m_Pixels, m_Width, height, misc::Rect<int>()));
    }
    /// One still particle at (32, 32), 16 x 8 before its turn.
    Attributes Particle(const wchar_t* color, const wchar_t* spin, std::uint32_t flags = 0) {
        Attributes a = Endless(L"50");
        a[3].second = Text(ParticleFlagEndless | flags);
        for (const wchar_t* key : {L"start_color", L"mid_color", L"end_color"}) a.push_back({key, color});
        a.push_back({L"pos", L"32 32"});
        a.push_back({L"size", L"2 2 2 0 0"});
        a.push_back({L"spin", spin});
        a.push_back({L"tex_id", L"white"});
        return a;
    }

    std::unique_ptr<test::CGlWindow> m_Window;
    std::unique_ptr<CRenderer> m_Renderer;
    std::unique_ptr<CSurface> m_Surface;
    std::unique_ptr<CAnimatedTexture> m_Texture;
    std::unique_ptr<std::uint32_t[]> m_Pixels;
    std::uint32_t m_Width = 0;
};

TEST_F(ParticlePixelTest, TurnedTintedQuad) {
    CParticleSystem e = Make(Particle(L"#255 255 0 0", L"1.5707963 1.5707963 1.5707963 0 0"));
    Run(e, 1, 20);
    ASSERT_TRUE(m_Renderer->BeginScene());
    e.Draw(*m_Renderer);
    Grab();
    // Turned by a quarter: 8 wide (x 28 .. 35) and 16 high (y 24 .. 39).
    for (const auto& [x, y] : {std::pair{28, 24}, {35, 39}, {32, 25}, {29, 32}, {34, 38}})
        EXPECT_EQ(At(x, y), 0xFF0000u) << x << "," << y;
    for (const auto& [x, y] : {std::pair{26, 32}, {37, 32}, {32, 22}, {32, 41}, {20, 32}})
        EXPECT_EQ(At(x, y), 0u) << x << "," << y;
    m_Renderer->EndScene();
}

TEST_F(ParticlePixelTest, AdditiveParticlesAddUp) {
    const struct {
        std::uint32_t flags;
        std::uint32_t red;
    } cases[] = {{0, 0x640000u}, {ParticleFlagAdditive, 0xC80000u}};
    for (const auto& c : cases) {
        CParticleSystem first = Make(Particle(L"#255 100 0 0", L"0 0 0 0 0", c.flags));
        CParticleSystem second = Make(Particle(L"#255 100 0 0", L"0 0 0 0 0", c.flags));
        Run(first, 1, 20);
        second.Update();
        ASSERT_EQ(second.GetParticleCount(), 1u);
        ASSERT_TRUE(m_Renderer->BeginScene());
        first.Draw(*m_Renderer);
        second.Draw(*m_Renderer);
        Grab();
        EXPECT_EQ(At(32, 32), c.red) << c.flags;
        m_Renderer->EndScene();
    }
}

}  // namespace
}  // namespace brio::graphics
