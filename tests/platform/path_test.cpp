#include "platform/path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "platform/atomic_file.h"
#include "platform/file_map.h"
#include "support/temp_dir.h"

namespace brio::platform {
namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A name holding a zero reaches no file: the system would take the name before the zero for it, so
// every file function is refused at the one conversion all of them pass, with a log line.
TEST(PathTest, ANameHoldingAZeroIsRefusedAndTheFileBeforeTheZeroIsLeftAlone) {
    test::TempDir dir("path_zero");
    std::ofstream(dir.Path() / "victim") << "kept";
    std::filesystem::create_directory(dir.Path() / "folder");
    std::ofstream(dir.Path() / "folder" / "inside") << "kept";
    const std::wstring base = dir.Path().wstring() + L"/";
    const auto zeroed = [&](const wchar_t* before) {
        return base + before + std::wstring(1, L'\0') + L"tail";
    };
    const struct {
        const char* name;
        std::function<bool(const std::wstring&)> call;  ///< true when the file function succeeded
    } cases[] = {
        {"open to write",
         [](const std::wstring& p) {
             std::FILE* f = OpenFile(p, "w");
             return f && !std::fclose(f);
         }},
        {"open to append",
         [](const std::wstring& p) {
             std::FILE* f = OpenFile(p, "a");
             return f && !std::fclose(f);
         }},
        {"open to read",
         [](const std::wstring& p) {
             std::FILE* f = OpenFile(p, "rb");
             return f && !std::fclose(f);
         }},
        {"a regular file", [](const std::wstring& p) { return IsRegularFile(p); }},
        {"written whole",
         [](const std::wstring& p) {
             CAtomicFile f;
             return f.Open(p) && f.Write("x", 1) && f.Commit();
         }},
        {"mapped",
         [](const std::wstring& p) {
             CFileMap map;
             return map.Open(p);
         }},
        {"listed", [](const std::wstring& p) { return !ListFiles(p, L"*").empty(); }},
    };
    for (const auto& c : cases) {
        for (const wchar_t* before : {L"victim", L"absent", L"folder"}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::filesystem::path(before).string());
            testing::internal::CaptureStderr();
            EXPECT_FALSE(c.call(zeroed(before)));
            EXPECT_NE(testing::internal::GetCapturedStderr().find("holds a zero character; refused"),
                      std::string::npos);
            EXPECT_EQ(Names(dir.Path()), (std::set<std::string>{"folder", "victim"}));
            EXPECT_EQ(ReadAll(dir.Path() / "victim"), "kept");
            EXPECT_EQ(Names(dir.Path() / "folder"), std::set<std::string>{"inside"});
        }
    }
    EXPECT_EQ(NativePath(std::string("a\\b") + '\0' + "c"), "");
    EXPECT_EQ(NativePath(L"a\\b"), "a/b");
}

}  // namespace
}  // namespace brio::platform
