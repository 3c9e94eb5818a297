// Bricks: set-up from records, flags and physical states, hits and hit points, the hard side, the
// hit sound, the fallen-brick rule, destruction with score and bonus drop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/level_data/control_state.h"
#include "game/physics/collision_rules.h"
#include "game/world/brick_feedback_strategy.h"
#include "game/world/hard_side_brick.h"
#include "game/world/world_random.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;

class BrickTest : public test::BrickFixture {
protected:
    BrickTest() { MakeLevel(); }
    ~BrickTest() override { SetRandomSource(nullptr); }
};

TEST_F(BrickTest, ARecordWithoutTemplateMakesNoBrick) {
    CBrick brick;
    EXPECT_FALSE(brick.InitFromTemplate(Record(nullptr)));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", 30, L"Brick without template!"));
}

TEST_F(BrickTest, SetUpTakesTheRecordsValues) {
    le::Brick record = Record(Template("sound=\"hit\""), 2);
    record.Score = 40;
    record.Color = brio::graphics::Color(10, 20, 30, 255);
    record.Bonuses = {{L"a", 5.0f}};
    auto brick = Make(record);
    EXPECT_EQ(brick->GetHp(), 2);
    EXPECT_EQ(Shown(*brick), L"hp2");
    EXPECT_EQ(brick->GetScore(), 40);
    EXPECT_EQ(brick->GetColor().g, 20);
    EXPECT_EQ(brick->GetBonusChances().size(), 1u);
    EXPECT_EQ(brick->GetPos().x, 100.0f);
    EXPECT_EQ(brick->GetRenderLayer(), CBrick::RenderLayer);
    EXPECT_EQ(CBrick::LiveBricks.count(brick.get()), 1u);
    const CBrick* gone = brick.get();
    brick.reset();
    EXPECT_EQ(CBrick::LiveBricks.count(gone), 0u);
}

