#include "game/common/game_timers.h"

#include "engine/anim/animated_object.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"

namespace tarn {

brio::core::CTimer* FindGameTimer(const std::wstring& id) {
    brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager();
    return manager ? manager->GetTimer(id) : nullptr;
}

brio::core::CTimer* AttachChildOf(const std::wstring& parentId) {
    if (brio::core::CTimer* parent = FindGameTimer(parentId)) return parent->AttachTimer(std::wstring());
    brio::core::CTimeManager* manager = brio::graphics::CImage::GetTimeManager();
    brio::core::CTimer* root = manager ? manager->GetRoot() : brio::misc::anim::GetAnimationRootTimer();
    return root->AttachTimer(std::wstring());
}

}  // namespace tarn
