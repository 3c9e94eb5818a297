// Reads values from INI files the way the system's private profile lookups do: sections and keys match
// without regard to case, blanks around names and values are dropped, one pair of enclosing quotes is
// removed from a value, and the first matching section and key win. Files are UTF-16 with a byte-order
// mark, UTF-8 with one, or else 8-bit text in the ANSI code page.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace brio::platform {

class CIniFile {
public:
    /// False when the file cannot be read; lookups then give their defaults.
    bool Load(const std::wstring& fileName);
    void Parse(const std::wstring& text);

    /// The value, at most bufferSize - 1 characters, or the default when the section or key is missing.
    std::wstring GetString(const std::wstring& section, const std::wstring& key,
                           const std::wstring& defaultValue, std::size_t bufferSize) const;

private:
    struct Section {
        std::wstring name;
        std::vector<std::pair<std::wstring, std::wstring>> values;
    };
    std::vector<Section> m_Sections;
};

/// One lookup in the named file, as GetPrivateProfileStringW.
std::wstring GetPrivateProfileString(const std::wstring& section, const std::wstring& key,
                                     const std::wstring& defaultValue, std::size_t bufferSize,
                                     const std::wstring& fileName);

}  // namespace brio::platform
