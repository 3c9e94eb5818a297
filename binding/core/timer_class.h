// Timers in scripts are destroyed through their time manager, never deleted directly: the release
// of an owned brio.core.CTimer and the holder of a timer made for a call's argument. Included by
// every binding unit that takes or makes timers.
#pragma once

#include "binding/corvid/corvid.h"
#include "engine/core/timer.h"

template <>
inline void corvid::impl::CustomClass<brio::core::CTimer>::ReleaseOwnedObject(UserdataRecord* record) {
    if (!record->owned || !record->object) return;
    auto* object = static_cast<brio::core::CTimer*>(record->object);
    record->object = nullptr;
    record->owned = 0;
    object->Destroy();
}
template <>
inline corvid::impl::ConcreteImplicitCreatedHolder<brio::core::CTimer>::~ConcreteImplicitCreatedHolder() {
    if (m_Object) m_Object->Destroy();
}
