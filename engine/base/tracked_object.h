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

/// The shared part of a tracked object and its weak references; freed with the last of them.
class CLifetimeToken {
public:
    bool IsAlive() const { return m_Alive.load(std::memory_order_acquire); }
    void AddRef() { m_Refs.fetch_add(1, std::memory_order_relaxed); }
    /// Frees the token when it was the last reference.
    void Release() {
        if (m_Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

private:
    friend class CTrackedObject;
    CLifetimeToken() = default;
    ~CLifetimeToken() = default;

    std::atomic<int> m_Refs{1};  ///< the object's own reference counts while it lives
    std::atomic<bool> m_Alive{true};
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
