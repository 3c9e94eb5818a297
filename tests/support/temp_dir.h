// A fresh folder per test, named after the process and the running test, removed afterwards.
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

}  // namespace brio::test
