// The weapon transform: weapons handed over at half of the animation, weapons caught meanwhile, the
// rewind after the half, a weapon the board already carries, and the fire block. The weapons are
// stand-ins that keep the weapon line of CWeaponEffect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/settings_group.h"
#include "game/effects/weapon_effect.h"
#include "game/effects/weapon_transform_effect.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

/// A weapon with ammunition that keeps the weapon line: it finishes the other weapons on attach, and
/// a newcomer of its name revives it or adds its ammunition, unblocks it and is refused.
class FakeWeapon : public CWeaponEffect {
public:
    /// Listed before the transform (order key 0, not the weapons' 300), so that a weapon finished by
    /// the next one is still seen in the frame it is finished.
    explicit FakeWeapon(const std::wstring& name) : CWeaponEffect(name) { m_Order = 0; }
    bool Load(const brio::core::CSettingsGroup& group) override {
        group.ReadValue(L"ammo", ammo);
        return CWeaponEffect::Load(group);
    }
    bool OnAttach() override {
        CBoard* board = GetBoard();
        if (auto* running = dynamic_cast<FakeWeapon*>(board->FindEffect(GetName()))) {
            running->ammo = running->IsFinished() ? ammo : running->ammo + ammo;
            running->SetFinished(false);
            running->SetFireBlocked(false);
            SetFinished();
            return false;
        }
        FinishOwnerEffects(WeaponNames, WeaponCount);
        return true;
    }
    int ammo = 0;
};

class WeaponTransformTest : public BoardKindsFixture {
protected:
    WeaponTransformTest() {
        CEffectsFactory::Instance().Register(L"fake_weapon",
                                             [](const std::wstring& name) { return EffectPtr(new FakeWeapon(name)); });
        std::string weapons;
        for (const char* name : {"cannon_effect", "rockets_effect", "laser_gun_effect", "shield_effect"})
            weapons += std::string("<effect id=\"") + name + "\" type=\"fake_weapon\" name=\"" + name +
                       "\" ammo=\"10\"/>";
        Effects(weapons + R"(<effect id="transform" type="weapon_transform_effect" name="weapon_transform_effect"/>)");
    }
    boost::intrusive_ptr<CWeaponTransformEffect> Transform(const wchar_t* weapon) {
        auto transform = Make<CWeaponTransformEffect>(L"transform");
        transform->SetWeaponEffectId(weapon);
        return transform;
    }
    FakeWeapon* Weapon(const wchar_t* name) const { return dynamic_cast<FakeWeapon*>(m_Board->FindEffect(name)); }
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const EffectPtr& effect : m_Board->GetEffects()) names.push_back(effect->GetName());
        return names;
    }
};

TEST_F(WeaponTransformTest, WeaponsCaughtBeforeTheHalfArriveTogetherAndTheLastStays) {
    const auto transform = Transform(L"cannon_effect");
    ASSERT_TRUE(transform);
    EXPECT_FLOAT_EQ(CWeaponTransformEffect::DefaultDuration, transform->GetDuration());  // no central picture
    ASSERT_TRUE(m_Board->AddBoardEffect(transform));
    Frame(1000);
    EXPECT_FALSE(m_Board->AddBoardEffect(Transform(L"rockets_effect")));
    EXPECT_EQ((std::list<std::wstring>{L"cannon_effect", L"rockets_effect"}), transform->GetWeaponEffectIds());
    Frame(2000);
    EXPECT_EQ(nullptr, Weapon(L"cannon_effect"));
    Frame(1100);  // 4100: past the half
    EXPECT_TRUE(transform->IsApplied());
    EXPECT_TRUE(transform->GetWeaponEffectIds().empty());
    ASSERT_NE(nullptr, Weapon(L"cannon_effect"));
    EXPECT_TRUE(Weapon(L"cannon_effect")->IsFinished());
    ASSERT_NE(nullptr, Weapon(L"rockets_effect"));
    Frame(4000);
    EXPECT_TRUE(transform->IsFinished());
    Frame();
    EXPECT_EQ((std::vector<std::wstring>{L"rockets_effect"}), Names());
}

TEST_F(WeaponTransformTest, AWeaponCaughtAfterTheHalfRewindsTheAnimation) {
    const auto transform = Transform(L"cannon_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(transform));
    Frame(5000);
    ASSERT_NE(nullptr, Weapon(L"cannon_effect"));
    EXPECT_FALSE(m_Board->AddBoardEffect(Transform(L"laser_gun_effect")));
    EXPECT_FALSE(transform->IsApplied());
    EXPECT_FLOAT_EQ(3000, transform->GetTimer().GetTime());
    EXPECT_TRUE(Weapon(L"cannon_effect")->IsFireBlocked());
    Frame(900);
    EXPECT_EQ(nullptr, Weapon(L"laser_gun_effect"));
    Frame(200);
    ASSERT_NE(nullptr, Weapon(L"laser_gun_effect"));
    EXPECT_FALSE(Weapon(L"laser_gun_effect")->IsFireBlocked());
    EXPECT_TRUE(Weapon(L"cannon_effect")->IsFinished());
}

TEST_F(WeaponTransformTest, TheCarriedWeaponGrowsAtOnceWithoutAnimation) {
    const EffectPtr cannon = CEffectsFactory::Instance().CreateAndLoadEffect(L"cannon_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(static_cast<FakeWeapon*>(cannon.get())));
    static_cast<FakeWeapon*>(cannon.get())->SetFireBlocked(true);
    const auto transform = Transform(L"cannon_effect");
    EXPECT_TRUE(m_Board->AddBoardEffect(transform));
    EXPECT_TRUE(transform->IsFinished());
    EXPECT_EQ(20, Weapon(L"cannon_effect")->ammo);
    EXPECT_FALSE(Weapon(L"cannon_effect")->IsFireBlocked());
    EXPECT_FLOAT_EQ(0, transform->GetTimer().GetTime());
    Frame();
    EXPECT_EQ((std::vector<std::wstring>{L"cannon_effect"}), Names());
}

TEST_F(WeaponTransformTest, AnotherIdBlocksNothingButArrivesAtTheHalf) {
    const EffectPtr cannon = CEffectsFactory::Instance().CreateAndLoadEffect(L"cannon_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(static_cast<FakeWeapon*>(cannon.get())));
    const auto transform = Transform(L"shield_effect");
    ASSERT_TRUE(m_Board->AddBoardEffect(transform));
    EXPECT_FALSE(Weapon(L"cannon_effect")->IsFireBlocked());
    const auto rockets = Transform(L"rockets_effect");
    EXPECT_FALSE(m_Board->AddBoardEffect(rockets));  // joins the running one and blocks the cannon
    EXPECT_TRUE(Weapon(L"cannon_effect")->IsFireBlocked());
    Frame(4100);
    EXPECT_NE(nullptr, Weapon(L"shield_effect"));
    EXPECT_NE(nullptr, Weapon(L"rockets_effect"));
}

}  // namespace
}  // namespace tarn::test
