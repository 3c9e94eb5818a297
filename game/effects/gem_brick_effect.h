// A brick holding a gem: when the brick is destroyed in play the gem of the data's image is released
// at the brick with a random speed and direction from Constants/gems.
#pragma once

#include "game/effects/brick_data_effect.h"

namespace tarn {

class CGemBrickEffect : public CBrickDataEffect {
public:
    /// Reads the start speeds, direction and spread once.
    CGemBrickEffect(const EffectDataPtr& data, const std::wstring& name);

    void OnOwnerDestroyed() override;

private:
    float m_MinSpeed;
    float m_MaxSpeed;
    float m_Direction;
    float m_Spread;
};

}  // namespace tarn
