#include "engine/base/text_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace brio::misc {
namespace {

TEST(TextConversion, RoundTripsUtf8AndCodePages) {
    const std::wstring text = L"Pr\u00fcfung \u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    EXPECT_EQ(WideToUtf8(L"\u00e9"), "\xc3\xa9");

    const std::wstring cyrillic = L"\u041f\u0440\u0438\u0432\u0435\u0442";
    const std::string cp1251 = WideToMultiByte(cyrillic, 1251);
    EXPECT_EQ(cp1251, "\xcf\xf0\xe8\xe2\xe5\xf2");
    EXPECT_EQ(MultiByteToWide(cp1251, 1251), cyrillic);
    EXPECT_EQ(ConvertToUtf8(cp1251, 1251), WideToUtf8(cyrillic));
}

TEST(TextConversion, InvalidInputIsReplacedNotFatal) {
    EXPECT_EQ(Utf8ToWide("a\xff"
                         "b"),
              std::wstring(L"a\uFFFDb"));
    EXPECT_EQ(Utf8ToWide("trunc\xc3"), std::wstring(L"trunc\uFFFD"));
    EXPECT_EQ(WideToMultiByte(L"a\u4e2db", 1251), "a?b");
    EXPECT_EQ(WideToUtf8(std::wstring(L"a") + wchar_t(0xD800) + L"b"),
              "a\xef\xbf\xbd"
              "b");
    EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(TextConversion, EmbeddedZeroEndsTheText) {
    using namespace std::string_literals;
    EXPECT_EQ(WideToUtf8(L"ab\0cd"s), "ab");
    EXPECT_EQ(Utf8ToWide("ab\0cd"s), L"ab");
    EXPECT_EQ(WideToMultiByte(L"\0x"s, 1251), "");
    EXPECT_EQ(MultiByteToWide("\xcf\0\xf0"s, 1251), L"\u041f");
    EXPECT_EQ(ConvertToUtf8("a\0b"s, 1251), "a");
}

TEST(TextConversion, AnsiCodePageIsAProcessSetting) {
    EXPECT_EQ(GetAnsiCodePage(), "UTF-8");
    EXPECT_EQ(ToNarrowString(L"\u00e9"), "\xc3\xa9");
    ASSERT_TRUE(SetAnsiCodePage("CP1251"));
    EXPECT_EQ(ToNarrowString(L"\u0416"), "\xc6");
    EXPECT_EQ(ToWideString("\xc6"), L"\u0416");
    EXPECT_FALSE(SetAnsiCodePage("NO-SUCH-CHARSET"));
    ASSERT_TRUE(SetAnsiCodePage("UTF-8"));
}

TEST(TextConversion, RotatingBuffersStayValidForSevenCalls) {
    const char* first = WideToAnsi(L"first");
    for (int i = 0; i < 7; ++i) WideToAnsi(L"other");
    EXPECT_STREQ(first, "first");
    WideToAnsi(L"ninth");
    EXPECT_STREQ(first, "ninth");

    const wchar_t* wfirst = AnsiToWide("one");
    for (int i = 0; i < 7; ++i) AnsiToWide("two");
    EXPECT_STREQ(wfirst, L"one");
    AnsiToWide("three");
    EXPECT_STREQ(wfirst, L"three");
}

TEST(TextConversion, RotatingBufferCutsLongTextInsteadOfOverflowing) {
    const std::wstring big(RotatingBufferSize * 2, L'x');
    const char* cut = WideToAnsi(big.c_str());
    EXPECT_EQ(std::string(cut).size(), RotatingBufferSize - 1);
}

TEST(TextConversion, Utf16EdgeHandlesSurrogates) {
    const std::wstring text = L"A\U0001F600";
    const std::u16string units = ToUtf16(text);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[1], 0xD83D);
    EXPECT_EQ(units[2], 0xDE00);
    EXPECT_EQ(FromUtf16(units), text);
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    EXPECT_EQ(FromUtf16(lone, 3), std::wstring(L"a\uFFFDb"));
}

}  // namespace
}  // namespace brio::misc
