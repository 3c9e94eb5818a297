// Read-only views of whole files (mmap) and the directory listing behind the file-mask searches.
// Names are the system's: wide, with '\' or '/' separators.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brio::platform {

/// A regular, non-empty file mapped read-only; the bytes stay valid until Close or destruction.
class CFileMap {
public:
    CFileMap() = default;
    CFileMap(const CFileMap&) = delete;
    CFileMap& operator=(const CFileMap&) = delete;
    ~CFileMap() { Close(); }

    /// False when the file is missing, not a regular file, empty or cannot be mapped.
    bool Open(const std::wstring& path);
    void Close();

    const char* GetData() const { return m_Data; }
    std::size_t GetSize() const { return m_Size; }

private:
    const char* m_Data = nullptr;
    std::size_t m_Size = 0;
};

/// True when the name matches the mask (* any run, ? one character), without regard to case;
/// "*.*" matches every name.
bool MatchFileMask(const std::wstring& name, const std::wstring& mask);

/// Names of the regular files in the directory (empty: the current one) that match the mask, sorted
/// by their upper-case forms as Windows lists them (the directory itself is taken as written).
std::vector<std::wstring> ListFiles(const std::wstring& directory, const std::wstring& mask);

}  // namespace brio::platform
