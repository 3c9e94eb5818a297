// A level effect that gives every ball in play, visible or not, its own copy of one ball effect (the
// Effects entry `ball_effect_name` + "_impl"), shows the seconds left on a bonus icon and lives while
// some ball keeps that effect with at least as much time left. The five level modifier names
// ("level_fire_ball_effect" ...) exclude one another; a second one of a name lengthens the first.
#pragma once

#include <string>

#include "game/render/icon_object.h"
#include "game/effects/effect.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBallsModifyLevelEffect : public CEffect {
public:
    static const wchar_t* const LevelModifierNames[5];

    explicit CBallsModifyLevelEffect(const std::wstring& name = std::wstring());
    ~CBallsModifyLevelEffect() override;

    /// ball_effect_name, the icon's keys, the name; the result of the name's Load.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// On a level: rivals finished, the balls armed, then refused when a modifier of the name runs
    /// (it takes the time); else the icon shows and the countdown starts.
    bool OnAttach() override;
    void Update() override;
    /// The icon leaves the panel.
    void OnDetach() override;

    const std::wstring& GetBallEffectName() const { return m_BallEffectName; }
    float GetTime() const;
    const IconPtr& GetIcon() const { return m_Icon; }

private:
    brio::core::CTimer* m_Timer;
    std::wstring m_BallEffectName;
    IconPtr m_Icon;
    /// Its own `time`: how long the icon shows when the ball effects it hands out are changes that
    /// stay once made (size and speed steps, capsule drops), which end long before.
    float m_OwnTime = 0;
    bool m_IconTimed = false;
};

}  // namespace tarn
