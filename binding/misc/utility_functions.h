// Small utility functions of the script interface: text conversion, comparison, bits, the current
// directory and the message box.
#pragma once

#include <string>

namespace brio::misc {

/// The 8-bit text (ANSI code page) as a wide string; null is the empty text.
std::wstring CStringToWide(const char* text);
/// An unchanged copy.
std::string CopyNarrowString(const std::string& text);
/// a <= b, comparing UTF-16 code units as unsigned numbers; a proper prefix sorts first.
bool StringCompare(const std::wstring& a, const std::wstring& b);

int BitwiseOr(int a, int b);
int BitwiseAnd(int a, int b);
int BitwiseXor(int a, int b);

/// Changes the process's current directory; failures and null are ignored.
void SetCurrentDirectory(const wchar_t* path);
/// The process's current directory, or the empty text when it cannot be read.
std::wstring GetCurrentDirectory();

/// Shows a modal text box; a null caption shows "Error", a null text none. The style flags are not
/// used and the pressed button is not reported.
void MessageBox(const char* text, const char* caption, unsigned long type);

}  // namespace brio::misc
