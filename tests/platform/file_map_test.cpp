#include "platform/file_map.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "platform/ini_file.h"
#include "platform/path.h"
#include "support/temp_dir.h"

namespace brio::platform {
namespace {

TEST(FileMap, MasksMatchWithoutCase) {
    struct Case {
        const wchar_t* name;
        const wchar_t* mask;
        bool match;
    };
    const Case cases[] = {
        {L"level.xml", L"*.xml", true},
        {L"LEVEL.XML", L"*.xml", true},
        {L"level.xmlx", L"*.xml", false},
        {L"a.xml", L"?.xml", true},
        {L"ab.xml", L"?.xml", false},
        {L"noext", L"*.*", true},
        {L"p1.xml", L"p*.x?l", true},
        {L"x", L"*", true},
        {L"", L"*", true},
        {L"abc", L"a*b*c*", true},
        {L"acb", L"a*b*c", false},
        {L"Ab", L"ab", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
}

TEST(FileMap, MapsRegularNonEmptyFiles) {
    test::TempDir dir("file_map");
    std::ofstream(dir.Path() / "a.bin", std::ios::binary) << "abc";
    std::ofstream(dir.Path() / "empty.bin", std::ios::binary);
    CFileMap map;
    ASSERT_TRUE(map.Open(dir.File("a.bin")));
    EXPECT_EQ(std::string(map.GetData(), map.GetSize()), "abc");
    EXPECT_FALSE(map.Open(dir.File("empty.bin")));
    EXPECT_EQ(map.GetData(), nullptr);
    EXPECT_FALSE(map.Open(dir.Path().wstring()));
    EXPECT_FALSE(map.Open(dir.File("missing")));
    const std::vector<std::wstring> names = ListFiles(dir.Path().wstring(), L"*.BIN");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], L"a.bin");
    EXPECT_TRUE(ListFiles(dir.File("missing"), L"*").empty());

    // Names sort by their upper-case forms, as the Windows file system lists them.
    for (const char* name : {"b_1.x", "B2.x", "ba.x", "b.x", "A.x", "b[.x"})
        std::ofstream(dir.Path() / name, std::ios::binary) << "1";
    const std::vector<std::wstring> sorted = ListFiles(dir.Path().wstring(), L"*.x");
    const std::vector<std::wstring> expected = {L"A.x", L"b.x", L"B2.x", L"ba.x", L"b[.x", L"b_1.x"};
    EXPECT_EQ(sorted, expected);
}

// A pipe without a writer, a folder and a device are refused at once by every way of reading a file;
// a pipe would otherwise block its reader until someone writes to it.
TEST(FileMap, ReadersRefuseWhatIsNotARegularFile) {
    test::TempDir dir("file_map");
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    std::ofstream(dir.Path() / "file.ini", std::ios::binary) << "[general]\nproject=p\n";
    const std::wstring others[] = {dir.File("pipe"), dir.Path().wstring(), L"/dev/zero"};
    for (const std::wstring& path : others) {
        errno = 0;
        EXPECT_EQ(OpenFile(path, "rb"), nullptr);
        EXPECT_NE(errno, 0);
        EXPECT_FALSE(IsRegularFile(path));
        CFileMap map;
        EXPECT_FALSE(map.Open(path));
        CIniFile ini;
        EXPECT_FALSE(ini.Load(path));
    }
    std::FILE* file = OpenFile(dir.File("file.ini"), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fgetc(file), '[');  // blocking reads again
    std::fclose(file);
    EXPECT_TRUE(IsRegularFile(dir.File("file.ini")));
    CIniFile ini;
    EXPECT_TRUE(ini.Load(dir.File("file.ini")));
}

}  // namespace
}  // namespace brio::platform
