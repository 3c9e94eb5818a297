#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace brio::test {

TempDir::TempDir(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix + "_" + std::to_string(::getpid());
    if (info) name += std::string("_") + info->test_suite_name() + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    m_Path = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(m_Path);
    std::filesystem::create_directories(m_Path);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_Path, ec);
}

void ReplaceFile(const std::filesystem::path& path, const std::string& text,
                 std::filesystem::file_time_type time) {
    const std::filesystem::path next = std::filesystem::path(path).concat(".next");
    std::ofstream(next, std::ios::binary | std::ios::trunc) << text;
    std::filesystem::last_write_time(next, time);
    std::filesystem::rename(next, path);
}

}  // namespace brio::test
