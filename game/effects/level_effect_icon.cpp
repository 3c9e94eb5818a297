#include "game/effects/level_effect_icon.h"

#include "game/effects/effect.h"
#include "game/world/level.h"

namespace tarn {

void CLevelEffectIcon::Load(const brio::core::CSettingsGroup& group) {
    m_Icon = new CIconObject();
    m_Icon->Load(group);
}

void CLevelEffectIcon::Show(const CEffect& effect) const {
    if (auto* level = dynamic_cast<CLevel*>(effect.GetOwner())) level->GetIconsPanel().AddIcon(m_Icon);
}

void CLevelEffectIcon::Hide(const CEffect& effect) const {
    if (auto* level = dynamic_cast<CLevel*>(effect.GetOwner())) level->GetIconsPanel().RemoveIcon(m_Icon);
}

}  // namespace tarn
