#include "binding/std/container_binding.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace corvid::impl {

namespace {

/// One edition of a container's elements: destroyed by the container's next edit.
struct Edition : brio::misc::CTrackedObject {
    Edition() : token(AcquireToken()) {}
    ~Edition() { token->Release(); }
    Edition(const Edition&) = delete;
    Edition& operator=(const Edition&) = delete;

    brio::misc::CLifetimeToken* token;  ///< held; lies within the owner's once an element is taken
};

struct Editions {
    std::mutex mutex;
    std::unordered_map<const void*, std::unique_ptr<Edition>> current;
};

Editions& AllEditions() {
    static Editions* editions = new Editions();  // outlives every state's collection at exit
    return *editions;
}

}  // namespace

brio::misc::CLifetimeToken* EditionToken(const void* container) {
    Editions& editions = AllEditions();
    std::lock_guard<std::mutex> lock(editions.mutex);
    std::unique_ptr<Edition>& edition = editions.current[container];
    // An edition that went with its owner was the edition of a container that went with it: the
    // container at this address now is another one.
    if (!edition || !edition->token->IsAlive()) edition = std::make_unique<Edition>();
    edition->token->AddRef();
    return edition->token;
}

std::size_t EditionCount() {
    Editions& editions = AllEditions();
    std::lock_guard<std::mutex> lock(editions.mutex);
    return editions.current.size();
}

void NewEdition(const void* container) {
    Editions& editions = AllEditions();
    std::unique_ptr<Edition> ended;
    std::lock_guard<std::mutex> lock(editions.mutex);
    const auto it = editions.current.find(container);
    if (it == editions.current.end()) return;
    ended = std::move(it->second);
    editions.current.erase(it);
}

}  // namespace corvid::impl
