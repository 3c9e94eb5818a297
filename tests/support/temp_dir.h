// A fresh folder per test, named after the process and the running test, removed afterwards; and a
// whole-file replacement for tests that watch files.
#pragma once

#include <filesystem>
#include <string>

namespace brio::test {

class TempDir {
public:
    /// `prefix` names the area ("simple_archive"); the folder is made at once.
    explicit TempDir(const std::string& prefix);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::wstring File(const std::string& name) const { return (m_Path / name).wstring(); }

private:
    std::filesystem::path m_Path;
};

/// Writes the text beside the file with the write time and renames it over the file, so a reader of
/// the file's time sees the old one or the new one, never one between.
void ReplaceFile(const std::filesystem::path& path, const std::string& text,
                 std::filesystem::file_time_type time);

}  // namespace brio::test
