#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>

namespace {

using brio::platform::CIniFile;

TEST(IniFileTest, LookupsFollowTheProfileRules) {
    CIniFile ini;
    ini.Parse(
        L"top=outside any section\n"
        L"[General]\r\n"
        L"  Project =  arcade game  \r\n"
        L"quoted=\"  kept  \"\n"
        L"single='x'\n"
        L"half=\"open\n"
        L"empty=\n"
        L"novalue\n"
        L";project=commented\n"
        L"project=second\n"
        L"[ other ]\n"
        L"key=other value\n"
        L"[general]\n"
        L"late=ignored\n");
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"general", L"project", L"arcade game"},  // case-insensitive, blanks dropped, first key wins
        {L"GENERAL", L"PROJECT", L"arcade game"},
        {L"general", L"quoted", L"  kept  "},
        {L"general", L"single", L"x"},
        {L"general", L"half", L"\"open"},
        {L"general", L"empty", L""},
        {L"general", L"novalue", L""},
        {L"general", L"late", L"default"},  // only the first section of a name is read
        {L"general", L"top", L"default"},
        {L"other", L"key", L"other value"},
        {L"missing", L"key", L"default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key, c.key + std::wcslen(c.key)));
        EXPECT_EQ(ini.GetString(c.section, c.key, L"default", 256), c.expected);
    }
}

TEST(IniFileTest, ValuesAreCutToTheBuffer) {
    CIniFile ini;
    ini.Parse(L"[general]\nproject=" + std::wstring(300, L'p') + L"\n");
    EXPECT_EQ(ini.GetString(L"general", L"project", L"", 256), std::wstring(255, L'p'));
    EXPECT_EQ(ini.GetString(L"general", L"project", L"", 4), L"ppp");
    EXPECT_EQ(ini.GetString(L"general", L"project", L"", 0), L"");
}

TEST(IniFileTest, ReadsFilesInEachEncoding) {
    char pattern[] = "/tmp/brio_ini_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/log.ini";
    const std::wstring name(file.begin(), file.end());
    static const char utf16[] =
        "\xFF\xFE[\0g\0e\0n\0e\0r\0a\0l\0]\0\n\0p\0r\0o\0j\0e\0c\0t\0=\0C\0a\0f\0\xE9\0";
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"utf-8", "[general]\nproject=Caf\xC3\xA9\n"},
        {"utf-8 with mark", "\xEF\xBB\xBF[general]\nproject=Caf\xC3\xA9\n"},
        {"utf-16 with mark", std::string(utf16, sizeof(utf16) - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(brio::platform::GetPrivateProfileString(L"general", L"project", L"", 256, name),
                  L"Caf\u00E9");
    }
    std::remove(file.c_str());
    EXPECT_EQ(brio::platform::GetPrivateProfileString(L"general", L"project", L"none", 256, name), L"none");
    rmdir(pattern);
}

}  // namespace
