// File names at the platform edge: the system names files with wide strings and may use '\' as the
// separator; the file system wants UTF-8 with '/'. Every file operation of the engine goes through here.
#pragma once

#include <cstdio>
#include <string>

namespace brio::platform {

/// Wide (or 8-bit UTF-8) file name → UTF-8 path with '/' separators.
std::string NativePath(const std::wstring& path);
std::string NativePath(const std::string& path);

/// fopen of a system file name.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

}  // namespace brio::platform
