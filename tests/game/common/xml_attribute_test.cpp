#include <gtest/gtest.h>

#include <functional>

#include "game/common/xml_attribute_writer.h"
#include "game/common/xml_value_reader.h"

namespace tarn {
namespace {

TEST(XmlAttributeWriterTest, ValueForms) {
    struct Case {
        std::function<void(std::string&)> write;
        const char* written;
    };
    const Case cases[] = {
        {[](std::string& f) { WriteXmlInt(f, "n", -7); }, " n=\"-7\" "},
        {[](std::string& f) { WriteXmlInt(f, "crc", 4294967295u); }, " crc=\"-1\" "},
        {[](std::string& f) { WriteXmlInt(f, "crc", 2147483648u); }, " crc=\"-2147483648\" "},
        {[](std::string& f) { WriteXmlFloat(f, "x", 3.0f); }, " x=\"3\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", 0.5f); }, " f=\"0.500\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", -0.25f); }, " f=\"-0.250\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", 2.0004f); }, " f=\"2.000\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", 3.0e10f); }, " f=\"30000001024\" "},
        {[](std::string& f) { WriteXmlString(f, "s", L"a<b & \"c\""); }, " s=\"a&lt;b &amp; &quot;c&quot;\" "},
        {[](std::string& f) { WriteXmlString(f, "s", L""); }, " s=\"\" "},
        {[](std::string& f) { WriteXmlBool(f, "b", true); }, " b=\"true\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", 2.0f); }, " f=\"2\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", 2.5f); }, " f=\"2.500\" "},
        {[](std::string& f) { WriteXmlFloat(f, "f", 3.0004f); }, " f=\"3.000\" "},
        {[](std::string& f) { WriteXmlBool(f, "b", false); }, " b=\"false\" "},
        {[](std::string& f) { WriteXmlString(f, "s", L"a&<>\"'\t\r\nz"); },
         " s=\"a&amp;&lt;&gt;&quot;&apos;&#x09;&#x0D;&#x0A;z\" "},
        {[](std::string& f) { WriteXmlString(f, "s", L"\u00e9"); }, " s=\"\xC3\xA9\" "},
        {[](std::string& f) { WriteXmlCString(f, "s", nullptr); }, " s=\"\" "},
    };
    for (const Case& c : cases) {
        std::string file;
        c.write(file);
        EXPECT_EQ(file, c.written);
    }
}

TEST(XmlAttributeWriterTest, FloatToWStringHasThreeDecimals) {
    EXPECT_EQ(FloatToWString(7), L"7.000");
    EXPECT_EQ(FloatToWString(-0.0004), L"-0.000");
    EXPECT_EQ(FloatToWString(0.5), L"0.500");
    EXPECT_EQ(FloatToWString(-12), L"-12.000");
}

TEST(XmlValueReaderTest, NumbersFromText) {
    struct Case {
        const wchar_t* text;
        int asInt;
        std::uint32_t asUInt;
        float asFloat;
    };
    const Case cases[] = {
        {L"", 0, 0, 0.0f},
        {L"42", 42, 42, 42.0f},
        {L"-1", -1, 4294967295u, -1.0f},
        {L"4294967295", 0, 4294967295u, 4294967295.0f},
        {L"2.5", 0, 0, 2.5f},
        {L"12abc", 0, 0, 0.0f},
        {L"x", 0, 0, 0.0f},
        {L" 7 ", 7, 7, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << std::wstring(c.text).size() << '"');
        EXPECT_EQ(ParseXmlInt(c.text, L"a"), c.asInt);
        EXPECT_EQ(ParseXmlUInt(c.text, L"a"), c.asUInt);
        EXPECT_EQ(ParseXmlFloat(c.text, L"a"), c.asFloat);
    }
}

}  // namespace
}  // namespace tarn
