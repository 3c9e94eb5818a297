#include "game/world/level_image.h"

#include <algorithm>

#include "engine/base/matrix.h"
#include "game/level_data/level_object.h"
#include "game/world/level.h"

namespace tarn {

using brio::graphics::Color;
using brio::misc::Vector;

CLevelImage::CLevelImage(CLevel* level) : CLevelObject(level), CAnimatedObject(nullptr) { UpdateMatrix(); }

Vector<float> CLevelImage::GetPos() const { return {m_Image.GetRect().x, m_Image.GetRect().y}; }

Vector<float> CLevelImage::GetSize() const { return {m_Image.GetRect().width, m_Image.GetRect().height}; }

void CLevelImage::SetPos(float x, float y) {
    m_Image.GetRect().x = x;
    m_Image.GetRect().y = y;
    UpdateMatrix();
}

void CLevelImage::SetSize(float width, float height) {
    // Set directly: the image's own SetRect would turn a size of 0 into the texture's.
    m_Image.GetRect().width = width;
    m_Image.GetRect().height = height;
    UpdateMatrix();
}

void CLevelImage::SetAngle(float angle) {
    m_Angle = angle;
    UpdateMatrix();
}

void CLevelImage::UpdateMatrix() {
    const auto& r = m_Image.GetRect();
    m_Image.SetTransformationMatrix(brio::misc::MatrixTranslation(-r.x - r.width / 2, -r.y - r.height / 2) *
                                    brio::misc::MatrixRotation(m_Angle) * brio::misc::MatrixTranslation(r.x, r.y));
}

void CLevelImage::Load(const le::Image& record) {
    m_Image.SetTexture(record.image.GetImageId(), true);
    SetPos(record.Pos.x, record.Pos.y);
    SetSize(record.Size.x, record.Size.y);
    SetAngle(record.Angle);
    SetColor(record.Color);
    SetAnimationBehavior(record.Animation.Behavior);
    SetSnap(record.Animation.IsSnap);
    SetPathPosition(record.Animation.PathPos);
    record.FillAnimation(GetAnimation());
    SetPath(GetLevel() ? GetLevel()->FindPath(record.Animation.Path) : nullptr);
}

bool CLevelImage::ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) {
    const auto* a = dynamic_cast<const le::CControlState*>(from);
    const auto* b = dynamic_cast<const le::CControlState*>(to);
    if (!a) return true;
    const Vector<float> pos = KeyPosition(*a, a->GetPosition(), b, b ? b->GetPosition() : Vector<float>(), k);
    SetPos(pos.x, pos.y);
    if (!b || k == 0) {
        SetSize(a->GetSize().x, a->GetSize().y);
        SetAngle(a->GetAngle());
        SetColor(a->GetColor());
        return true;
    }
    const Vector<float> size = a->GetSize() + (b->GetSize() - a->GetSize()) * k;
    SetSize(size.x, size.y);
    SetAngle(a->GetAngle() + (b->GetAngle() - a->GetAngle()) * k);
    SetColor(LerpKeyColor(a->GetColor(), b->GetColor(), k));
    return true;
}

void CLevelImage::UpdateFrame() {
    UpdateAnimation();
    Update();
}

void CLevelImage::DoDraw(brio::graphics::CRenderer& renderer) {
    m_Image.Draw(&renderer);
    ApplyLights(renderer, m_Image, brio::misc::MatrixIdentity(), 1.0f);
}

void CLevelImage::DoDrawShadow(brio::graphics::CRenderer& renderer) {
    CastShadow(renderer, m_Image, brio::misc::MatrixIdentity());
}

}  // namespace tarn
