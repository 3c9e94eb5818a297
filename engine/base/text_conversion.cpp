#include "engine/base/text_conversion.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace brio::misc {

namespace {

std::mutex g_AnsiMutex;
std::string g_AnsiCodePage = "UTF-8";

std::string CharsetOf(unsigned int codePage) {
    if (codePage == CodePageUtf8) return "UTF-8";
    if (codePage == CodePageAnsi) return GetAnsiCodePage();
    return "CP" + std::to_string(codePage);
}

// Runs iconv over the whole input; whenever a sequence is invalid or cannot be represented, one input
// unit of `unit` bytes is dropped and `replacement` is appended to the output.
std::string Convert(const char* from, const char* to, const char* data, std::size_t size, std::size_t unit,
                    const std::string& replacement) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string();
    std::string out;
    out.resize(size * 4 + 16);
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    std::size_t produced = 0;
    while (inLeft > 0) {
        char* dst = &out[produced];
        std::size_t outLeft = out.size() - produced;
        std::size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        produced = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
        } else if (errno == EILSEQ || errno == EINVAL) {
            std::size_t skip = unit > inLeft ? inLeft : unit;
            in += skip;
            inLeft -= skip;
            if (out.size() - produced < replacement.size()) out.resize(out.size() * 2 + replacement.size());
            std::memcpy(&out[produced], replacement.data(), replacement.size());
            produced += replacement.size();
        } else {
            break;
        }
    }
    iconv_close(cd);
    out.resize(produced);
    return out;
}

std::wstring BytesToWide(const std::string& bytes) {
    std::wstring w(bytes.size() / sizeof(wchar_t), L'\0');
    if (!w.empty()) std::memcpy(&w[0], bytes.data(), w.size() * sizeof(wchar_t));
    return w;
}

// Text is converted as a zero-terminated string: an embedded zero ends it.
template <typename String>
std::size_t TextLength(const String& text) {
    const std::size_t end = text.find(typename String::value_type(0));
    return end == String::npos ? text.size() : end;
}

}  // namespace

bool SetAnsiCodePage(const std::string& charset) {
    iconv_t cd = iconv_open("WCHAR_T", charset.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_close(cd);
    std::lock_guard<std::mutex> lock(g_AnsiMutex);
    g_AnsiCodePage = charset;
    return true;
}

std::string GetAnsiCodePage() {
    std::lock_guard<std::mutex> lock(g_AnsiMutex);
    return g_AnsiCodePage;
}

std::string WideToMultiByte(const std::wstring& text, unsigned int codePage) {
    const std::string charset = CharsetOf(codePage);
    // Unicode targets get U+FFFD for what they cannot hold (lone surrogates), code pages '?'.
    const wchar_t replacement = charset == "UTF-8" ? L'\uFFFD' : L'?';
    std::string repl = Convert("WCHAR_T", charset.c_str(), reinterpret_cast<const char*>(&replacement),
                               sizeof(replacement), sizeof(replacement), std::string());
    return Convert("WCHAR_T", charset.c_str(), reinterpret_cast<const char*>(text.data()),
                   TextLength(text) * sizeof(wchar_t), sizeof(wchar_t),
                   repl.empty() ? std::string("?") : repl);
}

std::wstring MultiByteToWide(const std::string& text, unsigned int codePage) {
    const std::string charset = CharsetOf(codePage);
    static const wchar_t fffd = 0xFFFD;
    return BytesToWide(Convert(charset.c_str(), "WCHAR_T", text.data(), TextLength(text), 1,
                               std::string(reinterpret_cast<const char*>(&fffd), sizeof(fffd))));
}

std::string WideToUtf8(const std::wstring& text) {
    return WideToMultiByte(text, CodePageUtf8);
}
std::wstring Utf8ToWide(const std::string& text) {
    return MultiByteToWide(text, CodePageUtf8);
}

std::string ConvertToUtf8(const std::string& text, unsigned int codePage) {
    return WideToUtf8(MultiByteToWide(text, codePage));
}

std::string ToNarrowString(const std::wstring& text) {
    return WideToMultiByte(text, CodePageAnsi);
}
std::wstring ToWideString(const std::string& text) {
    return MultiByteToWide(text, CodePageAnsi);
}

const wchar_t* AnsiToWide(const char* text) {
    static std::array<std::array<wchar_t, RotatingBufferSize>, RotatingBufferCount> buffers;
    static std::atomic<unsigned> counter{0};
    auto& buffer = buffers[counter++ % RotatingBufferCount];
    std::wstring w = ToWideString(text ? text : "");
    std::size_t n = w.size() < RotatingBufferSize - 1 ? w.size() : RotatingBufferSize - 1;
    std::memcpy(buffer.data(), w.data(), n * sizeof(wchar_t));
    buffer[n] = L'\0';
    return buffer.data();
}

const char* WideToAnsi(const wchar_t* text) {
    static std::array<std::array<char, RotatingBufferSize>, RotatingBufferCount> buffers;
    static std::atomic<unsigned> counter{0};
    auto& buffer = buffers[counter++ % RotatingBufferCount];
    std::string s = ToNarrowString(text ? text : L"");
    std::size_t n = s.size() < RotatingBufferSize - 1 ? s.size() : RotatingBufferSize - 1;
    std::memcpy(buffer.data(), s.data(), n);
    buffer[n] = '\0';
    return buffer.data();
}

std::u16string ToUtf16(const std::wstring& text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<std::uint32_t>(wc);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF) {
            out.push_back(u'\xFFFD');
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::wstring FromUtf16(const char16_t* units, std::size_t count) {
    std::wstring out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

std::wstring FromUtf16(const std::u16string& units) {
    return FromUtf16(units.data(), units.size());
}

}  // namespace brio::misc
