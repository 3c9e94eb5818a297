// Number readers over text, shared by every value reader so that they agree: a value beyond the
// target type's range saturates at its nearest limit instead of wrapping, and "nan" and "inf" (in any
// spelling the C library reads) are not numbers.
#pragma once

#include <string>
#include <string_view>

namespace brio::misc {

/// The whole text as one decimal number with an optional sign; no blanks before or after. False, out
/// unchanged, for anything else. An unsigned target saturates a negative number at 0.
bool ParseWholeNumber(std::wstring_view text, int& out);
bool ParseWholeNumber(std::wstring_view text, unsigned int& out);
/// As above for a floating-point text ("1.5", "-2e3"); a finite value beyond the float range saturates.
bool ParseWholeNumber(std::wstring_view text, float& out);

/// The "%i %i ..." scan: up to count integers separated by blanks (decimal, or octal and hexadecimal
/// by their prefixes), saturating. Stops at the first field that does not read; the fields from there
/// on keep their values. Returns the number of fields read.
int ScanIntegers(const wchar_t* text, int* out, int count);
int ScanIntegers(const char* text, int* out, int count);
/// The "%f %f ..." scan with the same rules; a field that reads as nan or inf stops the scan.
int ScanFloats(const wchar_t* text, float* out, int count);
int ScanFloats(const char* text, float* out, int count);

/// The leading number of the text after blanks, as strtod reads it; 0 when there is none or when it
/// is not finite; saturated to the float range.
float LeadingFloat(const std::wstring& text);

}  // namespace brio::misc
