#include "engine/core/xml_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "platform/file_map.h"

namespace brio::core {

namespace {

// Byte classes of the start-tag scanner, one table lookup per byte.
constexpr unsigned char NameClass = 1;     // ASCII letters, digits and '_'
constexpr unsigned char TagStopClass = 2;  // '/' and '>'

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses() {
        for (int c = '0'; c <= '9'; ++c) of[c] = NameClass;
        for (int c = 'a'; c <= 'z'; ++c) of[c] = NameClass;
        for (int c = 'A'; c <= 'Z'; ++c) of[c] = NameClass;
        of[static_cast<unsigned char>('_')] = NameClass;
        of[static_cast<unsigned char>('/')] = TagStopClass;
        of[static_cast<unsigned char>('>')] = TagStopClass;
    }
};
constexpr ByteClasses Classes;

bool IsNameChar(char c) {
    return Classes.of[static_cast<unsigned char>(c)] & NameClass;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The runs between markup are short (a value, the blanks between two tags): they are scanned 16
// bytes a step inline, without a library call, and never past the end.
#if defined(__SSE2__)
__m128i Load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One bit per byte of the 16 at p: equal to c.
unsigned int Matches(const char* p, char c) {
    return static_cast<unsigned int>(_mm_movemask_epi8(_mm_cmpeq_epi8(Load16(p), _mm_set1_epi8(c))));
}

// Bytes in [low, high]: shifted to the bottom of the signed range, one signed comparison.
__m128i InRange(__m128i bytes, char low, char high) {
    const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - low)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + (high - low + 1))));
}

// One bit per byte of the 16 at p: a name character.
unsigned int NameMatches(const char* p) {
    const __m128i bytes = Load16(p);
    const __m128i letters = InRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 'z');
    const __m128i name = _mm_or_si128(_mm_or_si128(letters, InRange(bytes, '0', '9')),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_')));
    return static_cast<unsigned int>(_mm_movemask_epi8(name));
}

unsigned int BitCount(unsigned int bits) {
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    return (((bits + (bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
}
#endif

// The first c in [p, end), or null.
const char* FindByte(const char* p, const char* end, char c) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned int hits = Matches(p, c)) return p + __builtin_ctz(hits);
#endif
    for (; p < end; ++p)
        if (*p == c) return p;
    return nullptr;
}

// The first quote in [p, end), or null; reference tells whether an '&' comes before it.
const char* FindValueEnd(const char* p, const char* end, char quote, bool& reference) {
    reference = false;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const unsigned int ampersands = Matches(p, '&');
        if (const unsigned int hits = Matches(p, quote)) {
            reference = reference || (ampersands & ((hits & -hits) - 1)) != 0;
            return p + __builtin_ctz(hits);
        }
        reference = reference || ampersands != 0;
    }
#endif
    for (; p < end; ++p) {
        if (*p == quote) return p;
        reference = reference || *p == '&';
    }
    return nullptr;
}

// The end of the name that starts at p.
const char* SkipName(const char* p, const char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16)
        if (const unsigned int others = ~NameMatches(p) & 0xFFFFu) return p + __builtin_ctz(others);
#endif
    while (p < end && IsNameChar(*p)) ++p;
    return p;
}

const char* FindQuote(const char* p, const char* end) {
    while (p < end && *p != '"' && *p != '\'') ++p;
    return p;
}

bool StartsWith(const char* p, const char* end, std::string_view what) {
    return static_cast<std::size_t>(end - p) >= what.size() && std::memcmp(p, what.data(), what.size()) == 0;
}

constexpr char32_t Replacement = 0xFFFD;

