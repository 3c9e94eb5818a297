#include "engine/misc/system_utils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/fake/window_system.h"
#include "support/temp_dir.h"

namespace brio::misc {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = getenv(name)) m_Old = old, m_HadOld = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_HadOld)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    std::string m_Old;
    bool m_HadOld = false;
};

TEST(SystemUtils, AppendPath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* more;
        const wchar_t* joined;
    };
    const Case cases[] = {
        {L"/data/company", L"product", L"/data/company/product"},
        {L"/data/company/", L"product", L"/data/company/product"},
        {L"saves", L"\\options.xml", L"saves/options.xml"},
        {L"", L"file.txt", L"file.txt"},
        {L"a\\b", L"c", L"a\\b/c"},
        {L"/a/b", L"../c", L"/a/c"},
        {L"/a/b", L"./c/./d", L"/a/b/c/d"},
        {L"/a", L"../../x", L"/x"},
        {L"root", L"", L"root"},
        {L"base", L"saves\\saves.xml", L"base/saves/saves.xml"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppendPath(c.path, c.more), c.joined) << c.path << " + " << c.more;
}

TEST(SystemUtils, OSVersionTable) {
    struct Case {
        unsigned platform, major, minor;
        const wchar_t* pack;
        int code, servicePack;
    };
    const Case cases[] = {
        {2, 5, 1, L"Service Pack 2", 7, 2},
        {2, 5, 1, L"", 7, 0},
        {2, 5, 0, L"", 6, 0},
        {2, 5, 2, L"", 8, 0},
        {2, 6, 0, L"", 9, 0},
        {2, 6, 1, L"", 10, 0},
        {2, 10, 0, L"", 10, 0},
        {2, 4, 0, L"", 5, 0},
        {2, 5, 3, L"", 0, 0},
        {1, 4, 0, L"", 2, 0},
        {1, 4, 10, L"", 3, 0},
        {1, 4, 90, L"", 4, 0},
        {1, 4, 20, L"", 0, 0},
        {0, 3, 1, L"", 1, 0},
        {2, 5, 1, L"Beta", 7, 0},
    };
    for (const Case& c : cases) {
        const auto v = ClassifyOSVersion(c.platform, c.major, c.minor, c.pack);
        EXPECT_EQ(v.first, c.code) << c.platform << " " << c.major << "." << c.minor;
        EXPECT_EQ(v.second, c.servicePack);
    }
    EXPECT_GE(GetOSVersion().first, OSVersionWin2000);
}

TEST(SystemUtils, ProxyEntries) {
    struct Case {
        const wchar_t* entry;
        bool ok;
        const wchar_t* protocol;
        const wchar_t* host;
        int port;
    };
    const Case cases[] = {
        {L"http=proxy1:8080", true, L"http", L"proxy1", 8080},
        {L"proxy3:3128", true, L"", L"proxy3", 3128},
        {L"ftp=proxy2:21", true, L"ftp", L"proxy2", 21},
        {L"plainhost", true, L"", L"plainhost", 99},
        {L"host:", true, L"", L"host", 99},
        {L"host:12ab", true, L"", L"host", 12},
        {L"host:99999999999", true, L"", L"host", 2147483647},
        {L"=:80", false, L"", L"", 80},
        {L"", false, L"", L"", 99},
    };
    for (const Case& c : cases) {
        std::wstring protocol, host;
        int port = 99;
        EXPECT_EQ(ParseProxyEntry(c.entry, protocol, host, port), c.ok) << c.entry;
        if (!c.ok) continue;
        EXPECT_EQ(protocol, c.protocol) << c.entry;
        EXPECT_EQ(host, c.host) << c.entry;
        EXPECT_EQ(port, c.port) << c.entry;
    }
}

TEST(SystemUtils, ProxyFromEnvironment) {
    ScopedEnv upper("HTTP_PROXY", nullptr);
    {
        ScopedEnv lower("http_proxy", nullptr);
        ProxySettings none;
        EXPECT_FALSE(GetProxySettings(none));
        EXPECT_FALSE(none.Enable);
    }
    ScopedEnv lower("http_proxy", "http://user:secret@proxy.local:3128/");
    ProxySettings proxy;
    ASSERT_TRUE(GetProxySettings(proxy));
    EXPECT_TRUE(proxy.Enable);
    EXPECT_EQ(proxy.Host, L"proxy.local");
    EXPECT_EQ(proxy.Port, 3128);
}

TEST(SystemUtils, FileCrc) {
    brio::test::TempDir dir("system_utils");
    WriteAll(dir.Path() / "abc", "abc");
    WriteAll(dir.Path() / "empty", "");
    EXPECT_EQ(static_cast<std::uint32_t>(CalcFileCRC(dir.File("abc"))), 0xCA6598D0u);
    EXPECT_EQ(CalcFileCRC(dir.File("abc")), static_cast<long>(static_cast<std::int32_t>(0xCA6598D0u)));
    EXPECT_EQ(CalcFileCRC(dir.File("empty")), 0);
    EXPECT_EQ(CalcFileCRC(dir.File("missing")), -1);
}

