#include "game/world/falling_object.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/base_window.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/render/bubble_help_window.h"
#include "game/physics/physics_body.h"
#include "game/player/profile_manager.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/level_object.h"

namespace tarn {

void BounceOffFieldSides(physics::CPhysicsBody& body, const brio::misc::Rect<float>& rect) {
    const float w = body.GetWidth();
    const float h = body.GetHeight();
    auto bounce = [&body](float x, float y, bool flipX) {
        const brio::misc::Vector<float> v = body.GetVelocity();
        body.SetPos(x, y);
        body.SetVelocity(flipX ? -v.x : v.x, flipX ? v.y : -v.y);
    };
    if (body.GetPos().x <= w / 2) bounce(w / 2, body.GetPos().y, true);
    if (body.GetPos().x >= rect.width - w / 2) bounce(rect.width - w / 2, body.GetPos().y, true);
    if (body.GetPos().y <= h / 2) bounce(body.GetPos().x, h / 2, false);
}

bool BringBackIntoField(physics::CPhysicsBody& body, const brio::misc::Rect<float>& rect) {
    const brio::misc::Vector<float> at = body.GetPos();
    const bool left = at.x < rect.x;
    const bool right = at.x > rect.x + rect.width;
    const bool above = at.y < rect.y;
    if (!left && !right && !above) return false;
    const float halfW = std::min(body.GetWidth() / 2, rect.width / 2);
    const float halfH = std::min(body.GetHeight() / 2, rect.height / 2);
    const brio::misc::Vector<float> v = body.GetVelocity();
    body.SetPos(std::clamp(at.x, rect.x + halfW, rect.x + rect.width - halfW),
                std::max(at.y, rect.y + halfH));
    body.SetVelocity(left ? std::fabs(v.x) : right ? -std::fabs(v.x) : v.x, above ? std::fabs(v.y) : v.y);
    return true;
}

bool IsBelowField(const physics::CPhysicsBody& body, const brio::misc::Rect<float>& rect) {
    return body.GetPos().y >= rect.y + rect.height + body.GetHeight() / 2;
}

void LeaveTrailToLevel(const CCompositeParticleSystem& trail, const CLevelObject& object) {
    CLevel* level = const_cast<CLevelObject&>(object).GetLevel();
    if (!level || trail.GetParticleCount() == 0) return;
    boost::intrusive_ptr<CCompositeParticleSystem> rest(new CCompositeParticleSystem(trail));
    rest->SetEmissionStopped(true);
    rest->SetStaticEmittersHidden(true);
    rest->SetRenderLayer(object.GetRenderLayer());
    level->AddParticleSystem(rest);
}

bool TakeFirstAction(const std::wstring& action) {
    const CProfileManager& profiles = CProfileManager::Instance();
    CProfile* profile = profiles.GetCurrentProfile();
    if (action.empty() || !profile || !profile->IsShow() || !profiles.HasAction(action) || profile->HasAction(action))
        return false;
    profile->AddAction(action);
    return true;
}

void BurstAtObject(const std::wstring& effectId, const CLevelObject& object) {
    CLevel* level = const_cast<CLevelObject&>(object).GetLevel();
    const brio::core::CSettingsGroup* description = effectId.empty() ? nullptr : FindEffectsChild(L"effect", effectId);
    if (!level || !description) return;
    boost::intrusive_ptr<CCompositeParticleSystem> burst(new CCompositeParticleSystem);
    burst->Load(*description);
    burst->AttachTimers(AttachChildOf(L"game"));
    burst->SetRenderLayer(object.GetRenderLayer());
    burst->SetPosition(object.GetPos());
    level->AddParticleSystem(burst);
}

boost::intrusive_ptr<CBubbleHelpWindow> MakeHintWindow(const brio::gui::CBaseWindow& top,
                                                       const brio::misc::Vector<float>& centre,
                                                       const brio::misc::Vector<float>& size) {
    brio::misc::Vector<float> at = centre;
    // The level widget is the game window's, also when a hint is open over it.
    const brio::gui::CBaseWindow* game = &top;
    while (game->GetParentWindow()) game = game->GetParentWindow();
    if (const brio::gui::CBaseWidget::WidgetPtr levelWidget = game->GetWidget(L"tarn_level_widget", true))
        at = at + levelWidget->GetOffset();
    return new CBubbleHelpWindow(at.x, at.y, size.x, size.y);
}

}  // namespace tarn