// Appends one character: as UTF-8 in a UTF-8 document, else in the ANSI code page.
void AppendCharacter(char32_t c, bool utf8, std::string& work) {
    if (utf8) {
        if (c < 0x80) {
            work.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            work.push_back(static_cast<char>(0xC0 | (c >> 6)));
            work.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            work.push_back(static_cast<char>(0xE0 | (c >> 12)));
            work.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            work.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            work.push_back(static_cast<char>(0xF0 | (c >> 18)));
            work.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            work.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            work.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return;
    }
    work += misc::WideToMultiByte(std::wstring(1, static_cast<wchar_t>(c)), misc::CodePageAnsi);
}

// A numeric reference other than the two-digit form: "&#xH...;" or "&#D...;". Returns the length of
// the reference (0 when there is none) and the character, U+FFFD for 0, a surrogate or beyond U+10FFFF.
std::size_t LongReference(const char* p, const char* end, char32_t& c) {
    if (end - p < 4 || p[1] != '#') return 0;
    const bool hex = p[2] == 'x' || p[2] == 'X';
    const char* q = p + (hex ? 3 : 2);
    const char* digits = q;
    std::uint64_t value = 0;
    for (; q < end; ++q) {
        const int d = hex ? HexDigit(*q) : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
        if (d < 0) break;
        value = std::min<std::uint64_t>(value * (hex ? 16 : 10) + static_cast<unsigned>(d), 0x110000);
    }
    if (q == digits || q == end || *q != ';') return 0;
    const bool valid = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
    c = valid ? static_cast<char32_t>(value) : Replacement;
    return static_cast<std::size_t>(q + 1 - p);
}

// Replaces the references of the value into work.
void DecodeValue(const char* p, const char* end, bool utf8, std::string& work) {
    struct Named {
        std::string_view text;
        char byte;
    };
    static constexpr Named named[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    work.clear();
    if (work.capacity() < static_cast<std::size_t>(end - p))
        work.reserve(std::max<std::size_t>(end - p, 128));
    while (p < end) {
        const char* reference = FindByte(p, end, '&');
        if (!reference) {
            work.append(p, static_cast<std::size_t>(end - p));
            break;
        }
        work.append(p, static_cast<std::size_t>(reference - p));
        p = reference;
        bool done = false;
        for (const Named& n : named) {
            if (StartsWith(p, end, n.text)) {
                work.push_back(n.byte);
                p += n.text.size();
                done = true;
                break;
            }
        }
        if (done) continue;
        char32_t c = 0;
        if (end - p >= 6 && p[1] == '#' && p[2] == 'x' && HexDigit(p[3]) >= 0 && HexDigit(p[4]) >= 0 &&
            p[5] == ';') {
            // The writer's form: the two digits give the byte itself.
            const int byte = HexDigit(p[3]) * 16 + HexDigit(p[4]);
            if (byte == 0)
                AppendCharacter(Replacement, utf8, work);
            else
                work.push_back(static_cast<char>(byte));
            p += 6;
        } else if (const std::size_t length = LongReference(p, end, c)) {
            AppendCharacter(c, utf8, work);
            p += length;
        } else {
            work.push_back(*p++);  // a lone ampersand stays as it is
        }
    }
}

struct Warnings {
    bool truncated = false;
    bool tooDeep = false;
    bool underflow = false;
};

void Warn(bool& once, const char* text) {
    if (once) return;
    once = true;
    GetLog().LogString(Warning, text);
}

}  // namespace

std::size_t CountXmlAttributes(const char* p, const char* end) {
    std::size_t count = 0;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const unsigned int signs = Matches(p, '=');
        if (const unsigned int closes = Matches(p, '>'))
            return count + BitCount(signs & ((closes & -closes) - 1));
        count += BitCount(signs);
    }
#endif
    for (; p < end && *p != '>'; ++p) count += *p == '=';
    return count;
}

