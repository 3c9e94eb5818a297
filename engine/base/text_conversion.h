// Conversions between wide text (std::wstring, Unicode code points) and 8-bit text in a code page.
// Code page 65001 is UTF-8; code page 0 is the process-wide "ANSI" code page (UTF-8 unless changed
// with SetAnsiCodePage); any other number n is the iconv character set "CPn".
// Wide text crosses to UTF-16 only at file and protocol edges (ToUtf16 / FromUtf16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace brio::misc {

constexpr unsigned int CodePageAnsi = 0;
constexpr unsigned int CodePageUtf8 = 65001;
/// Capacity of each rotating buffer of AnsiToWide / WideToAnsi, in characters or bytes.
constexpr std::size_t RotatingBufferSize = 16384;
constexpr int RotatingBufferCount = 8;

/// Chooses the ANSI code page by iconv name ("UTF-8", "CP1251", ...); false when iconv lacks it.
bool SetAnsiCodePage(const std::string& charset);
std::string GetAnsiCodePage();

/// Converts as the system's converters do with flags 0: an invalid byte sequence becomes U+FFFD,
/// a character the target code page lacks becomes '?'. Never fails loudly.
std::string WideToMultiByte(const std::wstring& text, unsigned int codePage);
std::wstring MultiByteToWide(const std::string& text, unsigned int codePage);
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);
/// Re-encodes 8-bit text of the given code page as UTF-8.
std::string ConvertToUtf8(const std::string& text, unsigned int codePage);
std::string ToNarrowString(const std::wstring& text);   // ANSI code page
std::wstring ToWideString(const std::string& text);     // ANSI code page

/// Rotating forms: the result points into one of eight buffers used in turn, so it stays valid
/// through the next seven calls of the same function. Text beyond a buffer is cut.
const wchar_t* AnsiToWide(const char* text);
const char* WideToAnsi(const wchar_t* text);

/// UTF-16 little-endian at the edges; FromUtf16 stops at the end of the units (no terminator needed).
std::u16string ToUtf16(const std::wstring& text);
std::wstring FromUtf16(const char16_t* units, std::size_t count);
std::wstring FromUtf16(const std::u16string& units);

}  // namespace brio::misc
