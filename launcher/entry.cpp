// The system library's one exported entry point; the launcher enters the content folder first.
#include <cstdint>

#include "game/app/run_game.h"

extern "C" __attribute__((visibility("default"))) int RunGame(std::uint32_t module, std::uint32_t reserved,
                                                              const char* mode) {
    return tarn::RunGame(module, reserved, mode);
}
