#include "engine/misc/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace brio::misc {
namespace {

TEST(Base64, EncodesAsRfc4648) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"abc", "YWJj"},
        {"ab", "YWI="},
        {std::string(1, '\0'), "AA=="},
        {std::string(3, '\0'), "AAAA"},
        {std::string("\0\xff\0", 3), "AP8A"},
        {"\xff\xff\xff", "////"},
        {"\xfb\xef\xbe", "++++"},
        {"\x14\xfb\x9c\x03\xd9\x7e", "FPucA9l+"},
    };
    CBase64 encoder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string out = "left over";
        EXPECT_EQ(&encoder.Encode(out, reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                  static_cast<int>(c.bytes.size())),
                  &out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(Base64, LongInputHasNoLineBreaksAndNoInputGivesNothing) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes.push_back(static_cast<char>(i));
    CBase64 encoder;
    std::string out;
    encoder.Encode(out, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    EXPECT_EQ(out.size(), 400u);
    EXPECT_EQ(out.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(out.substr(0, 8), "AAECAwQF");

    EXPECT_EQ(encoder.Encode(out, nullptr, 5), "");
    EXPECT_EQ(encoder.Encode(out, reinterpret_cast<const unsigned char*>("abc"), -1), "");
}

// The encoded buffer belongs to the caller and may be gone: the reader never touches it again.
TEST(Base64, ReadBitsAfterEncodeReadsNothing) {
    CBase64 encoder;
    std::string out;
    {
        const std::string bytes = "abcd";
        encoder.Encode(out, reinterpret_cast<const unsigned char*>(bytes.data()), 4);
    }
    for (const int start : {0, 2, -1, 1 << 30}) {
        int count = -1;
        int position = start;
        EXPECT_EQ(encoder.ReadBits(6, count, position), 0u);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(position, start);
    }
    int count = -1, position = 0;
    EXPECT_EQ(encoder.ReadBits(0, count, position), 0u);
    EXPECT_EQ(encoder.ReadBits(25, count, position), 0u);
    EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace brio::misc