TEST_F(BrickTest, OnlyAnAngleAboveTheThresholdTurnsTheBody) {
    const struct {
        float angle;
        float expected;
    } cases[] = {{0.0005f, 0.0f}, {-0.0005f, 0.0f}, {0.002f, 0.002f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        le::Brick record = Record(Template());
        record.Angle = c.angle;
        EXPECT_NEAR(Make(record)->GetAngle(), c.expected, 1e-5) << c.angle;
    }
}

TEST_F(BrickTest, PhysicalStatesSetTheBodysMode) {
    const struct {
        int state;
        int mode;
        bool kinematic;
    } cases[] = {{0, 0, false}, {1, 1, false}, {2, 2, false}, {3, 3, false}, {4, 0, true}, {7, 0, false}};
    for (const auto& c : cases) {
        le::Brick record = Record(Template());
        record.PhysicalState = c.state;
        record.RestrainDir = {0, 1};
        auto brick = Make(record);
        EXPECT_EQ(brick->GetBody().GetPlaneJointMode(), c.mode) << c.state;
        EXPECT_EQ(brick->GetBody().IsKinematic(), c.kinematic) << c.state;
        EXPECT_EQ(brick->GetPhysicalState(), c.state == 7 ? 0 : c.state);
    }
    auto brick = Make(Record(Template()));
    brick->SetPhysicalState(CBrick::PhysicalStatic);
    EXPECT_TRUE(brick->GetBody().IsKinematic());
    brick->SetPhysicalState(CBrick::PhysicalNoRotation);
    EXPECT_FALSE(brick->GetBody().IsKinematic());
    EXPECT_EQ(brick->GetPhysicalState(), CBrick::PhysicalNoRotation);
}

TEST_F(BrickTest, AnImpulseWithoutAPointPushesAtTheCentreOfMass) {
    const struct {
        const char* shape;
        Vector<float> size;
        int state;
        bool moves;
    } cases[] = {{"0", {50, 26}, 0, true}, {"1", {50, 43}, 0, true}, {"2", {40, 40}, 0, true},
                 {"0", {50, 26}, 4, false}};
    for (const auto& c : cases) {
        le::Brick record = Record(Template(std::string("shape=\"") + c.shape + "\""));
        record.Size = c.size;
        record.PhysicalState = c.state;
        auto brick = Make(record);
        brick->ApplyImpulse({50, 0});
        const Vector<float> v = brick->GetBody().GetVelocity();
        EXPECT_EQ(v.x > 1, c.moves) << c.shape << " " << c.state;
        EXPECT_NEAR(v.y, 0, 1e-3) << c.shape;
        EXPECT_NEAR(brick->GetBody().GetAngularVelocity(), 0, 1e-5) << c.shape << ": no spin";
    }
}

TEST_F(BrickTest, IgnoringOtherBricksAndBallsAppliesOnceAndClearsBack) {
    // A restrained brick reports its contacts with other bricks; a plain one goes back to the table.
    for (const int state : {CBrick::PhysicalDynamic, CBrick::PhysicalRestrainMovement}) {
        SCOPED_TRACE(state);
        le::Brick record = Record(Template());
        record.PhysicalState = state;
        auto brick = Make(record);
        const int cleared = state == CBrick::PhysicalRestrainMovement ? physics::GroupModeReport : physics::GroupModeTable;
        EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBricks), cleared);
        for (int i = 0; i < 2; ++i) {
            brick->RaiseFlag(CBrick::FlagIgnoreOtherBricks);
            EXPECT_EQ(brick->GetBody().GetGroup(), physics::GroupBricksIgnoringBricks);
            EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBricks), physics::GroupModeIgnore);
        }
        brick->ClearFlag(CBrick::FlagIgnoreOtherBricks);
        EXPECT_EQ(brick->GetBody().GetGroup(), physics::GroupBricks);
        EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBricks), cleared);

        brick->RaiseFlag(CBrick::FlagIgnoreBalls);
        EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBalls), physics::GroupModeIgnore);
        brick->ClearFlag(CBrick::FlagIgnoreBalls);
        EXPECT_EQ(brick->GetBody().GetGroupMode(physics::GroupBalls), physics::GroupModeTable);
    }
    // The record's flag word is applied at set-up.
    le::Brick record = Record(Template());
    record.Flags = CBrick::FlagIgnoreOtherBricks | CBrick::FlagImmortal;
    auto brick = Make(record);
    EXPECT_EQ(brick->GetBody().GetGroup(), physics::GroupBricksIgnoringBricks);
    EXPECT_TRUE(brick->IsFlag(CBrick::FlagImmortal));
}

/// Hits and hit points, on a brick without feedback unless the case asks for one.
TEST_F(BrickTest, HitsAndHitPoints) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::function<void(CBrick&)> act;
        int hp;
        const wchar_t* shown;
        bool dead;
    };
    const Case cases[] = {
        {"three hits", 0, [](CBrick& b) { for (int i = 0; i < 3; ++i) b.Hit({100, 90}); }, 0, L"hp0", true},
        {"one hit", 0, [](CBrick& b) { b.Hit({100, 90}); }, 2, L"hp2", false},
        {"below zero kills", 0, [](CBrick& b) { b.SetHp(-5); }, 0, L"hp0", true},
        {"immortal refuses zero", CBrick::FlagImmortal, [](CBrick& b) { b.SetHp(-5); }, 3, L"hp3", false},
        {"immortal ignores hits", CBrick::FlagImmortal, [](CBrick& b) { b.Hit({100, 90}); }, 3, L"hp3", false},
        {"immortal may change", CBrick::FlagImmortal, [](CBrick& b) { b.SetHp(1); }, 1, L"hp1", false},
        {"dead ignores hits", 0, [](CBrick& b) { b.SetDead(true); b.Hit({100, 90}); }, 3, L"hp3", true},
        {"raising refreshes", 0, [](CBrick& b) { b.SetHp(1); b.SetHp(3); }, 3, L"hp3", false},
    };
    m_Time.GetTimer(L"brick_feedback_timer")->Destroy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        le::Brick record = Record(Template());
        record.Flags = c.flags;
        auto brick = Make(record);
        EXPECT_EQ(brick->GetFeedback(), nullptr);
        c.act(*brick);
        EXPECT_EQ(brick->GetHp(), c.hp);
        EXPECT_EQ(Shown(*brick), c.shown);
        EXPECT_EQ(brick->IsDead(), c.dead);
        EXPECT_EQ(brick->IsReadyToDestroy(), c.dead);
    }
}

