#include "engine/misc/xml_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "support/log_service.h"
#include "support/temp_dir.h"

namespace brio::misc {
namespace {

// The service starts before any test of the program logs: the logging client connects only once.
class LogServiceFirst : public ::testing::Environment {
public:
    void SetUp() override { test::LogService::Instance(); }
};
::testing::Environment* const g_LogServiceFirst = ::testing::AddGlobalTestEnvironment(new LogServiceFirst);

std::string Text(const CXmlWriter& writer) {
    char* buffer = nullptr;
    std::size_t size = 0;
    EXPECT_TRUE(writer.GetBuffer(buffer, size));
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(XmlWriter, WritesNestedElementsByteExact) {
    CXmlWriter writer(true);
    {
        CXmlElement level(writer, "level");
        level.Attr("name", "A&B <\"q\"> 'x'");
        level.Attr("count", -3);
        {
            CXmlElement brick(level, "brick");
            brick.Attr("text", std::wstring(L"caf\u00e9 \u20ac"));
            brick.Flush();
            brick.Flush();  // closes once
        }
        CXmlElement empty(level, "empty");
    }
    EXPECT_EQ(Text(writer), std::string(Declaration) +
                                "<level name=\"A&amp;B &lt;&quot;q&quot;&gt; &apos;x&apos;\" count=\"-3\" >\n"
                                "<brick text=\"caf\xC3\xA9 \xE2\x82\xAC\" />\n"
                                "<empty />\n"
                                "</level>\n");
}

TEST(XmlWriter, EmptyElementAndNoDeclaration) {
    CXmlWriter with(true);
    { CXmlElement r(with, "r"); }
    EXPECT_EQ(Text(with), std::string(Declaration) + "<r />\n");
    CXmlWriter without(false);
    EXPECT_EQ(Text(without), "");
    without.Write(L"a<b\t");
    without.Write("raw<", -1);
    without.Write("xyz", 2);
    EXPECT_EQ(Text(without), "a&lt;b&#x09;raw<xy");
}

TEST(XmlWriter, Escaping) {
    EXPECT_EQ(XmlEscape(std::string("\t&\xE9")), "&#x09;&amp;\xE9");
    EXPECT_EQ(XmlEscape(std::string("<>\"'\x01\x1F ok")), "&lt;&gt;&quot;&apos;&#x01;&#x1F; ok");
    EXPECT_EQ(XmlEscape(std::string("a\0b", 3)), "a&#x00;b");
    EXPECT_EQ(XmlEscapeWide(L"\u00e9&"), "\xC3\xA9&amp;");
    EXPECT_EQ(ToXmlUtf8("plain & simple"), "plain &amp; simple");
}

TEST(XmlWriter, BlocksFillExactly) {
    CXmlWriter writer(false);
    const std::string block(CXmlWriter::BlockSize, 'a');
    writer.Write(block.data(), static_cast<int>(block.size()));
    EXPECT_EQ(writer.GetSize(), CXmlWriter::BlockSize);
    writer.Write("b", 1);
    const std::string text = Text(writer);
    ASSERT_EQ(text.size(), CXmlWriter::BlockSize + 1);
    EXPECT_EQ(text.compare(0, block.size(), block), 0);
    EXPECT_EQ(text.back(), 'b');

    // A write spanning several blocks keeps its order.
    CXmlWriter big(false);
    std::string pattern;
    for (std::size_t i = 0; i < 3 * CXmlWriter::BlockSize + 17; ++i)
        pattern.push_back(static_cast<char>('a' + i % 26));
    big.Write("<", 1);
    big.Write(pattern.data(), static_cast<int>(pattern.size()));
    EXPECT_EQ(Text(big), "<" + pattern);
}

TEST(XmlWriter, SavesWithCrLfAndReadsBack) {
    test::TempDir dir("xml_writer");
    CXmlWriter writer(true);
    {
        CXmlElement root(writer, "options");
        CXmlElement child(root, "sound");
        child.Attr("volume", "0.500");
        child.Attr("name", std::wstring(L"\u00e9\"&"));
    }
    const std::filesystem::path file = dir.Path() / "options.xml";
    ASSERT_TRUE(writer.SaveToFile(file.wstring()));
    const std::string saved = ReadFile(file);
    EXPECT_EQ(saved,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<options >\r\n"
              "<sound volume=\"0.500\" name=\"\xC3\xA9&quot;&amp;\" />\r\n</options>\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "options.xml.tmp"));

    core::CSettings settings;
    ASSERT_TRUE(settings.LoadXml(file.wstring()));
    const core::CSettingsGroup& sound = settings.GetChild(L"options").GetChild(L"sound");
    EXPECT_EQ(sound.GetValue(L"volume"), L"0.500");
    EXPECT_EQ(sound.GetValue(L"name"), L"\u00e9\"&");
}

TEST(XmlWriter, SavingTheSameBytesLeavesTheFileUntouched) {
    test::TempDir dir("xml_writer");
    const std::filesystem::path file = dir.Path() / "settings.xml";
    auto save = [&file](const char* value) {
        CXmlWriter writer(true);
        {
            CXmlElement root(writer, "settings");
            root.Attr("value", value);
        }
        return writer.SaveToFile(file.wstring());
    };
    ASSERT_TRUE(save("1"));
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old);
    EXPECT_TRUE(save("1"));
    EXPECT_EQ(std::filesystem::last_write_time(file), old);
    // One changed byte, or a file cut short, is written again.
    for (const char* value : {"2", ""}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(save(value));
        EXPECT_NE(std::filesystem::last_write_time(file), old);
        EXPECT_NE(ReadFile(file).find(std::string("value=\"") + value + "\""), std::string::npos);
        std::filesystem::last_write_time(file, old);
    }
    const std::string whole = ReadFile(file);
    std::filesystem::resize_file(file, 10);
    EXPECT_TRUE(save(""));
    EXPECT_EQ(ReadFile(file), whole);
}

TEST(XmlWriter, FailedSaveKeepsTheOldFile) {
    test::LogService& log = test::LogService::Instance();
    test::TempDir dir("xml_writer");
    // The target is a folder that holds data: the final rename fails and must destroy nothing.
    const std::filesystem::path file = dir.Path() / "save.xml";
    std::filesystem::create_directory(file);
    std::ofstream(file / "inside", std::ios::binary) << "old";
    CXmlWriter writer(true);
    EXPECT_FALSE(writer.SaveToFile(file.wstring()));
    EXPECT_EQ(ReadFile(file / "inside"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "temporary file left";
    const std::wstring missing = (dir.Path() / "missing" / "x.xml").wstring();
    EXPECT_FALSE(writer.SaveToFile(missing));
    EXPECT_TRUE(log.HasRecord(L"misc", core::Warning, L"Cannot open file to save (\"" + missing + L"\")"));
    // Backslashes in the name are folder separators.
    std::wstring backslashed = (dir.Path() / "b.xml").wstring();
    for (wchar_t& c : backslashed)
        if (c == L'/') c = L'\\';
    EXPECT_TRUE(writer.SaveToFile(backslashed));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "b.xml"));
}

}  // namespace
}  // namespace brio::misc
