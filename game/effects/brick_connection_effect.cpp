#include "game/effects/brick_connection_effect.h"

#include "engine/graphics/renderer.h"
#include "game/effects/effect_owner.h"
#include "game/world/brick.h"

namespace tarn {

CBrickConnectionEffect::CBrickConnectionEffect(const CBrick* other,
                                               const brio::misc::Vector<float>& anchor,
                                               const std::wstring& imageId)
    : m_Other(other), m_Image(imageId), m_Anchor(anchor) {
    const brio::misc::Rect<float> rect = m_Image.GetRect();
    m_Image.SetRect({-rect.width / 2, -rect.height / 2, rect.width, rect.height});
}

CBrickConnectionEffect::~CBrickConnectionEffect() = default;

CBrick* CBrickConnectionEffect::GetBrick() const {
    CEffectOwner* owner = GetOwner();
    return owner && &owner->GetTypeId() == &CBrick::ClassTypeId ? static_cast<CBrick*>(owner) : nullptr;
}

bool CBrickConnectionEffect::OnAttach() { return GetBrick() != nullptr; }

const CBrick* CBrickConnectionEffect::GetOther() const {
    return CBrick::LiveBricks.count(m_Other) ? m_Other : nullptr;
}

void CBrickConnectionEffect::Update() {
    const CBrick* other = GetOther();
    if (!other || other->IsDead()) SetFinished();
}

void CBrickConnectionEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBrick* brick = GetBrick();
    if (!brick) return;
    renderer.PushState();
    renderer.ApplyMatrix(brio::misc::MatrixTranslation(m_Anchor.x, m_Anchor.y) * brick->GetBody().GetTransform() *
                         brio::misc::MatrixTranslation(brick->GetPos().x, brick->GetPos().y));
    renderer.SetColor(renderer.GetColor() * brick->GetColor());
    m_Image.Draw(&renderer);
    renderer.PopState();
}

}  // namespace tarn
