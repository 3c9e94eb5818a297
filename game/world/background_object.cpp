#include "game/world/background_object.h"

#include <cmath>

#include "engine/base/geometry.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/setting_flag.h"

namespace tarn {

namespace {

constexpr float Pi = 3.14159265f;

/// At the end of a segment the values of its end state take over.
constexpr float SwitchCoefficient = 0.999f;

float Lerp(float a, float b, float k) {
    return a + (b - a) * k;
}

int LerpChannel(int a, int b, float k) {
    return brio::misc::Clamp(brio::misc::TruncateToInt(static_cast<float>(b - a) * k + static_cast<float>(a)),
                             0, 255);
}

}  // namespace

CBackgroundObject::CBackgroundObject(const std::wstring& resId, brio::core::CTimer* parent)
    : CAnimatedObject(parent), m_ResId(resId) {
    AddFlags(brio::gui::FlagDrawFloatRect);
}

CBackgroundObject::~CBackgroundObject() = default;

void CBackgroundObject::CaptureState(CAnimatedObjectState* state) {
    auto* s = dynamic_cast<CBackgroundObjectState*>(state);
    if (!s) return;
    CAnimatedObject::CaptureState(s);
    s->SetPosition(GetOffset());
    s->SetSize(GetSize());
    s->SetColor(GetColor());
    s->SetAngle(m_Angle);
    s->SetLayer(static_cast<std::int32_t>(GetLayer()));
    s->SetVerticalFlip(m_VerticalFlip);
    s->SetHorizontalFlip(m_HorizontalFlip);
}

void CBackgroundObject::Load(const brio::core::CSettingsGroup& group) {
    m_Additive = ReadFlag(group, L"additive");
    SetFixEmitter(ReadFlag(group, L"fix_emiter"));
    CAnimatedObject::Load(group.GetChild(L"animation"));
}

std::unique_ptr<CAnimatedObjectState> CBackgroundObject::CreateState() {
    return std::make_unique<CBackgroundObjectState>();
}

bool CBackgroundObject::ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to,
                                   float k) {
    const auto* a = dynamic_cast<const CBackgroundObjectState*>(from);
    const auto* b = dynamic_cast<const CBackgroundObjectState*>(to);
    if (!a) return false;
    if (!b) b = a, k = 0.0f;
    const Vector<float> size(Lerp(a->GetSize().x, b->GetSize().x, k),
                             Lerp(a->GetSize().y, b->GetSize().y, k));
    SetSize(size.x, size.y);
    Vector<float> position(Lerp(a->GetPosition().x, b->GetPosition().x, k),
                           Lerp(a->GetPosition().y, b->GetPosition().y, k));
    if (IsSnap() && GetPath() && GetPath()->GetPointCount() > 0) {
        SetPathPosition(GetPath()->Interpolate(a->GetPathPosition(), b->GetPathPosition(), k));
        position = GetPath()->GetPoint(GetPathPosition()) - size * 0.5f;
    } else {
        SetPathPosition(k < SwitchCoefficient ? a->GetPathPosition() : b->GetPathPosition());
    }
    MoveTo(position.x, position.y);
    SetAngle(Lerp(a->GetAngle(), b->GetAngle(), k));
    const brio::graphics::Color& ca = a->GetColor();
    const brio::graphics::Color& cb = b->GetColor();
    SetColor(brio::graphics::Color(LerpChannel(ca.r, cb.r, k), LerpChannel(ca.g, cb.g, k),
                                   LerpChannel(ca.b, cb.b, k), LerpChannel(ca.a, cb.a, k)));
    SetLayer(static_cast<unsigned int>(a->GetLayer()));
    const CBackgroundObjectState& flips = k < SwitchCoefficient ? *a : *b;
    m_VerticalFlip = flips.IsVerticalFlip();
    m_HorizontalFlip = flips.IsHorizontalFlip();
    return true;
}

CBackgroundObject::Ptr CBackgroundObject::Clone() const {
    return Ptr(new CBackgroundObject(m_ResId, GetAnimationTimer()->GetParent()));
}

void CBackgroundObject::MoveTo(float x, float y) {
    CWidget::SetOffset(x, y);
    OnMoved();
}

void CBackgroundObject::SetOffset(float x, float y) {
    CPath* path = GetPath();
    if (!IsSnap() || !path || path->GetPointCount() == 0) {
        MoveTo(x, y);
        return;
    }
    const Vector<float> half = GetSize() * 0.5f;
    SetPathPosition(path->FindNearestPosition(Vector<float>(x, y) + half));
    const Vector<float> placed = path->GetPoint(GetPathPosition()) - half;
    MoveTo(placed.x, placed.y);
}

void CBackgroundObject::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    SetAngle(m_Angle);
}

void CBackgroundObject::SetAngle(float angle) {
    m_Angle = angle;
    SetRotation(brio::misc::MatrixRotation(angle * Pi / 180.0f, GetSize().x * 0.5f, GetSize().y * 0.5f));
}

void CBackgroundObject::DoUpdate() {
    UpdateAnimation();
}

void CBackgroundObject::DoDraw(brio::graphics::CRenderer* renderer) {
    CWidget::DoDraw(renderer);
    if (!renderer) return;
    using brio::graphics::CRenderer;
    renderer->PushState();
    const brio::graphics::CRendererStateGuard pop(renderer);
    renderer->SetBlendMode(m_Additive ? CRenderer::BlendAdditive : CRenderer::BlendNormal);
    const Vector<float>& size = GetSize();
    if (m_VerticalFlip)
        renderer->ApplyMatrix(brio::misc::MatrixScale(1, -1) * brio::misc::MatrixTranslation(0, size.y));
    if (m_HorizontalFlip)
        renderer->ApplyMatrix(brio::misc::MatrixScale(-1, 1) * brio::misc::MatrixTranslation(size.x, 0));
    DrawContent(*renderer);
}

}  // namespace tarn
