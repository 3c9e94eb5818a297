// The system library's one entry point.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int RunGame(std::uint32_t module, std::uint32_t reserved,
                                                              const char* mode) {
    (void)module;
    (void)reserved;
    (void)mode;
    return 0;
}
