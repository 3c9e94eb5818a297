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

/// Holds a counted object for the length of a call that runs a script (a handler, a draw, an event),
/// so that a script letting the object go ends it only once the call has returned. An object nobody
/// counts (a member, a local) has an owner outside the call and is not held.
class CCallHold {
public:
    explicit CCallHold(CRefCountedObj& obj) : m_Obj(obj.GetRefCount() > 0 ? &obj : nullptr) {
        if (m_Obj) intrusive_ptr_add_ref(m_Obj);
    }
    ~CCallHold() {
        if (m_Obj) intrusive_ptr_release(m_Obj);
    }
    CCallHold(const CCallHold&) = delete;
    CCallHold& operator=(const CCallHold&) = delete;

    /// True when the hold is all that keeps the object: it ends when the call returns.
    bool IsLast() const { return m_Obj && m_Obj->GetRefCount() == 1; }

private:
    CRefCountedObj* m_Obj;
};

}  // namespace brio::misc
