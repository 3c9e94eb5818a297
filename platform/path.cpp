#include "platform/path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/text_conversion.h"

namespace brio::platform {

std::string NativePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string NativePath(const std::wstring& path) { return NativePath(misc::WideToUtf8(path)); }

int OpenRegularFile(const std::string& nativePath) {
    // O_NONBLOCK: opening a pipe without a writer would otherwise wait for one.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* OpenFile(const std::wstring& path, const char* mode) {
    const std::string native = NativePath(path);
    const bool reading = mode && mode[0] == 'r' && !std::strchr(mode, '+');
    if (!reading) return std::fopen(native.c_str(), mode);
    const int fd = OpenRegularFile(native);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, mode);
    if (!file) ::close(fd);
    return file;
}

bool IsRegularFile(const std::wstring& path) {
    struct stat info;
    return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace brio::platform
