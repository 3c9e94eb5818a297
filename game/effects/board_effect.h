// The base of the effects that live on the player's board: besides the ordinary effect hooks they get
// the mouse, the balls that hit the board and the end of a won level, and they may show an icon in the
// level's icons panel while attached.
//
//   class CMagnet : public CBoardEffect { void OnBallHitBoard(CBall& ball) override; ... };
//   board->AddBoardEffect(new CMagnet(L"balls_magnet_effect"));
#pragma once

#include "engine/base/vector.h"
#include "game/render/icon_object.h"
#include "game/effects/effect.h"
#include "game/effects/effect_owner.h"

namespace tarn {

class CBall;
class CBoard;
class CLevel;

class CBoardEffect : public CEffect {
public:
    explicit CBoardEffect(const std::wstring& name = std::wstring()) : CEffect(name) {}
    ~CBoardEffect() override = default;

    /// A new icon, loaded from the same element whatever its template, then the effect's own load.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Takes the icon off the board level's icons panel.
    void OnDetach() override;

    virtual void OnMouseMove(const brio::misc::Vector<float>& /*point*/) {}
    virtual void OnButtonUp(const brio::misc::Vector<float>& /*point*/) {}
    virtual void OnButtonDown(const brio::misc::Vector<float>& /*point*/) {}
    virtual void OnBallHitBoard(CBall& /*ball*/) {}
    virtual void OnLevelFinished() {}

    /// Adds the icon to the board level's icons panel; nothing without an icon or a level.
    void ShowIcon();
    /// An effect kept alive by a newcomer of its name: without an icon, or with one leaving the
    /// panel, it takes the newcomer's and shows it.
    void ShowIconOf(CBoardEffect& newcomer);
    /// Sets the icon's shown value; the icon, null when there is none.
    CIconObject* SetIconValue(float value);
    CIconObject* GetIcon() const { return m_Icon.get(); }

    /// The board that owns the effect; null when it is not on a board.
    CBoard* GetBoard() const;
    /// The board's level; null off a board or without a level.
    CLevel* GetBoardLevel() const;

protected:
    /// The newcomer refused: the finished flag set, false for OnAttach to answer.
    bool Refuse() {
        SetFinished();
        return false;
    }
    /// While attaching: the owner's effect of this effect's name as the kind T; null for none.
    template <class T>
    T* FindSameNamed() const {
        return GetOwner() ? dynamic_cast<T*>(GetOwner()->FindEffect(GetName())) : nullptr;
    }

private:
    IconPtr m_Icon;
};

using BoardEffectPtr = boost::intrusive_ptr<CBoardEffect>;

/// The owner as the board; null for any other owner or none.
CBoard* AsBoard(CEffectOwner* owner);

/// Turns the ball's flight by the angle step (radians, not negative) towards the direction target:
/// by +step when the target lies on the positive side of the flight or straight along it, else by
/// -step. The ball's speed is kept.
void SteerBall(CBall& ball, const brio::misc::Vector<float>& target, float step);
/// The rotation of SteerBall on a bare direction.
brio::misc::Vector<float> SteerDirection(const brio::misc::Vector<float>& direction,
                                         const brio::misc::Vector<float>& target, float step);

}  // namespace tarn
