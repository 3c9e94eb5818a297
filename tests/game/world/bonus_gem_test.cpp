// Bonus capsules and gems: throws and drops, the edges and the bottom of the level, the capsule's
// size, the gem's growth to its standard size and its catch.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/world/bonus.h"
#include "game/world/gem.h"
#include "game/player/profile_manager.h"
#include "game/world/world_random.h"
#include "support/temp_dir.h"
#include "tests/game/fx/particle_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn {
namespace {

class BonusGemTest : public test::LevelFixture {
protected:
    BonusGemTest() {
        MakeLevel();
        m_Level->SetRect({0, 0, 800, 600});
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="wide" script="apply_wide"/>
            <bonus id="trailed" icon_template="icon"/></Bonuses>)");
    }
    ~BonusGemTest() override { SetRandomSource(nullptr); }

    void Constants(const std::string& inner) {
        LoadSettings("<?xml version=\"1.0\"?><Constants>" + inner + "</Constants>");
    }
    /// The draws the next throws take, in order.
    void Draws(std::vector<int> values) {
        SetRandomSource([values, i = std::size_t(0)]() mutable { return values[i++ % values.size()]; });
    }
    template <typename T>
    boost::intrusive_ptr<T> Added(T* object) {
        boost::intrusive_ptr<T> held(object);
        if constexpr (std::is_same_v<T, CGem>)
            m_Level->AddGem(held);
        else
            m_Level->AddBonus(held);
        return held;
    }
    /// Throws from the given direction (degrees, spread 0) with the side draw low and then high.
    void ExpectThrowAngles(const char* degrees, float low, float high) {
        Constants(std::string(R"(<bonus><speeds min_start_speed="100" max_start_speed="100"/><direction direction=")") +
                  degrees + R"(" spread="0"/></bonus>)");
        const struct {
            int side;
            float angle;
        } cases[] = {{0, low}, {32767, high}};
        for (const auto& c : cases) {
            Draws({0, c.side, 0});
            const CBonus bonus(L"wide", {400, 300}, 0, true);
            const brio::misc::Vector<float> v = bonus.GetBody().GetVelocity();
            EXPECT_NEAR(std::atan2(v.y, v.x), c.angle, 1e-4) << degrees << " " << c.side;
            EXPECT_NEAR(std::hypot(v.x, v.y), 100.0f, 1e-3);
            EXPECT_EQ(bonus.GetScript(), L"apply_wide");
            EXPECT_FALSE(bonus.IsDead());
        }
    }
};

TEST_F(BonusGemTest, AThrownCapsuleStraightDownLeavesAlikeOnEitherSide) { ExpectThrowAngles("90", 1.57075f, 1.57075f); }

TEST_F(BonusGemTest, AThrownCapsuleLeavesMirroredOnTheOtherSide) { ExpectThrowAngles("60", 1.04717f, 2.09433f); }

TEST_F(BonusGemTest, ACapsuleAtTheLeftEdgeIsPutBackAndTurned) {
    auto bonus = Added(new CBonus(L"wide", {0, 300}, 0, true));
    const float half = bonus->GetBody().GetWidth() / 2;
    bonus->GetBody().SetPos(half - 1, 300);
    bonus->GetBody().SetVelocity(-10, 0);
    bonus->Update();
    EXPECT_FLOAT_EQ(bonus->GetPos().x, half);
    EXPECT_GT(bonus->GetBody().GetVelocity().x, 0);
}

TEST_F(BonusGemTest, ADroppedCapsuleFallsStraightAndDiesBelowTheLevel) {
    auto bonus = Added(new CBonus(L"wide", {10, 300}, 50, false));
    bonus->Update();
    EXPECT_FLOAT_EQ(bonus->GetBody().GetVelocity().x, 0);
    EXPECT_FLOAT_EQ(bonus->GetBody().GetVelocity().y, 50);
    EXPECT_FLOAT_EQ(bonus->GetPos().x, 10);  // not put back at the edge
    // No back image: a diameter of 45.
    EXPECT_FLOAT_EQ(bonus->GetBody().GetWidth(), 45.0f);
    bonus->GetBody().SetPos(10, 600 + 22.4f);
    bonus->Update();
    EXPECT_FALSE(bonus->IsDead());
    bonus->GetBody().SetPos(10, 600 + 22.6f);
    bonus->Update();
    EXPECT_TRUE(bonus->IsDead());
}

TEST_F(BonusGemTest, TrailsOutliveTheirCapsulesAndGems) {
    m_Time.AttachTimer(L"visual_effects_timer");
    LoadSettings(test::TestParticlesXml);
    LoadSettings(R"(<?xml version="1.0"?><Effects><effect id="tail"><particle id="spark"/></effect>
        <composite_particle id="GemTrail"><particle id="spark"/></composite_particle></Effects>)");
    LoadSettings(R"(<?xml version="1.0"?><GUITemplates><bonus_icon_template id="icon" trail_particle_system="tail"/>
        </GUITemplates>)");
    auto bonus = Added(new CBonus(L"trailed", {400, 300}, 0, false));
    boost::intrusive_ptr<CGem> gem(new CGem(L""));
    gem->SetPos(300, 300);
    gem->SetCompositeParticle(nullptr);
    m_Level->AddGem(gem);
    Frames(5, 20);
    ASSERT_GT(bonus->GetTrail().GetParticleCount(), 0u);
    ASSERT_GT(gem->GetTrail().GetParticleCount(), 0u);
    const std::size_t before = m_Level->GetParticleSystems().size();
    bonus->SetDead(true);
    gem->SetDead(true);
    Frames(1);
    EXPECT_EQ(m_Level->GetParticleSystems().size(), before + 2);
}

