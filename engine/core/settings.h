// The root of a settings tree and its XML loaders. Most readers build a CSettings on the stack, load
// one file into it and walk the groups; loading more files appends their top-level elements.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/settings_group.h"
#include "engine/core/xml_reader.h"

namespace brio::core {

class CSettings : public CSettingsGroup {
public:
    /// An empty root.
    CSettings() = default;

    /// Maps the file and parses it; false (logged on "core") when it cannot be read or is no document.
    bool LoadXml(const std::wstring& fileName) { return LoadXml(fileName, nullptr); }
    /// LoadXml that tells in whole whether the document ended with every element closed (see
    /// ParseXmlText).
    bool LoadXml(const std::wstring& fileName, bool* whole);
    /// Parses a document held in memory; the tree is unchanged when it is no document.
    bool ParseXml(const char* text, std::size_t length, bool* whole = nullptr);
    /// Loads every file matching the mask, or the fallback mask when none matches; the number of files.
    int LoadXmlMask(const std::wstring& mask, const std::wstring& fallbackMask);
    /// Merges the children of every top-level element elementName of the files matching mask B (or,
    /// with swap set, mask A; the other is the fallback) into one new group groupName under target.
    bool LoadXmlFiles(CSettingsGroup& target, const std::wstring& maskA, const std::wstring& maskB,
                      const std::wstring& groupName, const std::wstring& elementName, bool swap);

    /// The tokenizer callbacks ParseXml passes; context is the parse state.
    static void OnXmlElement(void* context, XmlStackEntry* stack, int depth);
    static void OnXmlAttribute(void* context, XmlStackEntry* stack, int depth, const char* name,
                               std::size_t nameLength, const char* value, std::size_t valueLength, bool utf8);
};

}  // namespace brio::core