TEST_F(BrickTest, EachPictureShowsAfterItsFeedback) {
    auto brick = Make(Record(Template()));
    ASSERT_NE(brick->GetFeedback(), nullptr);
    EXPECT_TRUE(brick->IsPhysicalBrick());
    for (const wchar_t* next : {L"hp2", L"hp1", L"hp0"}) {
        brick->Hit({100, 90});
        EXPECT_NE(Shown(*brick), next);
        Advance(1);
        brick->UpdateFrame();
        EXPECT_EQ(Shown(*brick), next);
    }
    EXPECT_TRUE(brick->IsDead());
    EXPECT_TRUE(brick->IsReadyToDestroy());
    EXPECT_EQ(brick->GetBody().GetGroup(), physics::GroupDestroyedBricks);
}

TEST_F(BrickTest, TheCurrentValueStartsNothing) {
    auto brick = Make(Record(Template()));
    brick->SetHp(3);
    EXPECT_FALSE(brick->GetFeedback()->IsActive());
    brick->SetHp(5);
    EXPECT_FALSE(brick->GetFeedback()->IsActive());
    EXPECT_EQ(Shown(*brick), L"hp3");
}

TEST_F(BrickTest, TheHardSide) {
    // Positions grow downward: below the centre is the hard side.
    const Vector<float> hard{100, 110};
    const Vector<float> soft{100, 90};
    struct Case {
        int count;
        std::vector<Vector<float>> hits;
        int hp;
        bool dead;
    };
    const Case cases[] = {
        {2, {hard}, 3, false},
        {2, {hard, hard}, 0, true},
        {2, {soft, soft}, 1, false},
        {0, {hard}, 0, true},
        {-1, {hard, soft, soft, soft}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        auto brick = Make(Record(Template("flag=\"2\" hp_from_hard_side=\"" + std::to_string(c.count) + "\"")));
        ASSERT_NE(brick->GetHpStrategy(), nullptr);
        EXPECT_TRUE(brick->IsHardSideHit(hard));
        EXPECT_FALSE(brick->IsHardSideHit(soft));
        for (const Vector<float>& at : c.hits) brick->Hit(at);
        EXPECT_EQ(brick->GetHp(), c.hp);
        EXPECT_EQ(brick->IsDead(), c.dead);
    }
    // Turned upside down, the hard side is above the centre.
    le::Brick record = Record(Template("flag=\"2\""));
    record.Angle = 3.14159265f;
    auto turned = Make(record);
    EXPECT_TRUE(turned->IsHardSideHit(soft));
    EXPECT_FALSE(turned->IsHardSideHit(hard));
    // A triangle's band starts a sixth of its height below its reference point.
    le::Brick triangle = Record(Template("shape=\"1\" flag=\"2\""));
    triangle.Size = {60, 60};
    auto pointed = Make(triangle);
    EXPECT_FALSE(pointed->IsHardSideHit({100, 109}));
    EXPECT_TRUE(pointed->IsHardSideHit({100, 111}));
}

TEST_F(BrickTest, HitSounds) {
    LoadSettings(R"(<?xml version="1.0"?><Constants><collisions><sounds collision_ball_brick_1="one"
        collision_ball_brick_2="two" collision_ball_brick_3="many"/></collisions></Constants>)");
    const struct {
        int hp;
        const char* attributes;
        const wchar_t* sound;
    } cases[] = {{1, "", L"one"}, {2, "", L"two"}, {3, "", L"many"}, {2, "sound=\"hit\"", L"hit"}};
    for (const auto& c : cases) {
        auto brick = Make(Record(Template(c.attributes), c.hp));
        EXPECT_EQ(brick->GetHitSound(), c.sound) << c.hp;
    }
    auto hard = Make(Record(Template("flag=\"2\" invulnerable_sound=\"clank\"")));
    EXPECT_EQ(hard->GetInvulnerableSound(), L"clank");
}

TEST_F(BrickTest, KeyStatesMoveTurnResizeAndTintTheBrick) {
    le::Brick record = Record(Template());
    const auto state = [](float time, float x, float angle, float width, int red) {
        le::ControlStatePtr s(new le::CControlState);
        s->SetTime(time);
        s->SetBeginAnim(true);  // interpolated towards the next key
        s->SetPosition({x, 100});
        s->SetAngle(angle);
        s->SetSize({width, 26});
        s->SetColor(brio::graphics::Color(red, 0, 0, 255));
        return s;
    };
    record.Animation.States = {state(0, 100, 0, 50, 0), state(1, 300, 1, 70, 200)};  // seconds
    auto brick = Make(record);
    brick->PlayAnimation();
    Advance(500);
    brick->UpdateFrame();
    EXPECT_NEAR(brick->GetPos().x, 200, 1e-2);
    EXPECT_NEAR(brick->GetAngle(), 0.5f, 1e-4);
    EXPECT_NEAR(brick->GetBody().GetWidth(), 60, 1e-3);
    EXPECT_EQ(brick->GetColor().r, 100);
}

TEST_F(BrickTest, TheBonusIsChosenByTheDraw) {
    const std::map<std::wstring, float> chances{{L"a", 20}, {L"b", 30}};
    const struct {
        float r;
        const wchar_t* id;
    } cases[] = {{0, L"a"}, {20, L"a"}, {20.01f, L"b"}, {50, L"b"}, {75, L"b"}, {99.99f, L"b"}};
    for (const auto& c : cases) EXPECT_EQ(CBrick::ChooseBonus(chances, c.r), c.id) << c.r;
    EXPECT_EQ(CBrick::ChooseBonus({}, 5), L"");
}

TEST_F(BrickTest, AFallenBrickDiesScoresAndDrops) {
    LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="a"/><bonus id="b"/></Bonuses>)");
    boost::intrusive_ptr<CBoard> board(new CBoard(m_Level.get()));
    board->SetPos(100, 50);
    m_Level->SetBoard(board);
    le::Brick record = Record(Template());
    record.Score = 70;
    record.Bonuses = {{L"a", 20}, {L"b", 30}};
    record.PhysicalState = CBrick::PhysicalNoMovement;
    auto brick = Make(record);
    SetRandomSource([] { return 7000; });
    brick->UpdateFrame();
    EXPECT_TRUE(brick->IsDead());
    const int before = m_Player.GetScore();
    brick->Destroy();
    EXPECT_EQ(m_Player.GetScore(), before + 70);
    ASSERT_EQ(m_Level->GetBonuses().size(), 1u);
}

