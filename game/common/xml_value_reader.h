// Number and flag attributes of the game's own files (saves, constants). A missing attribute leaves
// the output as it was, an empty one reads 0 (false), and a text that is not a number reads 0 with a
// line on the "lua" channel: a damaged file never stops the game.
#pragma once

#include <cstdint>
#include <string>

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// The whole text as a decimal integer; 0 (logged) when it is not one.
int ParseXmlInt(const std::wstring& text, const std::wstring& name);
/// A 32-bit unsigned decimal; a leading minus gives the two's-complement value ("-1" is 4294967295).
std::uint32_t ParseXmlUInt(const std::wstring& text, const std::wstring& name);
/// A decimal real; 0 (logged) when it is not one.
float ParseXmlFloat(const std::wstring& text, const std::wstring& name);

void ReadXmlInt(const brio::core::CSettingsGroup& group, const std::wstring& name, int& out);
void ReadXmlUInt(const brio::core::CSettingsGroup& group, const std::wstring& name, std::uint32_t& out);
void ReadXmlFloat(const brio::core::CSettingsGroup& group, const std::wstring& name, float& out);
/// True exactly for "true".
void ReadXmlBool(const brio::core::CSettingsGroup& group, const std::wstring& name, bool& out);

/// The attribute as a number; 0 when missing or empty.
int GetXmlInt(const brio::core::CSettingsGroup& group, const std::wstring& name);
float GetXmlFloat(const brio::core::CSettingsGroup& group, const std::wstring& name);

}  // namespace tarn
