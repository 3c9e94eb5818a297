// Weak references to objects whose owner may destroy them while others still point at them (script
// handles, an XML element of its writer). The object derives from CTrackedObject; a holder takes a
// CWeakRef, which turns false once the object is destroyed. Copies of a tracked object are new
// objects: they share no reference with their source.
//
//   misc::CWeakRef alive(*timer);
//   timer->Destroy();
//   if (!alive) ...  // the timer is gone
#pragma once

#include <atomic>

namespace brio::misc {

class CTrackedObject;

/// The shared part of a tracked object and its weak references; freed with the last of them. A token
/// may lie within another (the weak reference of a part within its owner's): it is alive only while
/// every token of that chain is.
class CLifetimeToken {
public:
    bool IsAlive() const {
        for (const CLifetimeToken* token = this; token;
             token = token->m_Within.load(std::memory_order_acquire))
            if (!token->m_Alive.load(std::memory_order_acquire)) return false;
        return true;
    }
    void AddRef() { m_Refs.fetch_add(1, std::memory_order_relaxed); }
    /// The references held now, the object's own included while it lives.
    int GetRefCount() const { return m_Refs.load(std::memory_order_acquire); }
    /// Frees the token when it was the last reference.
    void Release() {
        if (m_Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    /// Makes the token die with outer as well (outer is held by it). A token lies within one chain:
    /// the first outer decides; a later one, or one whose chain holds this token, is ignored.
    void LieWithin(CLifetimeToken* outer) {
        if (!outer || m_Within.load(std::memory_order_acquire)) return;
        for (const CLifetimeToken* token = outer; token;
             token = token->m_Within.load(std::memory_order_acquire))
            if (token == this) return;
        outer->AddRef();
        CLifetimeToken* none = nullptr;
        if (!m_Within.compare_exchange_strong(none, outer, std::memory_order_acq_rel)) outer->Release();
    }

private:
    friend class CTrackedObject;
    CLifetimeToken() = default;
    ~CLifetimeToken() {
        if (CLifetimeToken* within = m_Within.load(std::memory_order_acquire)) within->Release();
    }

    std::atomic<int> m_Refs{1};  ///< the object's own reference counts while it lives
    std::atomic<bool> m_Alive{true};
    std::atomic<CLifetimeToken*> m_Within{nullptr};  ///< held; null for a token of its own
};

class CTrackedObject {
public:
    /// A new reference to the object's token (made on first use); the caller releases it.
    CLifetimeToken* AcquireToken() const {
        CLifetimeToken* token = m_Token.load(std::memory_order_acquire);
        if (!token) {
            auto* made = new CLifetimeToken();
            if (m_Token.compare_exchange_strong(token, made, std::memory_order_acq_rel))
                token = made;
            else
                delete made;  // another thread made one first; token holds it now
        }
        token->AddRef();
        return token;
    }

protected:
    CTrackedObject() = default;
    CTrackedObject(const CTrackedObject&) noexcept {}
    CTrackedObject& operator=(const CTrackedObject&) noexcept { return *this; }
    ~CTrackedObject() {
        if (CLifetimeToken* token = m_Token.load(std::memory_order_acquire)) {
            token->m_Alive.store(false, std::memory_order_release);
            token->Release();
        }
    }

private:
    mutable std::atomic<CLifetimeToken*> m_Token{nullptr};
};

/// A reference that does not keep its object alive but tells whether it still lives.
class CWeakRef {
public:
    CWeakRef() = default;
    explicit CWeakRef(const CTrackedObject& object) : m_Token(object.AcquireToken()) {}
    CWeakRef(const CWeakRef& other) : m_Token(other.m_Token) {
        if (m_Token) m_Token->AddRef();
    }
    CWeakRef(CWeakRef&& other) noexcept : m_Token(other.m_Token) { other.m_Token = nullptr; }
    CWeakRef& operator=(const CWeakRef& other) {
        if (other.m_Token) other.m_Token->AddRef();
        if (m_Token) m_Token->Release();
        m_Token = other.m_Token;
        return *this;
    }
    CWeakRef& operator=(CWeakRef&& other) noexcept {
        if (this != &other) {
            if (m_Token) m_Token->Release();
            m_Token = other.m_Token;
            other.m_Token = nullptr;
        }
        return *this;
    }
    ~CWeakRef() {
        if (m_Token) m_Token->Release();
    }

    explicit operator bool() const { return m_Token && m_Token->IsAlive(); }

private:
    CLifetimeToken* m_Token = nullptr;
};

}  // namespace brio::misc
