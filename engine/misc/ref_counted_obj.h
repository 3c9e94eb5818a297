// Intrusive reference-counted base of the engine's shared objects (widgets, effects, level objects...).
// Hold instances through boost::intrusive_ptr; the last release deletes through the virtual destructor.
// The count is a plain integer: counted objects belong to one thread. Tracked: script handles learn
// when the last release destroyed the object.
#pragma once

#include "engine/base/tracked_object.h"

namespace brio::misc {

class CRefCountedObj : public CTrackedObject {
public:
    CRefCountedObj() = default;
    CRefCountedObj(const CRefCountedObj&) : CTrackedObject(), m_RefCount(0) {}
    CRefCountedObj& operator=(const CRefCountedObj&) { return *this; }
    virtual ~CRefCountedObj() = default;

    int GetRefCount() const { return m_RefCount; }

private:
    friend void intrusive_ptr_add_ref(CRefCountedObj* obj);
    friend void intrusive_ptr_release(CRefCountedObj* obj);

    int m_RefCount = 0;
};

inline void intrusive_ptr_add_ref(CRefCountedObj* obj) { ++obj->m_RefCount; }

inline void intrusive_ptr_release(CRefCountedObj* obj) {
    if (--obj->m_RefCount == 0) delete obj;
}

}  // namespace brio::misc
