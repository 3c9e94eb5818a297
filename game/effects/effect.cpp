#include "game/effects/effect.h"

#include "engine/core/settings_group.h"
#include "game/effects/effect_owner.h"

namespace tarn {

CEffect::CEffect(const std::wstring& name) : m_Name(name) {}

bool CEffect::Load(const brio::core::CSettingsGroup& group) {
    if (m_Name.empty()) {
        const std::wstring& name = group.GetValue(L"name");
        if (!name.empty()) m_Name = name;
    }
    return true;
}

void CEffect::FinishOwnerEffects(const wchar_t* const* names, int count) {
    if (!m_Owner) return;
    for (int i = 0; i < count; ++i) {
        if (!names[i] || m_Name == names[i]) continue;
        if (CEffect* found = m_Owner->FindEffect(names[i])) found->SetFinished();
    }
}

}  // namespace tarn
