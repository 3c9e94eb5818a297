// A brick that fades in and out: every frame its colour takes the phasing renderer's alpha, and balls
// pass through it (brick flag 32) while the renderer is in its faded phase.
#pragma once

#include "game/effects/brick_data_effect.h"

namespace tarn {

class CBrickPhasingEffect : public CBrickDataEffect {
public:
    using CBrickDataEffect::CBrickDataEffect;

    void Update() override;
};

}  // namespace tarn
