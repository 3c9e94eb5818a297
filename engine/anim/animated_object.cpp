#include "engine/anim/animated_object.h"

#include "engine/core/application.h"

namespace brio::misc::anim {

core::CTimer* GetAnimationRootTimer() {
    if (core::CApplication* application = core::GetApplication())
        return application->GetTimeManager().GetRoot();
    static core::CTimeManager fallback;
    return fallback.GetRoot();
}

}  // namespace brio::misc::anim
