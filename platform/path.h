// File names at the platform edge: the system names files with wide strings and may use '\' as the
// separator; the file system wants UTF-8 with '/'. Every file operation of the engine goes through here.
#pragma once

#include <cstdio>
#include <string>

namespace brio::platform {

/// Wide (or 8-bit UTF-8) file name → UTF-8 path with '/' separators. A name holding a zero character
/// is refused with a log line: the result is empty, which names no file (the system would name the
/// file before the zero).
std::string NativePath(const std::wstring& path);
std::string NativePath(const std::string& path);

/// fopen of a system file name. A reading mode ("r" without "+") opens regular files only: a
/// folder, a pipe or a device fails at once (errno EISDIR or EINVAL) instead of blocking or reading
/// nothing.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

/// True when the name (symbolic links followed) is a regular file; never blocks. For readers that
/// open files through a library of their own.
bool IsRegularFile(const std::wstring& path);

/// Opens a file for reading without blocking on a pipe or a device: the descriptor of a regular file
/// (blocking again), else -1 with errno set as OpenFile sets it.
int OpenRegularFile(const std::string& nativePath);

}  // namespace brio::platform