TEST_F(BonusGemTest, AnUnknownKindIsDeadAtOnce) {
    const CBonus bonus(L"nothing", {0, 0}, 0, true);
    EXPECT_TRUE(bonus.IsDead());
}

TEST_F(BonusGemTest, AGemGrowsToItsStandardSize) {
    Constants(R"(<gems><sizes def_size="30"/><delays to_def_size_transform_delay="700"/></gems>)");
    auto gem = Added(new CGem(L"", 10));
    gem->SetPos(400, 300);
    const struct {
        double advance;
        float size;
    } steps[] = {{0, 10}, {350, 20}, {350, 30}, {100, 30}};
    for (const auto& s : steps) {
        Advance(s.advance);
        gem->Update();
        EXPECT_NEAR(gem->GetSize(), s.size, 1e-3) << s.advance;
        EXPECT_NEAR(gem->GetBody().GetWidth(), s.size, 1e-3);
    }
}

TEST_F(BonusGemTest, AGemWithATinyDelayHasItsStandardSizeAtOnce) {
    Constants(R"(<gems><sizes def_size="30"/><delays to_def_size_transform_delay="0.001"/></gems>)");
    auto gem = Added(new CGem(L"", 10));
    gem->Update();
    EXPECT_FLOAT_EQ(gem->GetSize(), 30);
}

TEST_F(BonusGemTest, AGemBouncesAtTheEdgeAndIsLostBelowTheLevel) {
    Constants(R"(<gems><sizes def_size="30"/></gems>)");
    auto gem = Added(new CGem(L""));
    gem->SetPos(14, 300);
    gem->SetVelocity(-5, 1);
    gem->Update();
    EXPECT_FLOAT_EQ(gem->GetVel().x, 5);
    EXPECT_FALSE(gem->IsDead());
    gem->SetPos(400, 615);
    gem->Update();
    EXPECT_TRUE(gem->IsDead());
}

TEST_F(BonusGemTest, TwoBoardReportsCatchAGemOnce) {
    Constants(R"(<gems><sizes def_size="30"/><score for_catch="25"/></gems>)");
    auto gem = Added(new CGem(L""));
    CBoard board;
    const int score = m_Player.GetScore();
    gem->OnBoardTrigger(board);
    gem->OnBoardTrigger(board);
    EXPECT_TRUE(gem->IsDead());
    EXPECT_EQ(m_Player.GetGems(), 1);
    EXPECT_EQ(m_Player.GetScore(), score + 25);
}

TEST_F(BonusGemTest, HintsOpenOncePerObjectAndOncePerProfile) {
    struct Hinting : CGem {
        void OpenHint() override { ++hints; }
        int hints = 0;
    };
    Constants(R"(<bubble_help><actions><action name="first_gem"/><action name="wide"/></actions></bubble_help>)");
    brio::test::TempDir folder("gem_hint");
    CProfileManager& profiles = CProfileManager::Instance();
    profiles.SetFolder(folder.Path().wstring());
    profiles.Load();
    CProfile* quiet = profiles.CreateProfile(L"quiet", true);
    quiet->SetShow(false);
    const auto fall = [&] {
        boost::intrusive_ptr<Hinting> gem(new Hinting);
        m_Level->AddGem(gem);
        gem->SetPos(400, 300);
        for (int i = 0; i < 3; ++i) {
            gem->SetVelocity(0, 5);
            gem->Update();
        }
        return gem->hints;
    };
    struct Helping : CBonus {
        using CBonus::CBonus;
        void OpenHelp() override { ++helps; }
        int helps = 0;
    };
    const auto capsule = [&](const wchar_t* id) {
        boost::intrusive_ptr<Helping> bonus(new Helping(id, {400, 300}, 0, true));
        m_Level->AddBonus(bonus);
        for (const float vy : {-5.0f, 5.0f, 5.0f}) {
            bonus->GetBody().SetVelocity(0, vy);
            bonus->Update();
        }
        return bonus->helps;
    };
    EXPECT_EQ(fall(), 0);  // bubble help off
    EXPECT_EQ(capsule(L"wide"), 0);
    CProfile* player = profiles.CreateProfile(L"player", true);
    player->SetShow(true);
    EXPECT_EQ(fall(), 1);
    EXPECT_TRUE(player->HasAction(L"first_gem"));
    EXPECT_EQ(fall(), 0);  // this profile has seen it
    EXPECT_EQ(capsule(L"wide"), 1);
    EXPECT_EQ(capsule(L"wide"), 0);
    EXPECT_TRUE(player->HasAction(L"wide"));
    profiles.DeleteProfile(L"player");
    profiles.DeleteProfile(L"quiet");
}

TEST(GemHintText, OnlyTheFirstIntegerPlaceholderIsReplaced) {
    const struct {
        const wchar_t* text;
        const wchar_t* shown;
    } cases[] = {{L"every %i gems", L"every 5 gems"},
                 {L"%d gems, %i", L"5 gems, %i"},
                 {L"100% sure %s %i", L"100% sure %s 5"},
                 {L"no number", L"no number"},
                 {L"ends in %", L"ends in %"}};
    for (const auto& c : cases) EXPECT_EQ(CGem::FormatHintText(c.text, 5), c.shown);
}

}  // namespace
}  // namespace tarn
