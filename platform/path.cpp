#include "platform/path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/text_conversion.h"

namespace brio::platform {

namespace {

/// Logs the refusal of a name holding a zero at that place: the system would take the name before
/// the zero for the whole name. Empty: it names no file.
std::string Refused(const std::string& before) {
    std::fprintf(stderr, "File path \"%s\" holds a zero character; refused\n", before.c_str());
    return std::string();
}

}  // namespace

std::string NativePath(const std::string& path) {
    const std::size_t zero = path.find('\0');
    if (zero != std::string::npos) return Refused(path.substr(0, zero));
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string NativePath(const std::wstring& path) {
    const std::size_t zero = path.find(L'\0');
    if (zero != std::wstring::npos) return Refused(misc::WideToUtf8(path.substr(0, zero)));
    return NativePath(misc::WideToUtf8(path));
}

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
