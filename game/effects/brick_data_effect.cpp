#include "game/effects/brick_data_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "game/common/game_utils.h"
#include "game/effects/brick_phasing_effect.h"
#include "game/effects/gem_brick_effect.h"
#include "game/world/brick.h"
#include "game/world/gem.h"
#include "game/world/level.h"
#include "game/world/world_random.h"

namespace tarn {

namespace {

constexpr float DegreesToRadians = 0.017452778f;  // 3.1415 / 180

}  // namespace

CBrickDataEffect::CBrickDataEffect(const EffectDataPtr& data, const std::wstring& name)
    : CEffect(name), m_Renderer(data ? data->CreateRenderer() : nullptr) {}

CBrick* CBrickDataEffect::GetBrick() const {
    CEffectOwner* owner = GetOwner();
    return owner && &owner->GetTypeId() == &CBrick::ClassTypeId ? static_cast<CBrick*>(owner) : nullptr;
}

bool CBrickDataEffect::OnAttach() { return GetBrick() != nullptr; }

BrickDrawState CBrickDataEffect::GetDrawState() const {
    BrickDrawState state;
    if (const CBrick* brick = GetBrick()) {
        state.scale = brick->GetBody().GetImageScale();
        state.position = brick->GetPos();
        state.size = brick->GetBody().GetSize();
        state.rotation = brick->GetBody().GetTransform();
        state.color = brick->GetColor();
        state.lightCoefficient = brick->GetLightCoefficient();
    }
    return state;
}

void CBrickDataEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    if (m_Renderer) m_Renderer->PreDraw(renderer, GetDrawState());
}

void CBrickDataEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    if (m_Renderer) m_Renderer->PostDraw(renderer, GetDrawState());
}

void CBrickDataEffect::PreDrawShadow(brio::graphics::CRenderer& renderer) {
    if (m_Renderer) m_Renderer->PreDrawShadow(renderer);
}

void CBrickDataEffect::PostDrawShadow(brio::graphics::CRenderer& renderer) {
    if (m_Renderer) m_Renderer->PostDrawShadow(renderer);
}

void CBrickDataEffect::Update() {
    CBrick* brick = GetBrick();
    if (!brick || !m_Renderer) return;
    const BrickDrawState before = GetDrawState();
    BrickDrawState state = before;
    m_Renderer->Update(state);
    if (state.rotation != before.rotation) brick->SetAngle(state.rotation);
    if (state.color != before.color) brick->SetColor(state.color);
    if (state.position.x != before.position.x || state.position.y != before.position.y)
        brick->SetPos(state.position.x, state.position.y);
    if (state.size.x != before.size.x || state.size.y != before.size.y) brick->SetSize(state.size.x, state.size.y);
}

void CBrickPhasingEffect::Update() {
    CBrick* brick = GetBrick();
    if (!brick || !m_Renderer) return;
    BrickDrawState state = GetDrawState();
    m_Renderer->Update(state);
    brick->SetColor(state.color);
    const auto* phasing = dynamic_cast<const CPhasingEffectRenderer*>(m_Renderer.get());
    if (phasing && phasing->IsPhased())
        brick->RaiseFlag(CBrick::FlagIgnoreBalls);
    else
        brick->ClearFlag(CBrick::FlagIgnoreBalls);
}

CGemBrickEffect::CGemBrickEffect(const EffectDataPtr& data, const std::wstring& name) : CBrickDataEffect(data, name) {
    const brio::core::CSettingsGroup& gems = GetConstantsSettings().GetChild(L"gems");
    m_MinSpeed = gems.GetChild(L"speeds").GetFloatValue(L"min_start_speed");
    m_MaxSpeed = gems.GetChild(L"speeds").GetFloatValue(L"max_start_speed");
    m_Direction = gems.GetChild(L"direction").GetFloatValue(L"direction") * DegreesToRadians;
    m_Spread = gems.GetChild(L"direction").GetFloatValue(L"spread") * DegreesToRadians;
}

void CGemBrickEffect::OnOwnerDestroyed() {
    CBrick* brick = GetBrick();
    if (!brick) return;
    const brio::misc::Vector<float> scale = brick->GetBody().GetImageScale();
    const float m = std::min(scale.x, scale.y);
    const float defSize = GetConstantsSettings().GetChild(L"gems").GetChild(L"sizes").GetFloatValue(L"def_size");
    std::wstring imageId;
    if (m_Renderer) {
        if (const auto* image = dynamic_cast<const CImageEffectData*>(m_Renderer->GetEffectData().get()))
            imageId = image->GetImage().GetImageId();
    }
    boost::intrusive_ptr<CGem> gem(new CGem(imageId, defSize * m));
    const float r1 = DrawUnit();
    const float r2 = DrawUnit();
    const float r3 = DrawUnit();
    const float speed = m_MinSpeed + r1 * (m_MaxSpeed - m_MinSpeed);
    const float centre = r2 < 0.5f ? m_Direction : 3.1415f - m_Direction;
    const float angle = centre + m_Spread / 2 - r3 * m_Spread;
    gem->SetPos(brick->GetPos().x, brick->GetPos().y);
    gem->SetCompositeParticle(nullptr);
    gem->SetVelocity(std::cos(angle) * speed, std::sin(angle) * speed);
    if (CLevel* level = brick->GetLevel()) level->AddGem(gem);
}

}  // namespace tarn
