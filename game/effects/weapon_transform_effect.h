// The road of a weapon to the board: a script makes a weapon transform, names the weapon effect to
// hand over and adds it to the board. The board changes shape in an animation (a central part and two
// mirrored side parts) while the weapons already there cannot fire; at half of the animation the
// named weapons are made by id and added to the board, at its end the effect finishes. Weapons caught
// meanwhile join the running transformation; a weapon the board already carries comes at once.
//
//   EffectPtr made = CEffectsFactory::Instance().CreateAndLoadEffect(L"weapon_transform");
//   auto* transform = static_cast<CWeaponTransformEffect*>(made.get());
//   transform->SetWeaponEffectId(L"cannon_effect");  // an Effects id, named as its weapon
//   board->AddBoardEffect(transform);
//
// What it needs of the weapons (CWeaponEffect, weapon_effect.h): their names, the fire-blocked flag,
// and that a weapon added beside one of its own name is merged into it (ammunition) and refused.
#pragma once

#include <list>
#include <string>

#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"

namespace tarn {

class CWeaponTransformEffect : public CBoardEffect {
public:
    static constexpr const wchar_t* TransformSound = L"board_transform";
    /// The duration until a central picture gives its own.
    static constexpr float DefaultDuration = 8000.0f;

    explicit CWeaponTransformEffect(const std::wstring& name = std::wstring());

    /// Both pictures (their animation driven by the effect) and offsets; the central picture's
    /// animation time becomes the duration.
    bool Load(const brio::core::CSettingsGroup& group) override;
    bool OnAttach() override;
    /// Hands the weapon ids over once past half the duration; finished past the duration.
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// Shows no icon.
    void OnDetach() override {}

    /// The Effects id of the weapon this transformation brings.
    void SetWeaponEffectId(const std::wstring& id) { m_WeaponId = id; }
    const std::wstring& GetWeaponEffectId() const { return m_WeaponId; }
    void AddWeaponEffectId(const std::wstring& id) { m_WeaponIds.push_back(id); }
    /// When the weapon id is a weapon name: every weapon of another name on the board stops firing.
    void BlockOtherWeapons();

    const std::list<std::wstring>& GetWeaponEffectIds() const { return m_WeaponIds; }
    bool IsApplied() const { return m_Applied; }
    float GetDuration() const { return m_Duration; }
    CEffectTimer& GetTimer() { return m_Timer; }

private:
    void PlaySound();

    std::list<std::wstring> m_WeaponIds;
    std::wstring m_WeaponId;
    CEffectTimer m_Timer;
    brio::graphics::CImage m_SideImage;
    brio::graphics::CImage m_CentralImage;
    float m_CentralWidth = 0;
    brio::misc::Vector<float> m_CentralOffset;
    brio::misc::Vector<float> m_SideOffset;
    float m_Duration = DefaultDuration;
    bool m_Applied = false;
};

void RegisterWeaponTransformEffect();

}  // namespace tarn
