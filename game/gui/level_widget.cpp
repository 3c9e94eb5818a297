#include "game/gui/level_widget.h"

#include <cmath>

#include "engine/base/rect.h"
#include "engine/graphics/renderer.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "game/world/point_light.h"
#include "game/common/setting_flag.h"
#include "game/common/widget_registration.h"

namespace tarn {

using brio::misc::Rect;
using brio::misc::Vector;

namespace {

bool Contains(const Rect<float>& r, const Vector<float>& p) {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

Vector<float> Truncated(const Vector<float>& v) { return {std::trunc(v.x), std::trunc(v.y)}; }

/// What the mouse holds; one for all level widgets.
struct Grab {
    CPointLight* light = nullptr;
    boost::intrusive_ptr<CBrick> brick;
    bool pullBrick = false;
    Vector<float> brickOffset;
    boost::intrusive_ptr<CBall> ball;
    bool aimBall = false;
    Vector<float> ballOffset;
    Vector<float> ballVelocity;
};

Grab& TheGrab() {
    static Grab grab;
    return grab;
}

}  // namespace

RegisterLevelWidget::RegisterLevelWidget() { RegisterWidgetType<CLevelWidget>(L"tarn_level_widget"); }

CLevelWidget::CLevelWidget()
    : CWidget(L"tarn_level_widget", 0,
              brio::gui::BroadcastOnKeyDown | brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseDown |
                  brio::gui::BroadcastOnMouseUp) {}

CLevelWidget::~CLevelWidget() = default;

void CLevelWidget::ReleaseGrab() { TheGrab() = Grab(); }

void CLevelWidget::SetOffset(float x, float y) {
    m_Offset = {x, y};
    PlaceLevel();
}

void CLevelWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    PlaceLevel();
}

void CLevelWidget::PlaceLevel() {
    const Rect<float> rect(m_Offset.x, m_Offset.y, m_Size.x, m_Size.y);
    if (m_Level) m_Level->SetRect(rect);
    CSoundPlayer::Instance().SetSoundRect(rect);
}

bool CLevelWidget::OnKeyDown(int, int, int, bool) { return false; }

bool CLevelWidget::OnDoubleClick(const Vector<int>&, int, bool) {
    if (m_Level) m_Level->OnDoubleClick();
    return true;
}

bool CLevelWidget::OnMouseMove(const Vector<int>& point, int, bool) {
    const Vector<float> mouse(static_cast<float>(point.x), static_cast<float>(point.y));
    if (m_Level) m_Level->OnMouseMove(mouse);
    Drag(mouse);
    return false;
}

bool CLevelWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int, bool) {
    const Vector<float> mouse(static_cast<float>(point.x), static_cast<float>(point.y));
    if (IsSettingOn(L"allow_element_grab") && Pick(mouse, button)) return true;
    if (m_Level) m_Level->OnMouseDown(mouse, button);
    return true;
}

bool CLevelWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int, bool) {
    if (m_Level) m_Level->OnMouseUp({static_cast<float>(point.x), static_cast<float>(point.y)}, button);
    Release();
    return false;
}

bool CLevelWidget::Pick(const Vector<float>& mouse, MouseButtons button) {
    if (!m_Level) return false;
    Grab& grab = TheGrab();
    grab.light = nullptr;
    for (const auto& light : m_Level->GetLights()) {
        const Vector<float> p = light->GetPos();
        if (Contains(Rect<float>(p.x - 3, p.y - 3, 6, 6), mouse)) {
            grab.light = light.get();
            return true;
        }
    }
    if (grab.brick && grab.brick->IsDead()) grab.brick.reset();
    for (const auto& brick : m_Level->GetBricks()) {
        const Vector<float> p = brick->GetPos(), size = brick->GetBody().GetSize();
        if (!Contains(Rect<float>(p.x - size.x / 2, p.y - size.y / 2, size.x, size.y), mouse)) continue;
        grab.brick = brick;
        grab.pullBrick = button != brio::gui::CBaseWidget::LeftButton;
        grab.brickOffset = p - mouse;
        break;
    }
    if (grab.brick) {
        if (button == brio::gui::CBaseWidget::RightButton) {
            grab.brick->SetDead(true);
            grab.brick.reset();
        }
        return true;
    }
    if (grab.ball && grab.ball->IsDead()) grab.ball.reset();
    for (const auto& ball : m_Level->GetBalls()) {
        const Vector<float> p = ball->GetPos();
        const float d = ball->GetBody().GetWidth();
        if (!Contains(Rect<float>(p.x - d / 2, p.y - d / 2, d, d), mouse)) continue;
        grab.ball = ball;
        grab.aimBall = button != brio::gui::CBaseWidget::LeftButton;
        grab.ballOffset = p - mouse;
        grab.ballVelocity = ball->GetVelocity();
        if (!grab.aimBall) ball->GetBody().SetVelocity(0, 0);
        return true;
    }
    return false;
}

void CLevelWidget::Drag(const Vector<float>& mouse) {
    Grab& grab = TheGrab();
    if (grab.light) grab.light->SetPos(mouse.x, mouse.y);
    if (grab.brick && !grab.brick->IsDead()) {
        physics::CPhysicsBody& body = grab.brick->GetBody();
        if (!grab.pullBrick) {
            if (!body.IsKinematic()) {
                body.SetVelocity(0, 0);
                body.SetAngularVelocity(0);
            }
            const Vector<float> to = mouse + grab.brickOffset;
            grab.brick->SetPos(to.x, to.y);
        } else {
            body.AddForceAtPos(Truncated(mouse - grab.brick->GetPos()), {0, 0});
        }
    }
    if (grab.ball && !grab.ball->IsDead()) {
        physics::CPhysicsBody& body = grab.ball->GetBody();
        if (!grab.aimBall) {
            const Vector<float> to = mouse + grab.ballOffset;
            body.SetPos(to.x, to.y);
        } else {
            // Aimed at the mouse with the speed it has.
            const Vector<float> direction = Truncated(mouse - (grab.ball->GetPos() + grab.ballOffset));
            const float length = std::sqrt(direction.ModSqr());
            const float speed = std::sqrt(body.GetVelocity().ModSqr());
            if (length > 0) body.SetVelocity(direction.x / length * speed, direction.y / length * speed);
        }
    }
}

void CLevelWidget::Release() {
    Grab& grab = TheGrab();
    grab.light = nullptr;
    grab.brick.reset();
    if (grab.ball && !grab.ball->IsDead() && !grab.aimBall)
        grab.ball->GetBody().SetVelocity(grab.ballVelocity.x, grab.ballVelocity.y);
    grab.ball.reset();
}

void CLevelWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    if (m_Level && renderer) {
        // The level draws over its whole rectangle, whatever clip the widget tree set.
        const bool clipping = renderer->IsClippingEnabled();
        renderer->EnableClipping(false);
        m_Level->DrawBackground(*renderer);
        m_Level->Draw(*renderer);
        renderer->EnableClipping(clipping);
    }
    CWidget::DoDraw(renderer);
}

}  // namespace tarn