TEST(SystemUtils, WriteFileForms) {
    brio::test::TempDir dir("system_utils");
    const std::wstring unicode = dir.File("new/folders/u.txt");
    ASSERT_TRUE(WriteFile(unicode, L"A\u00e9\U0001F600", false, true));
    EXPECT_EQ(ReadAll(dir.Path() / "new/folders/u.txt"), std::string("\xFF\xFE"
                                                                     "A\0\xE9\0\x3D\xD8\x00\xDE",
                                                                     10));
    ASSERT_TRUE(WriteFile(unicode, L"B", true, true));  // appending adds no byte-order mark
    EXPECT_EQ(ReadAll(dir.Path() / "new/folders/u.txt").substr(10), std::string("B\0", 2));

    const std::wstring narrow = dir.File("n.txt");
    ASSERT_TRUE(WriteFile(narrow, L"line\n", false, false));
    ASSERT_TRUE(WriteFile(narrow, L"more", true, false));
    EXPECT_EQ(ReadAll(dir.Path() / "n.txt"), "line\nmore");

    const std::wstring bytes = dir.File("b\\sub\\b.bin");  // backslashes separate as well
    ASSERT_TRUE(WriteFile(bytes, "\x01\x00\x02", 3, false));
    EXPECT_EQ(ReadAll(dir.Path() / "b/sub/b.bin"), std::string("\x01\x00\x02", 3));
    EXPECT_FALSE(WriteFile(dir.File("b"), "x", 1, false));  // a folder is no file
}

TEST(SystemUtils, CompressRoundTripAndDelete) {
    brio::test::TempDir dir("system_utils");
    std::string source;
    for (int i = 0; i < 100000; ++i) source += static_cast<char>((i * 7919) % 251);
    WriteAll(dir.Path() / "source.bin", source);
    ASSERT_TRUE(Compress(dir.File("source.bin"), dir.File("packed.gz")));
    ASSERT_TRUE(Uncompress(dir.File("packed.gz"), dir.File("back.bin")));
    EXPECT_EQ(ReadAll(dir.Path() / "back.bin"), source);
    EXPECT_NE(ReadAll(dir.Path() / "packed.gz"), source);
    EXPECT_FALSE(Compress(dir.File("missing"), dir.File("x.gz")));
    EXPECT_FALSE(Uncompress(dir.File("missing.gz"), dir.File("x")));

    WriteAll(dir.Path() / "tree_a", "");
    fs::create_directories(dir.Path() / "tree/inner");
    WriteAll(dir.Path() / "tree/inner/f", "x");
    EXPECT_TRUE(CheckExistPath(dir.File("tree/inner/f")));
    EXPECT_TRUE(ShDeleteFile(dir.File("tree")));
    EXPECT_FALSE(CheckExistPath(dir.File("tree")));
    EXPECT_FALSE(ShDeleteFile(dir.File("tree")));
    EXPECT_FALSE(ShDeleteFile(L"/"));
    EXPECT_FALSE(ShDeleteFile(L""));
    EXPECT_FALSE(CheckExistPath(L""));
}

// The file is never destroyed while the call reports success: the output goes to a temporary file
// beside the target and replaces it at the end.
TEST(SystemUtils, CompressInPlaceKeepsTheFile) {
    brio::test::TempDir dir("system_utils");
    std::string source;
    for (int i = 0; i < 100000; ++i) source += static_cast<char>((i * 31) % 253);
    WriteAll(dir.Path() / "data.bin", source);
    const std::wstring file = dir.File("data.bin");
    ASSERT_TRUE(Compress(file, file));
    EXPECT_NE(ReadAll(dir.Path() / "data.bin"), source);
    ASSERT_TRUE(Uncompress(file, file));
    EXPECT_EQ(ReadAll(dir.Path() / "data.bin"), source);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // Not regular files: refused at once, and the target is left alone.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
    fs::create_directories(dir.Path() / "folder");
    for (const char* name : {"pipe", "folder"}) {
        EXPECT_FALSE(Compress(dir.File(name), file)) << name;
        EXPECT_FALSE(Uncompress(dir.File(name), file)) << name;
        EXPECT_EQ(CalcFileCRC(dir.File(name)), -1) << name;
    }
    EXPECT_EQ(ReadAll(dir.Path() / "data.bin"), source);
}

TEST(SystemUtils, WritesThatDoNotReachTheDiskFail) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    brio::test::TempDir dir("system_utils");
    WriteAll(dir.Path() / "source.bin", "some bytes");
    ASSERT_TRUE(Compress(dir.File("source.bin"), dir.File("packed.gz")));
    EXPECT_FALSE(Compress(dir.File("source.bin"), L"/dev/full"));
    EXPECT_FALSE(Uncompress(dir.File("packed.gz"), L"/dev/full"));
    EXPECT_FALSE(WriteFile(L"/dev/full", L"text", false, false));
    EXPECT_FALSE(WriteFile(L"/dev/full", L"text", true, true));
    EXPECT_FALSE(WriteFile(L"/dev/full", "\x01\x02", 2, false));
}

TEST(SystemUtils, ClipboardGoesThroughTheWindowSystem) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope(fake);
    std::wstring text = L"stale";
    EXPECT_FALSE(GetClipboardText(text));
    EXPECT_TRUE(text.empty());
    ASSERT_TRUE(SetClipboardText(L"caf\u00e9 \u4e2d"));
    EXPECT_EQ(fake.clipboard, "caf\xC3\xA9 \xE4\xB8\xAD");
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, L"caf\u00e9 \u4e2d");
}

TEST(SystemUtils, SharedDataFolder) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data");
        EXPECT_EQ(GetCommonAppDataFolder(), L"/tmp/xdg-data");
    }
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(GetCommonAppDataFolder(), L"/home/player/.local/share");
}

TEST(SystemUtils, RandomGenerator) {
    SRand(1);
    const int first = Rand();
    EXPECT_EQ(first, 41);  // the classic generator's first value for seed 1
    SRand(1);
    EXPECT_EQ(Rand(), first);
    std::set<int> seen;
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, RandMax);
        highest = std::max(highest, r);
        seen.insert(r);
    }
    EXPECT_GT(highest, 32000);
    EXPECT_GT(seen.size(), 30000u);
    const std::uint32_t t1 = GetTickCount();
    EXPECT_GE(GetTickCount() - t1, 0u);
}

}  // namespace
}  // namespace brio::misc