int ParseXmlText(const char* text, std::size_t length, void* context, XmlElementCallback onElement,
                 XmlAttributeCallback onAttribute, bool* whole) {
    bool ignored = false;
    bool& complete = whole ? *whole : ignored;
    complete = false;
    if (!text || length == 0) return 0;
    const char* end = text + length;
    const char* close = FindByte(text, end, '>');
    if (!close) return 0;
    const std::string_view declaration(text, static_cast<std::size_t>(close - text + 1));
    if (declaration.find("xml") == std::string_view::npos) return 0;
    const bool utf8 = declaration.find("utf-8") != std::string_view::npos ||
                      declaration.find("UTF-8") != std::string_view::npos;
    const char* p = close + 1;
    if (p == end) {
        complete = true;
        return 1;
    }

    std::vector<XmlStackEntry> stack(XmlMaxDepth);
    std::string work;
    Warnings warnings;
    int depth = 0;
    const char* truncatedText = "ParseXmlText: the text ends inside a tag, comment or attribute value";

    while (p < end) {
        if (*p != '<') {
            const char* next = FindByte(p, end, '<');
            if (!next) break;
            p = next;
        }
        // p is at '<'.
        if (p + 1 < end && p[1] == '/') {
            if (--depth < 0) {
                depth = 0;
                Warn(warnings.underflow, "ParseXmlText: more end tags than start tags");
            }
            const char* gt = FindByte(p + 2, end, '>');
            if (!gt) {
                Warn(warnings.truncated, truncatedText);
                break;
            }
            p = gt + 1;
            continue;
        }
        if (StartsWith(p, end, "<!--")) {
            const std::string_view rest(p + 4, static_cast<std::size_t>(end - p - 4));
            const std::size_t stop = rest.find("-->");
            if (stop == std::string_view::npos) {
                Warn(warnings.truncated, truncatedText);
                break;
            }
            p += 4 + stop + 3;
            continue;
        }
        // A start tag.
        ++p;
        while (p < end && !IsNameChar(*p)) ++p;
        if (p == end) {
            Warn(warnings.truncated, truncatedText);
            break;
        }
        const char* name = p;
        p = SkipName(p, end);
        const bool tracked = depth < XmlMaxDepth;
        if (tracked) {
            XmlStackEntry& entry = stack[depth];
            entry.name = name;
            entry.nameLength = static_cast<std::size_t>(p - name);
            entry.group = nullptr;
            entry.indexName.clear();
            onElement(context, stack.data(), depth);
        } else {
            Warn(warnings.tooDeep, "ParseXmlText: elements nested deeper than 64 are skipped");
        }
        for (;;) {
            while (p < end && !(Classes.of[static_cast<unsigned char>(*p)] & (NameClass | TagStopClass))) ++p;
            if (p == end) {
                Warn(warnings.truncated, truncatedText);
                return 1;
            }
            if (*p == '>') {
                ++depth;
                ++p;
                break;
            }
            if (*p == '/') {
                if (p + 1 < end && p[1] == '>') {
                    p += 2;
                    break;
                }
                GetLog().LogString(Warning, "ParseXmlText: '/' inside a start tag ends the document");
                return 1;
            }
            const char* attributeName = p;
            p = SkipName(p, end);
            const std::size_t attributeNameLength = static_cast<std::size_t>(p - attributeName);
            p = FindQuote(p, end);
            if (p == end) {
                Warn(warnings.truncated, truncatedText);
                return 1;
            }
            // The value ends only at the quote that opened it: "Ann's" and '"' keep the other one.
            const char quote = *p++;
            const char* value = p;
            // No byte of a UTF-8 sequence after its first is a quote, so in a UTF-8 document too
            // the first quote byte ends the value; one after a cut or invalid sequence as well.
            bool reference = false;
            p = FindValueEnd(p, end, quote, reference);
            if (!p) {
                Warn(warnings.truncated, truncatedText);
                return 1;
            }
            const char* valueEnd = p++;
            if (!tracked) continue;
            std::size_t valueLength = static_cast<std::size_t>(valueEnd - value);
            if (reference) {
                DecodeValue(value, valueEnd, utf8, work);
                value = work.data();
                valueLength = work.size();
            }
            onAttribute(context, stack.data(), depth, attributeName, attributeNameLength, value, valueLength,
                        utf8);
        }
    }
    if (warnings.truncated) return 1;
    if (depth > 0) {
        GetLog().LogString(Warning, "ParseXmlText: the text ends inside an element");
        return 1;
    }
    complete = true;
    return 1;
}

namespace {

std::wstring Replace(std::wstring text, wchar_t from, wchar_t to) {
    for (wchar_t& c : text)
        if (c == from) c = to;
    return text;
}

}  // namespace

void FindFiles(std::vector<std::wstring>& list, const std::wstring& mask) {
    if (mask.size() >= XmlMaxMaskLength) {
        GetLog().LogFormat(Warning, "FindFiles: mask too long (%s)", misc::ToNarrowString(mask).c_str());
        return;
    }
    const std::wstring path = Replace(mask, L'/', L'\\');
    const std::size_t slash = path.rfind(L'\\');
    const std::wstring prefix = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    const std::wstring pattern = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::wstring directory = prefix;
    if (directory.size() > 1) directory.pop_back();
    for (const std::wstring& name : platform::ListFiles(directory, pattern)) list.push_back(prefix + name);
}

std::wstring ResolvePath(const std::wstring& path) {
    const std::wstring native = Replace(path, L'\\', L'/');
    if (!native.empty() && native[0] == L'/') return path;
    std::string buffer(4096, '\0');
    if (!getcwd(&buffer[0], buffer.size())) return path;
    std::wstring directory = misc::Utf8ToWide(buffer.c_str());
    if (directory.empty()) return path;
    if (directory.back() != L'/') directory.push_back(L'/');
    return directory + path;
}

}  // namespace brio::core
