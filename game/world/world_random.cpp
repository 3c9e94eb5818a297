#include "game/world/world_random.h"

#include <cstdlib>

namespace tarn {

namespace {

std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}

}  // namespace

int DrawRandom() { return (Source() ? Source()() : std::rand()) % 32768; }

float DrawUnit() { return static_cast<float>(DrawRandom()) / 32767.0f; }

void SetRandomSource(std::function<int()> source) { Source() = std::move(source); }

}  // namespace tarn
