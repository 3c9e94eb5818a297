// The board's weapons: the weapon base's one-weapon rule, fade-in, reload and charge; the laser gun's
// column, the rockets and the cannon on a board in play; a laser fired by a press on the level widget.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gui/widget.h"
#include "game/render/icons_panel.h"
#include "game/effects/explosion_effect.h"
#include "game/effects/weapon_effect.h"
#include "game/effects/weapons/cannon_effect.h"
#include "game/effects/weapons/laser_gun_effect.h"
#include "game/effects/weapons/rockets_effect.h"
#include "game/gui/level_widget.h"
#include "game/world/bullets.h"
#include "tests/game/effects/weapon_fixture.h"

namespace tarn::test {
namespace {


using brio::misc::Vector;

/// A weapon that counts its shots.
class CountingWeapon : public CWeaponEffect {
public:
    explicit CountingWeapon(const std::wstring& name, float chargePerShot = 1.1f) : CWeaponEffect(name) {
        m_ChargePerShot = chargePerShot;
    }
    int shots = 0;

protected:
    void Fire() override { ++shots; }
};

class WeaponTest : public WeaponFixture {
protected:
    WeaponTest() {
        Effects(R"(<effect id="laser" type="laser_gun_effect" name="laser_gun_effect" ammo="5" reload_delay="100"
                creation_time="100" show_shot_time="500"/>
            <effect id="rockets" type="rockets_effect" name="rockets_effect" ammo="3" reload_delay="200"
                creation_time="0" rocket_start_speed="400" rocket_size="6 12" acceleration="100"
                explosion_effect="blast"/>
            <effect id="cannon" type="cannon_effect" name="cannon_effect" ammo="3" reload_delay="100"
                creation_time="0" bullets_speed="500" bullet_size="4 4" board_aditional_offset="30"
                go_down_time="100" go_up_time="100" hit_damage="2"/>
            <effect id="bare_cannon" type="cannon_effect" name="cannon_effect" ammo="1" reload_delay="0"
                creation_time="0" bullets_speed="fast"/>
            <effect id="blast" explosion_radius="5" affect_radius="5"/>)");
    }
    /// A weapon of the description, loaded and on the board.
    boost::intrusive_ptr<CountingWeapon> Weapon(const std::string& attributes, const std::wstring& name,
                                                float chargePerShot = 1.1f) {
        boost::intrusive_ptr<CountingWeapon> weapon(new CountingWeapon(name, chargePerShot));
        weapon->Load(Parse("<effect " + attributes + "/>")->GetFirstChild());
        return weapon;
    }
};

TEST_F(WeaponTest, ASecondPickUpAddsItsAmmunitionAndNeverRuns) {
    auto first = Weapon("ammo=\"3\"", L"cannon_effect");
    auto second = Weapon("ammo=\"4\"", L"cannon_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(first));
    Frame();
    EXPECT_FALSE(m_Board->AddBoardEffect(second));
    EXPECT_EQ(first->GetAmmo(), 7);
    Frame();
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().size(), 1u);
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().front().get(), first->GetIcon());
    EXPECT_FLOAT_EQ(first->GetIcon()->GetValue(), 7);
}

TEST_F(WeaponTest, ADifferentWeaponReplacesTheMountedOneAndFadesInBeforeFiring) {
    auto cannon = Weapon("ammo=\"3\" creation_time=\"0\"", L"cannon_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(cannon));
    Frame();
    auto laser = Weapon("ammo=\"3\" creation_time=\"100\" reload_delay=\"50\"", L"laser_gun_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(laser));
    Hold();
    EXPECT_TRUE(cannon->IsFinished());
    Frame();
    EXPECT_EQ(m_Level->GetIconsPanel().GetShownIcons().size(), 1u) << "the cannon's icon left";
    EXPECT_NEAR(laser->ReloadAlpha(), 51, 3) << "20 ms into the fade-in, the loaded shot fades in with the gun";
    for (int i = 0; i < 4; ++i) Frame();  // 80 ms into the fade-in
    EXPECT_EQ(laser->shots, 0);
    Frame(30);
    EXPECT_EQ(laser->shots, 1) << "the held trigger fires as soon as the weapon is made";
}

TEST_F(WeaponTest, ReloadAndChargeDecideHowOftenItFires) {
    auto steady = Weapon("ammo=\"100\" creation_time=\"0\" reload_delay=\"0\"", L"laser_gun_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(steady));
    Hold();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(steady->shots, 5) << "every update";

    auto charged = Weapon("ammo=\"3\" creation_time=\"0\" reload_delay=\"0\"", L"flame_thrower_effect", 0.25f);
    ASSERT_TRUE(m_Board->AddBoardEffect(charged));
    Hold();
    int shotsAtTwo = -1;
    for (int i = 0; i < 20 && !charged->IsFinished(); ++i) {
        Frame();
        if (charged->GetAmmo() == 2 && shotsAtTwo < 0) shotsAtTwo = charged->shots;
    }
    EXPECT_EQ(shotsAtTwo, 4) << "the first unit lasts 4 shots";
    EXPECT_EQ(charged->shots, 14) << "each later one 5";
    EXPECT_TRUE(charged->IsFinished());
}

// A negative ammunition reads as none: the weapon never fires and ends at once, reported.
TEST_F(WeaponTest, ANegativeAmmunitionReadsAsNoneAndTheWeaponEnds) {
    auto odd = Weapon("ammo=\"-2\" creation_time=\"0\" reload_delay=\"0\"", L"rockets_effect");
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"reads as 0"));
    EXPECT_EQ(odd->GetAmmo(), 0);
    ASSERT_TRUE(m_Board->AddBoardEffect(odd));
    Hold();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(odd->shots, 0);
    EXPECT_TRUE(odd->IsFinished());
}

TEST_F(WeaponTest, TheLaserDestroysTheColumnOfTheBoardAtAnyHeight) {
    const struct {
        float x, y;
        std::uint32_t flags;
        bool dies;
    } cases[] = {{512, 100, 0, true},   {470, 650, 0, true},  {553, 720, 0, true},
                 {462, 100, 0, false},  {562, 100, 0, false}, {512, 200, CBrick::FlagImmortal, false}};
    std::vector<boost::intrusive_ptr<CBrick>> bricks;
    for (const auto& c : cases) bricks.push_back(BrickAt(c.x, c.y, c.flags));
    auto laser = Make<CLaserGunEffect>(L"laser");
    ASSERT_TRUE(m_Board->AddBoardEffect(laser));
    Hold();
    for (int i = 0; i < 7; ++i) Frame();  // made after 100 ms, the first shot
    for (std::size_t i = 0; i < bricks.size(); ++i) EXPECT_EQ(bricks[i]->IsDead(), cases[i].dies) << i;
    EXPECT_EQ(laser->GetAmmo(), 4);

    for (int i = 0; i < 6; ++i) Frame();  // a second shot 120 ms later
    std::vector<const CLaserGunEffect::CLaserGunShotEffect*> beams;
    for (const EffectPtr& effect : m_Level->GetEffects())
        if (auto* beam = dynamic_cast<const CLaserGunEffect::CLaserGunShotEffect*>(effect.get())) beams.push_back(beam);
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_GT(beams[1]->GetAlpha(), beams[0]->GetAlpha()) << "each beam fades on its own";
    EXPECT_EQ(beams[0]->GetBeam(), brio::misc::Rect<float>(462, 0, 100, 700 - m_Board->GetSize().y / 2));
}

TEST_F(WeaponTest, AWiderBoardWidensTheColumnAtOnce) {
    auto edge = BrickAt(580, 100);
    auto laser = Make<CLaserGunEffect>(L"laser");
    ASSERT_TRUE(m_Board->AddBoardEffect(laser));
    m_Board->SetSizeIndex(4, true);  // 140 wide
    ASSERT_FLOAT_EQ(m_Board->GetSize().x, 140);
    Hold();
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_TRUE(edge->IsDead());
}

TEST_F(WeaponTest, RocketsLeaveTheBoardsCentreAndTheLoadedRocketFadesBackIn) {
    auto rockets = Make<CRocketsEffect>(L"rockets");
    ASSERT_TRUE(m_Board->AddBoardEffect(rockets));
    Hold();
    Frame();
    ASSERT_EQ(m_Level->GetBullets().size(), 1u);
    auto* rocket = dynamic_cast<CRocket*>(m_Level->GetBullets().front().get());
    ASSERT_NE(rocket, nullptr);
    EXPECT_NEAR(rocket->GetPos().x, 512, 0.01f);
    EXPECT_NEAR(rocket->GetPos().y, 700 - 400 * 0.02f, 0.2f) << "one physics step up from the centre";
    EXPECT_NEAR(rocket->GetVel().y, -400, 0.1f);
    EXPECT_NEAR(rocket->GetVel().x, 0, 0.05f);
    EXPECT_FLOAT_EQ(rocket->GetAcceleration(), 100);
    EXPECT_EQ(rockets->ReloadAlpha(), 0);
    m_Board->OnButtonUp({512, 300});
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(rockets->ReloadAlpha(), 127);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(rockets->ReloadAlpha(), 255);

    auto brick = BrickAt(300, 300);
    rocket->OnBrickTrigger(*brick);
    int explosions = 0;
    for (const EffectPtr& effect : m_Level->GetEffects()) explosions += dynamic_cast<CExplosionEffect*>(effect.get()) ? 1 : 0;
    EXPECT_EQ(explosions, 1);
}

TEST_F(WeaponTest, TheCannonFiresFromBothEndsAndKeepsTheBoardOffTheWalls) {
    m_Board->SetPos(60, 700);
    auto cannon = Make<CCannonEffect>(L"cannon");
    ASSERT_TRUE(m_Board->AddBoardEffect(cannon));
    EXPECT_FLOAT_EQ(m_Board->GetSideMargin(), 30);
    EXPECT_GE(m_Board->GetPos().x, 30 + 50) << "moved inward at once";
    const float x = m_Board->GetPos().x;
    Hold();
    Frame();
    ASSERT_EQ(m_Level->GetBullets().size(), 2u);
    EXPECT_NEAR(m_Level->GetBullets().front()->GetPos().x, x - 50, 0.01f);
    EXPECT_NEAR(m_Level->GetBullets().back()->GetPos().x, x + 50, 0.01f);
    EXPECT_NEAR(static_cast<const CBullet&>(*m_Level->GetBullets().front()).GetVel().y, -500, 0.01f);
    EXPECT_EQ(cannon->GetAmmo(), 2);
    // Each bullet does the description's hit damage: two hits of a brick of three hit points.
    auto brick = BrickAt(x - 50, 300);
    brick->SetHp(3);
    m_Level->GetBullets().front()->OnBrickTrigger(*brick);
    m_Level->GetBullets().front()->Update();
    EXPECT_EQ(brick->GetHp(), 1);

    m_Level->OnMouseUp({512, 300}, 0);
    cannon->AdvanceRecoil(150);  // to the bottom and halfway up
    EXPECT_EQ(cannon->GetRecoilState(), CCannonEffect::RecoilUp);
    EXPECT_NEAR(cannon->GetRecoilFraction(), 0.5f, 1e-4f);

    m_Board->AddBoardEffect(Make<CLaserGunEffect>(L"laser"));
    Frame();
    EXPECT_FLOAT_EQ(m_Board->GetSideMargin(), 0) << "the margin goes with the cannon";
}

TEST_F(WeaponTest, ADescriptionWithoutSpeedsOrTimesStillMountsAndFires) {
    auto cannon = Make<CCannonEffect>(L"bare_cannon");
    ASSERT_NE(cannon, nullptr);
    EXPECT_FALSE(m_Log.FindRecords(L"lua", L"attribute bullets_speed \"fast\" is no number").empty());
    ASSERT_TRUE(m_Board->AddBoardEffect(cannon));
    Hold();
    Frame();
    EXPECT_EQ(m_Level->GetBullets().size(), 2u);
    Frame();
    EXPECT_EQ(cannon->GetRecoilState(), CCannonEffect::RecoilIdle) << "recoil times of 0 skip both phases";
}

TEST_F(WeaponTest, ALeftPressOnTheLevelWidgetFiresTheLaser) {
    std::vector<boost::intrusive_ptr<CBrick>> row;
    for (int i = 0; i < 10; ++i) row.push_back(BrickAt(50.0f + 100 * i, 200));
    CLevelWidget widget;
    widget.SetLevel(m_Level.get());
    widget.SetSize(1024, 768);
    ASSERT_TRUE(m_Board->AddBoardEffect(Make<CLaserGunEffect>(L"laser")));
    widget.OnMouseDown({512, 300}, brio::gui::CBaseWidget::LeftButton, 0, false);
    for (int i = 0; i < 7; ++i) Frame();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(row[i]->IsDead(), i == 5) << i;  // the brick at 550 only
}

}  // namespace
}  // namespace tarn::test
