// The engine's lenient XML tokenizer: one pass over 8-bit text in place, calling back for every
// element and attribute. It understands elements, attributes, end tags, empty-element tags and
// comments, ignores character data and never reports a syntax error; it never reads past the text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brio::core {

class CSettingsGroup;

/// Deepest nesting the tokenizer tracks; deeper elements are skipped with their attributes.
constexpr int XmlMaxDepth = 64;
/// Longest mask FindFiles accepts, in characters.
constexpr std::size_t XmlMaxMaskLength = 500;

/// One open element, indexed by nesting depth (0 for top-level elements).
struct XmlStackEntry {
    const char* name = nullptr;  ///< into the text, not terminated
    std::size_t nameLength = 0;
    CSettingsGroup* group = nullptr;  ///< null for a named_object element
    std::string indexName;            ///< the name attribute of a named_object element
};

using XmlElementCallback = void (*)(void* context, XmlStackEntry* stack, int depth);
/// The value is decoded (character references replaced) and valid only during the call.
using XmlAttributeCallback = void (*)(void* context, XmlStackEntry* stack, int depth, const char* name,
                                      std::size_t nameLength, const char* value, std::size_t valueLength,
                                      bool utf8);

/// The '=' signs from p up to the first '>': room for the attributes of the start tag there (a '>'
/// inside a value only makes the guess short).
std::size_t CountXmlAttributes(const char* p, const char* end);

/// 0 when the text is not a document (no ">" at all, or no "xml" in the declaration), else 1. With
/// whole, it tells whether the text ended with every element closed (false for a cut document, whose
/// elements up to the cut are read).
int ParseXmlText(const char* text, std::size_t length, void* context, XmlElementCallback onElement,
                 XmlAttributeCallback onAttribute, bool* whole = nullptr);

/// Appends the full path (with '\' separators) of every file that matches the mask, a path whose last
/// element may hold the wildcards * and ?, matched without regard to case, in the Windows
/// name order (upper-case forms compared). Only regular files are listed.
void FindFiles(std::vector<std::wstring>& list, const std::wstring& mask);

/// A relative path appended to the current directory; an absolute one unchanged.
std::wstring ResolvePath(const std::wstring& path);

}  // namespace brio::core
