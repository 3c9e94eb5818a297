// Effects made by type and by id, timed effects in the timer tree, and the radial force.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/timer.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effects_factory.h"
#include "game/effects/radial_force.h"
#include "game/effects/timer_effect.h"
#include "game/physics/physics_manager.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace tarn {
namespace {

using brio::misc::Vector;

/// A timed effect that counts its destruction.
class CountedTimerEffect : public CTimerEffect {
public:
    CountedTimerEffect(const std::wstring& name, brio::core::CTimer* parent, int* destroyed)
        : CTimerEffect(name, parent), m_Destroyed(destroyed) {}
    ~CountedTimerEffect() override {
        if (m_Destroyed) ++*m_Destroyed;
    }
    bool OnAttach() override { return CTimerEffect::OnAttach() && !ExtendExisting(); }

private:
    int* m_Destroyed;
};

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        brio::test::LogService::Instance().Clear();
        bonusTimer = time.AttachTimer(L"bonus_main_timer");
        CEffectsFactory::Instance().Register(L"counted_timer_effect", [this](const std::wstring& name) {
            return EffectPtr(new CountedTimerEffect(name, bonusTimer, &destroyed));
        });
    }
    void Advance(double ms) {
        now += ms;
        time.Update();
    }
    static void Parse(brio::core::CSettings& settings, const std::string& xml) {
        const std::string text = "<?xml version=\"1.0\"?>\n" + xml;
        EXPECT_TRUE(settings.ParseXml(text.data(), text.size()));
    }

    brio::test::LogService& logService = brio::test::LogService::Instance();  // before anything logs
    double now = 0;
    brio::core::CTimeManager time{[this] { return now; }};
    brio::core::CTimer* bonusTimer = nullptr;
    int destroyed = 0;
};

TEST_F(EffectsTest, CreateByIdTakesTheFirstMatchAndLogsWhatIsMissing) {
    auto& log = brio::test::LogService::Instance();
    brio::core::CSettings settings;
    Parse(settings,
        "<Effects>"
        "<effect id=\"fast\" type=\"counted_timer_effect\" time=\"100\" name=\"first\"/>"
        "<effect id=\"fast\" type=\"counted_timer_effect\" time=\"200\" name=\"second\"/>"
        "<effect id=\"plain\" type=\"counted_timer_effect\" time=\"300\"/>"
        "<effect id=\"odd\" type=\"no_such_type\"/>"
        "</Effects>");
    CEffectsFactory& factory = CEffectsFactory::Instance();

    EffectPtr fast = factory.CreateAndLoadEffect(L"fast", settings);
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->GetName(), L"first");
    EXPECT_FLOAT_EQ(static_cast<CTimerEffect&>(*fast).GetTime(), 100);
    EffectPtr plain = factory.CreateAndLoadEffect(L"plain", settings);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetName(), L"");

    EXPECT_FALSE(factory.CreateAndLoadEffect(L"odd", settings));
    EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Error, L"Cannot find effect of type \"no_such_type\""));
    EXPECT_FALSE(factory.CreateAndLoadEffect(L"absent", settings));
    EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Error, L"Cannot find effect with id \"absent\""));
}

