// Launcher: loads the system library that lies beside this program and enters it through RunGame.
// Usage: tarn [content-folder] [mode]   (mode "bge" starts the background editor)
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using RunGameFn = int (*)(std::uint32_t, std::uint32_t, const char*);

std::string ExecutableFolder() {
    char path[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0) return ".";
    std::string s(path, static_cast<size_t>(n));
    size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : s.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string library = ExecutableFolder() + "/libtarn_game.so";
    if (argc > 1 && chdir(argv[1]) != 0) {
        std::fprintf(stderr, "tarn: cannot enter the content folder '%s'\n", argv[1]);
        return 2;
    }
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::fprintf(stderr, "tarn: cannot load %s: %s\n", library.c_str(), dlerror());
        return 2;
    }
    auto run = reinterpret_cast<RunGameFn>(dlsym(handle, "RunGame"));
    if (!run) {
        std::fprintf(stderr, "tarn: %s has no RunGame\n", library.c_str());
        return 2;
    }
    const char* mode = argc > 2 ? argv[2] : "";
    return run(0, 0, mode);
}
