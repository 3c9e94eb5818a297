#include "binding/misc/utility_functions.h"

#include <unistd.h>

#include <climits>
#include <vector>

#include "engine/base/text_conversion.h"
#include "platform/message_box.h"
#include "platform/path.h"

namespace brio::misc {

std::wstring CStringToWide(const char* text) {
    return ToWideString(text ? std::string(text) : std::string());
}

std::string CopyNarrowString(const std::string& text) {
    return text;
}

bool StringCompare(const std::wstring& a, const std::wstring& b) {
    return ToUtf16(a) <= ToUtf16(b);  // char16_t compares unsigned
}

int BitwiseOr(int a, int b) {
    return a | b;
}

int BitwiseAnd(int a, int b) {
    return a & b;
}

int BitwiseXor(int a, int b) {
    return a ^ b;
}

void SetCurrentDirectory(const wchar_t* path) {
    if (!path) return;
    const std::string native = platform::NativePath(std::wstring(path));
    if (chdir(native.c_str()) != 0) return;  // success is not reported
}

std::wstring GetCurrentDirectory() {
    std::vector<char> buffer(PATH_MAX + 1);
    if (!getcwd(buffer.data(), buffer.size())) return std::wstring();
    return Utf8ToWide(buffer.data());
}

void MessageBox(const char* text, const char* caption, unsigned long /*type*/) {
    platform::ShowMessageBox(caption ? ToWideString(caption) : std::wstring(L"Error"),
                             text ? ToWideString(text) : std::wstring());
}

}  // namespace brio::misc