TEST_F(EffectsTest, TimedEffectsCountDownUnderTheirParentAndStackByName) {
    struct Case {
        const char* name;
        const char* time;  // null: no attribute
        float expectedFinishMs;
    } const cases[] = {
        {"no time", nullptr, 0}, {"not a number", "soon", 0}, {"5000 ms", "5000", 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        brio::core::CSettingsGroup node(L"effect");
        node.AddAttribute(L"id", L"timed");
        if (c.time) node.AddAttribute(L"time", std::wstring(c.time, c.time + std::strlen(c.time)));
        CEffectOwner owner;
        EffectPtr effect(new CTimerEffect(L"", bonusTimer));
        effect->Load(node);
        ASSERT_TRUE(owner.AddEffect(effect));
        float elapsed = 0;
        for (; elapsed < 10000 && !owner.GetEffects().empty(); elapsed += 100) {
            owner.Update();
            // The paused parent stops the count for a while.
            bonusTimer->Pause(elapsed == 1000);
            Advance(100);
        }
        // One update finds the time up, the next detaches; the pause held one frame back.
        EXPECT_NEAR(elapsed, c.expectedFinishMs + 200 + (c.expectedFinishMs > 0 ? 100 : 0), 1);
    }
    EXPECT_TRUE(brio::test::LogService::Instance().HasRecord(L"lua", L"timed"));

    // Two of one name: the second lengthens the first; other names never merge.
    CEffectOwner owner;
    brio::core::CSettingsGroup node(L"effect");
    node.AddAttribute(L"time", L"1000");
    auto make = [&](const wchar_t* name) {
        EffectPtr e(new CountedTimerEffect(name, bonusTimer, &destroyed));
        e->Load(node);
        return e;
    };
    EffectPtr first = make(L"speed");
    EXPECT_TRUE(owner.AddEffect(first));
    Advance(400);
    EXPECT_FALSE(owner.AddEffect(make(L"speed")));
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(owner.AddEffect(make(L"size")));
    EXPECT_EQ(owner.GetEffects().size(), 2u);
    EXPECT_FLOAT_EQ(static_cast<CTimerEffect&>(*first).GetTime(), 1600);
    // K = -1 follows the parent's scaled time.
    bonusTimer->SetK(2);
    Advance(100);
    EXPECT_FLOAT_EQ(static_cast<CTimerEffect&>(*first).GetTime(), 1400);
}

TEST_F(EffectsTest, TimedEffectFromTheEffectsFileEndsAndIsReleased) {
    brio::test::TempDir dir("game_effects");
    {
        std::ofstream file(dir.Path() / "effects.xml");
        file << "<?xml version=\"1.0\"?>\n<Effects>\n"
                "  <effect id=\"short_speed\" type=\"counted_timer_effect\" name=\"speed\" time=\"500\"/>\n"
                "</Effects>\n";
    }
    brio::core::CSettings settings;
    ASSERT_TRUE(settings.LoadXml(dir.File("effects.xml")));
    {
        CEffectOwner owner;
        EffectPtr effect = CEffectsFactory::Instance().CreateAndLoadEffect(L"short_speed", settings);
        ASSERT_TRUE(effect);
        ASSERT_TRUE(owner.AddEffect(effect));
        CEffect* raw = effect.get();
        effect.reset();
        EXPECT_EQ(raw->GetRefCount(), 1);
        for (int frame = 0; frame < 5; ++frame) {
            owner.Update();
            Advance(100);
        }
        owner.Update();  // finished at its update after 500 ms
        EXPECT_EQ(destroyed, 0);
        owner.Update();  // detached and released on the next pass
        EXPECT_TRUE(owner.GetEffects().empty());
    }
    EXPECT_EQ(destroyed, 1);
}

TEST_F(EffectsTest, RadialForceTicksByPeriodAndPushesBricksInItsRing) {
    CRadialForce force;
    brio::core::CSettings settings;
    Parse(settings,
        "<force max_effect_radius=\"200\" min_effect_radius=\"50\" apply_force_period=\"100\" "
        "min_radius_force=\"10\" max_radius_force=\"40\"/>");
    force.Load(settings.GetChild(L"force"));
    brio::core::CTimer* timer = time.AttachTimer(L"force");
    Advance(250);
    EXPECT_TRUE(force.Tick(*timer));
    EXPECT_EQ(force.periodsDue, 2);
    EXPECT_NEAR(force.accumulatedTime, 50, 1e-3f);

    CRadialForce tiny;
    tiny.applyForcePeriod = 0;
    tiny.Load(brio::core::CSettingsGroup::GetEmptyGroup());
    EXPECT_FLOAT_EQ(tiny.applyForcePeriod, 0.1f);

    // A ball of diameter 50 at the origin; bricks on the inner edge, inside the ring, beyond it.
    physics::CPhysicsManager::Instance().Release();
    {
        CBall ball;
        ball.GetBody().SetPos(0, 0);
        struct Case {
            Vector<float> pos;
            float expectedForce;  // towards the ball
        } const cases[] = {
            {{75, 0}, 10},                          // on the inner edge (min radius + ball radius)
            {{0, 150}, 10 + 75 / 150.0f * 30},      // inside the ring
            {{-226, 0}, 0},                         // just beyond the outer edge
            {{0, -40}, 0},                          // inside the inner edge
        };
        std::vector<std::unique_ptr<CBrick>> bricks;
        for (const Case& c : cases) {
            bricks.push_back(std::make_unique<CBrick>());
            bricks.back()->GetBody().SetPos(c.pos.x, c.pos.y);
        }
        force.periodsDue = 1;
        force.Apply(ball, bricks.begin(), bricks.end());
        physics::CPhysicsManager::Instance().Simulate(20);
        physics::CPhysicsManager::Instance().FetchResults();
        for (std::size_t i = 0; i < bricks.size(); ++i) {
            SCOPED_TRACE(i);
            // v = F / m * dt after one step, in pixels per second (mass 1, 20 ms, slight damping).
            const Vector<float> p = cases[i].pos;
            const Vector<float> towards = p * (-1 / std::sqrt(p.ModSqr()));
            EXPECT_NEAR(bricks[i]->GetBody().GetVelocity().Dot(towards), cases[i].expectedForce * 0.02f, 0.01f);
        }
    }
    physics::CPhysicsManager::Instance().Release();
}

}  // namespace
}  // namespace tarn
