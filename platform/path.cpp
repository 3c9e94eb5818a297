#include "platform/path.h"

#include <algorithm>

#include "engine/base/text_conversion.h"

namespace brio::platform {

std::string NativePath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string NativePath(const std::wstring& path) { return NativePath(misc::WideToUtf8(path)); }

std::FILE* OpenFile(const std::wstring& path, const char* mode) {
    return std::fopen(NativePath(path).c_str(), mode);
}

}  // namespace brio::platform
