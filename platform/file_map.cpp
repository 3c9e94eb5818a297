#include "platform/file_map.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>

#include "engine/base/text_conversion.h"
#include "platform/path.h"

namespace brio::platform {

bool CFileMap::Open(const std::wstring& path) {
    Close();
    const int fd = OpenRegularFile(NativePath(path));
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
        ::close(fd);
        return false;
    }
    void* view = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (view == MAP_FAILED) return false;
    m_Data = static_cast<const char*>(view);
    m_Size = static_cast<std::size_t>(info.st_size);
    return true;
}

void CFileMap::Close() {
    if (m_Data) ::munmap(const_cast<char*>(m_Data), m_Size);
    m_Data = nullptr;
    m_Size = 0;
}

namespace {

wchar_t Fold(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

bool Match(const wchar_t* name, const wchar_t* mask) {
    // Iterative wildcard match with back-tracking to the last '*'.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name) {
        if (*mask == L'*') {
            star = mask++;
            resume = name;
        } else if (*mask == L'?' || (*mask && Fold(*mask) == Fold(*name))) {
            ++mask;
            ++name;
        } else if (star) {
            mask = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*mask == L'*') ++mask;
    return *mask == 0;
}

// The order of the Windows file system: names compared by their upper-case forms, so "_" and the
// other characters between "Z" and "a" sort after the letters.
bool LessIgnoringCase(const std::wstring& a, const std::wstring& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(a[i])));
        const wchar_t y = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(b[i])));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

bool MatchFileMask(const std::wstring& name, const std::wstring& mask) {
    if (mask == L"*.*") return true;
    return Match(name.c_str(), mask.c_str());
}

std::vector<std::wstring> ListFiles(const std::wstring& directory, const std::wstring& mask) {
    std::vector<std::wstring> names;
    const std::string native = directory.empty() ? std::string(".") : NativePath(directory);
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return names;
    const std::string prefix = native.back() == '/' ? native : native + "/";
    while (dirent* e = ::readdir(dir)) {
        const std::wstring name = misc::Utf8ToWide(e->d_name);
        if (!MatchFileMask(name, mask)) continue;
        struct stat info;
        if (::stat((prefix + e->d_name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

}  // namespace brio::platform
