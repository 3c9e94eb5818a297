#include "engine/misc/string_table.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "platform/path.h"

namespace brio::misc {

namespace {

constexpr std::size_t InitialBuckets = 100;
constexpr std::size_t NotFoundBufferSize = 256;
constexpr wchar_t ReferenceMark = L'$';

// Leading decimal digits as atoi reads them (0 when there are none), wrapping instead of overflowing.
int ParseId(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<std::uint32_t>(*text - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

CStringTable::CStringTable() : m_Watcher(false, WatchInterval) {
    m_Strings.max_load_factor(1.0f);
    m_Strings.reserve(InitialBuckets);
    TiXmlBase::SetCondenseWhiteSpace(false);
}

CStringTable& CStringTable::Instance() {
    static CStringTable table;
    return table;
}

bool CStringTable::Load(const std::wstring& fileName) {
    TiXmlDocument document;
    std::FILE* file = platform::OpenFile(fileName, "rb");
    if (!file) {
        GetLog().LogFormat(core::Warning, L"Strings file \"%ls\" not loaded: %s", fileName.c_str(),
                           std::strerror(errno));
        return false;
    }
    const bool loaded = document.LoadFile(file);
    std::fclose(file);
    if (!loaded) {
        GetLog().LogFormat(core::Warning, L"Strings file \"%ls\" not loaded: %s", fileName.c_str(),
                           document.ErrorDesc());
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root) {
        GetLog().LogFormat(core::Warning, L"Strings file \"%ls\" has no root element", fileName.c_str());
        return false;
    }

    m_Strings.clear();
    for (const TiXmlElement* element = root->FirstChildElement("string"); element;
         element = element->NextSiblingElement("string")) {
        const char* id = element->Attribute("id");
        const TiXmlNode* child = element->FirstChild();
        const TiXmlText* text = child ? child->ToText() : nullptr;
        if (!id || !text) continue;
        m_Strings[ParseId(id)] = Utf8ToWide(text->ValueStr());
    }
    return true;
}

void CStringTable::ResolveLocalStrings() {
    for (CLocalString* local : m_LocalStrings) {
        local->m_Changed = true;
        local->m_Resolved = FormatByStringsID(local->m_Source);
    }
}

void CStringTable::SetFileName(const std::wstring& fileName) {
    m_Watcher.ClearWatches(true);
    m_FileName = fileName;
    if (Load(m_FileName)) m_Watcher.WatchFile(m_FileName, false);
    ResolveLocalStrings();
}

void CStringTable::CheckChanges() {
    if (!m_Watcher.IsFilesChanged()) return;
    m_Watcher.ResetChanges();
    if (Load(m_FileName)) m_Watcher.WatchFile(m_FileName, false);
    ResolveLocalStrings();
}

const std::wstring& CStringTable::GetString(int id) const {
    const auto found = m_Strings.find(id);
    if (found != m_Strings.end()) return found->second;

    static wchar_t buffer[NotFoundBufferSize];
    static std::wstring notFound;
    std::swprintf(buffer, NotFoundBufferSize, L"String \"$%i\" has not found!", id);
    notFound = buffer;
    return notFound;
}

std::wstring CStringTable::FormatByStringsID(const std::wstring& text) const {
    std::wstring result;
    result.reserve(text.size());
    bool inReference = false;
    std::uint32_t id = 0;
    auto completeReference = [&] {
        const auto found = m_Strings.find(static_cast<int>(id));
        if (found != m_Strings.end()) result += found->second;
        inReference = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (inReference) {
            if (c >= L'0' && c <= L'9') {
                id = id * 10 + static_cast<std::uint32_t>(c - L'0');
                continue;
            }
            completeReference();
        }
        if (c != ReferenceMark) {
            result += c;
        } else if (i + 1 < text.size() && text[i + 1] == ReferenceMark) {
            result += ReferenceMark;
            ++i;
        } else {
            inReference = true;
            id = 0;
        }
    }
    if (inReference) completeReference();
    return result;
}

// ---------------------------------------------------------------------------------------------------

CLocalString::CLocalString() {
    CStringTable::Instance().m_LocalStrings.insert(this);
}

CLocalString::CLocalString(const std::wstring& source) : m_Source(source) {
    CStringTable& table = CStringTable::Instance();
    table.m_LocalStrings.insert(this);
    m_Resolved = table.FormatByStringsID(m_Source);
}

CLocalString::CLocalString(const CLocalString& other)
    : m_Source(other.m_Source), m_Resolved(other.m_Resolved), m_Changed(other.m_Changed) {
    CStringTable::Instance().m_LocalStrings.insert(this);
}

CLocalString::~CLocalString() {
    CStringTable::Instance().m_LocalStrings.erase(this);
}

CLocalString& CLocalString::operator=(const std::wstring& source) {
    m_Source = source;
    m_Resolved = CStringTable::Instance().FormatByStringsID(m_Source);
    return *this;
}

CLocalString& CLocalString::operator=(const CLocalString& other) {
    m_Source = other.m_Source;
    m_Resolved = other.m_Resolved;
    m_Changed = other.m_Changed;
    return *this;
}

}  // namespace brio::misc
