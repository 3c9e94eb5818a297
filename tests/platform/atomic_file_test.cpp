#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace brio::platform {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

struct FaultOff {
    ~FaultOff() { CAtomicFile::SetWriteFault(CAtomicFile::FaultNone); }
};

// The injected fault stands for a disk that fills up halfway: part of the temporary file is written,
// then the write fails, and the target and the folder end as they were.
TEST(AtomicFile, AnInjectedFaultFailsAfterPartOfTheFileAndLeavesTheTarget) {
    const FaultOff off;
    brio::test::TempDir dir("atomic_file");
    const std::filesystem::path target = dir.Path() / "save.xml";
    std::ofstream(target, std::ios::binary) << "old contents";

    CAtomicFile::SetWriteFault(4);
    CAtomicFile file;
    ASSERT_TRUE(file.Open(target.wstring()));
    EXPECT_TRUE(file.Write("ab", 2)) << "below the limit";
    EXPECT_FALSE(file.Write("cdefgh", 6));
    EXPECT_EQ(file.GetError(), EIO);
    const std::vector<std::filesystem::path> during = Files(dir.Path());
    ASSERT_EQ(during.size(), 2u);
    const std::filesystem::path temporary = during[0] == target ? during[1] : during[0];
    EXPECT_EQ(ReadAll(temporary), "abcd") << "the part before the fault is in the temporary file";
    EXPECT_FALSE(file.Write("x", 1)) << "a failed file takes nothing more";
    EXPECT_FALSE(file.Commit());
    EXPECT_FALSE(file.IsRenameFailed());
    EXPECT_EQ(ReadAll(target), "old contents");
    EXPECT_EQ(Files(dir.Path()), std::vector<std::filesystem::path>{target}) << "no temporary file is left";

    // Every file counts from its own start; without the fault the next one is written.
    CAtomicFile again;
    ASSERT_TRUE(again.Open(target.wstring()));
    EXPECT_TRUE(again.Write("1234", 4));
    EXPECT_FALSE(again.Write("5", 1));
    again.Commit();
    CAtomicFile::SetWriteFault(CAtomicFile::FaultNone);
    CAtomicFile fixed;
    ASSERT_TRUE(fixed.Open(target.wstring()));
    EXPECT_TRUE(fixed.Write("new contents", 12));
    EXPECT_TRUE(fixed.Commit());
    EXPECT_EQ(ReadAll(target), "new contents");
    EXPECT_EQ(Files(dir.Path()).size(), 1u);
}

}  // namespace
}  // namespace brio::platform
