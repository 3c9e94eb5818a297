// The level-start effects in their present form.
#include "game/effects/level_start_effects.h"

#include "game/world/level.h"

namespace tarn {

CBricksCreationEffect::CBricksCreationEffect(bool randomTemplate, const std::wstring& templateId,
                                             const std::wstring& name)
    : CEffect(name), m_RandomTemplate(randomTemplate), m_TemplateId(templateId) {}

void CBricksCreationEffect::Update() { SetFinished(); }

CBoardCreationEffect::CBoardCreationEffect(const std::wstring& name) : CEffect(name) {}

void CBoardCreationEffect::Update() {
    CreateBoard();
    SetFinished();
}

void CBoardCreationEffect::OnDetach() {
    // Only a finished effect: the level's clear detaches unfinished ones and wants no board.
    if (IsFinished()) CreateBoard();
}

void CBoardCreationEffect::CreateBoard() {
    if (m_Created) return;
    m_Created = true;
    if (auto* level = dynamic_cast<CLevel*>(GetOwner())) level->CreateBoard();
}

void AddLevelStartEffects(CLevel& level, const std::wstring& changeEffect, bool changeEffectRandom) {
    level.AddEffect(new CBricksCreationEffect(changeEffectRandom, changeEffect, CLevel::BricksCreationEffect));
    level.AddEffect(new CBoardCreationEffect(CLevel::BoardCreationEffect));
}

}  // namespace tarn
