#include "platform/ini_file.h"

#include <cwctype>
#include <fstream>
#include <iterator>

#include "engine/base/text_conversion.h"
#include "platform/path.h"

namespace brio::platform {

namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f';
}

std::wstring Trim(const std::wstring& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

std::wstring DecodeFile(const std::string& bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                  (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return misc::FromUtf16(units);
    }
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return misc::Utf8ToWide(bytes.substr(3));
    return misc::MultiByteToWide(bytes, misc::CodePageAnsi);
}

}  // namespace

bool CIniFile::Load(const std::wstring& fileName) {
    m_Sections.clear();
    if (!IsRegularFile(fileName)) return false;
    std::ifstream file(NativePath(fileName), std::ios::binary);
    if (!file) return false;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Parse(DecodeFile(bytes));
    return true;
}

void CIniFile::Parse(const std::wstring& text) {
    m_Sections.clear();
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", pos);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == L';') continue;
        if (line[0] == L'[') {
            std::size_t close = line.find(L']');
            m_Sections.push_back(
                {Trim(line.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1)), {}});
            current = &m_Sections.back();
            continue;
        }
        if (!current) continue;
        std::size_t equals = line.find(L'=');
        std::wstring key = Trim(line.substr(0, equals));
        std::wstring value = equals == std::wstring::npos ? std::wstring() : Trim(line.substr(equals + 1));
        if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        current->values.emplace_back(std::move(key), std::move(value));
    }
}

std::wstring CIniFile::GetString(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& defaultValue, std::size_t bufferSize) const {
    std::wstring result = defaultValue;
    for (const Section& s : m_Sections) {
        if (!SameName(s.name, section)) continue;
        for (const auto& entry : s.values) {
            if (SameName(entry.first, key)) {
                result = entry.second;
                break;
            }
        }
        break;
    }
    if (bufferSize == 0) return std::wstring();
    if (result.size() > bufferSize - 1) result.resize(bufferSize - 1);
    return result;
}

std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultValue, std::size_t bufferSize,
                                     const std::wstring& fileName) {
    CIniFile file;
    file.Load(fileName);
    return file.GetString(section, key, defaultValue, bufferSize);
}

}  // namespace brio::platform
