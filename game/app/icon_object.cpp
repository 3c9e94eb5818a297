// The icon's least loading.
#include "game/app/icon_object.h"

#include "engine/core/settings_group.h"

namespace tarn {

bool CIconObject::Load(const brio::core::CSettingsGroup& group) {
    m_BonusId = group.GetValue(L"bonus_id");
    return true;
}

}  // namespace tarn
