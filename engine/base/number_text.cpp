#include "engine/base/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <limits>
#include <type_traits>

namespace brio::misc {

namespace {

template <typename T>
T SaturateTo(long long value) {
    if (value > static_cast<long long>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value < static_cast<long long>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

float SaturateFloat(double value) {
    const double limit = std::numeric_limits<float>::max();
    if (value > limit) return std::numeric_limits<float>::max();
    if (value < -limit) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

long long ToLongLong(const wchar_t* p, wchar_t** end, int base) {
    return std::wcstoll(p, end, base);
}
long long ToLongLong(const char* p, char** end, int base) {
    return std::strtoll(p, end, base);
}
double ToDouble(const wchar_t* p, wchar_t** end) {
    return std::wcstod(p, end);
}
double ToDouble(const char* p, char** end) {
    return std::strtod(p, end);
}
bool IsBlank(wchar_t c) {
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

// Whether the number at p (after blanks and a sign) is spelt as a word: nan, inf, infinity.
template <typename Char>
bool IsNamedFloat(const Char* p) {
    while (*p && IsBlank(static_cast<wchar_t>(static_cast<std::make_unsigned_t<Char>>(*p)))) ++p;
    if (*p == '+' || *p == '-') ++p;
    return *p == 'n' || *p == 'N' || *p == 'i' || *p == 'I';
}

// The whole text through the C library's reader, with nothing before or after.
template <typename T, typename Read>
bool ParseWhole(std::wstring_view text, Read read, T& out) {
    if (text.empty() || IsBlank(text.front())) return false;
    const std::wstring copy(text);  // terminated
    wchar_t* end = nullptr;
    errno = 0;
    T value{};
    if (!read(copy.c_str(), &end, value)) return false;
    if (end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

// The fields one after another, each read by read(p, &end, value), which is false when none starts at p.
template <typename Char, typename T, typename Read>
int ScanFields(const Char* text, T* out, int count, Read read) {
    if (!text) return 0;
    const Char* p = text;
    for (int i = 0; i < count; ++i) {
        Char* end = nullptr;
        if (!read(p, &end, out[i])) return i;
        p = end;
    }
    return count;
}

template <typename Char>
int ScanIntegersOf(const Char* text, int* out, int count) {
    return ScanFields(text, out, count, [](const Char* p, Char** end, int& value) {
        const long long read = ToLongLong(p, end, 0);
        if (*end == p) return false;
        value = SaturateTo<int>(read);
        return true;
    });
}

template <typename Char>
int ScanFloatsOf(const Char* text, float* out, int count) {
    return ScanFields(text, out, count, [](const Char* p, Char** end, float& value) {
        if (IsNamedFloat(p)) return false;
        const double read = ToDouble(p, end);
        if (*end == p || std::isnan(read)) return false;
        value = SaturateFloat(read);
        return true;
    });
}

}  // namespace

bool ParseWholeNumber(std::wstring_view text, int& out) {
    return ParseWhole<int>(
        text,
        [](const wchar_t* p, wchar_t** end, int& value) {
            value = SaturateTo<int>(std::wcstoll(p, end, 10));
            return *end != p;
        },
        out);
}

bool ParseWholeNumber(std::wstring_view text, unsigned int& out) {
    return ParseWhole<unsigned int>(
        text,
        [](const wchar_t* p, wchar_t** end, unsigned int& value) {
            value = SaturateTo<unsigned int>(std::wcstoll(p, end, 10));
            return *end != p;
        },
        out);
}

bool ParseWholeNumber(std::wstring_view text, float& out) {
    return ParseWhole<float>(
        text,
        [](const wchar_t* p, wchar_t** end, float& value) {
            if (IsNamedFloat(p)) return false;
            const double v = std::wcstod(p, end);
            if (*end == p || std::isnan(v)) return false;
            value = SaturateFloat(v);
            return true;
        },
        out);
}

int ScanIntegers(const wchar_t* text, int* out, int count) {
    return ScanIntegersOf(text, out, count);
}
int ScanIntegers(const char* text, int* out, int count) {
    return ScanIntegersOf(text, out, count);
}
int ScanFloats(const wchar_t* text, float* out, int count) {
    return ScanFloatsOf(text, out, count);
}
int ScanFloats(const char* text, float* out, int count) {
    return ScanFloatsOf(text, out, count);
}

float LeadingFloat(const std::wstring& text) {
    float value = 0.0f;
    return ScanFloats(text.c_str(), &value, 1) == 1 ? value : 0.0f;
}

}  // namespace brio::misc
