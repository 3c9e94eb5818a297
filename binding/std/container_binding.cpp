#include "binding/std/container_binding.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace corvid::impl {

namespace {

/// The fewest editions kept before a sweep.
constexpr std::size_t EditionSweepFloor = 64;

/// One edition of a container's elements: destroyed by the container's next edit.
struct Edition : brio::misc::CTrackedObject {
    Edition() : token(AcquireToken()) {}
    ~Edition() { token->Release(); }
    Edition(const Edition&) = delete;
    Edition& operator=(const Edition&) = delete;

    /// False once the edition went with its owner, or when no element reference holds it (the
    /// object's reference and this one are all): ending it then ends nothing a script has.
    bool IsWanted() const { return token->IsAlive() && token->GetRefCount() > 2; }

    brio::misc::CLifetimeToken* token;  ///< held; lies within the owner's once an element is taken
};

struct Editions {
    std::mutex mutex;
    std::unordered_map<const void*, std::unique_ptr<Edition>> current;
    std::size_t sweepAt = EditionSweepFloor;  ///< the size at which the next edition sweeps first
};

/// Ends the editions that are no longer wanted (a container gone with its owner, or one whose
/// elements no script holds any more), once the map has doubled since the last sweep.
void SweepEditions(Editions& editions) {
    if (editions.current.size() < editions.sweepAt) return;
    for (auto it = editions.current.begin(); it != editions.current.end();)
        it = it->second->IsWanted() ? std::next(it) : editions.current.erase(it);
    editions.sweepAt = std::max(EditionSweepFloor, 2 * editions.current.size());
}

Editions& AllEditions() {
    static Editions* editions = new Editions();  // outlives every state's collection at exit
    return *editions;
}

}  // namespace

brio::misc::CLifetimeToken* EditionToken(const void* container) {
    Editions& editions = AllEditions();
    std::lock_guard<std::mutex> lock(editions.mutex);
    SweepEditions(editions);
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
