// The bonus icon a level effect shows in its level's icons panel while it is attached, with the
// remaining seconds or count as its value.
#pragma once

#include "game/render/icon_object.h"

namespace tarn {

class CEffect;

class CLevelEffectIcon {
public:
    /// A new icon of the effect's own settings group.
    void Load(const brio::core::CSettingsGroup& group);
    /// Into, or out of, the icons panel of the effect's owner when that is a level.
    void Show(const CEffect& effect) const;
    void Hide(const CEffect& effect) const;
    void SetValue(float value) const {
        if (m_Icon) m_Icon->SetValue(value);
    }
    CIconObject* Get() const { return m_Icon.get(); }

private:
    IconPtr m_Icon;
};

}  // namespace tarn