TEST_F(BrickTest, ALevelsHpPastTheTemplatesHitsIsBoundByThemWithALogLine) {
    const struct {
        int hp, maxHp, kept;
    } cases[] = {{2147483647, 1, 1}, {5, 3, 3}, {2, 3, 2}, {4, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        m_Log.Clear();
        const BrickTemplatePtr hits = Template();
        hits->SetMaxHp(c.maxHp);
        auto brick = Make(Record(hits, c.hp));
        EXPECT_EQ(brick->GetHp(), c.kept);
        EXPECT_EQ(m_Log.HasRecord(L"lua", brio::core::Warning, L"past its template's"), c.hp > c.kept);
        brick->Hit({0, 0});
        EXPECT_EQ(brick->IsDead(), c.kept == 1);
    }
}

TEST_F(BrickTest, TheScoreSaturatesAtTheEndsOfItsRange) {
    struct Case {
        int before, points, after;
    };
    const Case cases[] = {
        {std::numeric_limits<int>::max() - 5, 70, std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::min() + 5, -70, std::numeric_limits<int>::min()},
        {100, -70, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        le::Brick record = Record(Template());
        record.Score = c.points;
        auto brick = Make(record);
        m_Player.SetScore(c.before);
        brick->Destroy();
        EXPECT_EQ(m_Player.GetScore(), c.after);
    }
}

}  // namespace
}  // namespace tarn
