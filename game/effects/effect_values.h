// Readers of the values of an Effects entry that report bad input on the "lua" channel: a number
// that is no number keeps the caller's default, an id that names nothing is logged once per id.
#pragma once

#include <string>

#include "game/effects/effect.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn {

/// Missing: out unchanged. Empty: 0. No number: 0, logged with the entry's id.
void ReadEffectNumber(const brio::core::CSettingsGroup& group, const std::wstring& key, float& out);
void ReadEffectNumber(const brio::core::CSettingsGroup& group, const std::wstring& key, int& out);
/// One "lua" line per kind of reference and id for the life of the program ("particle effect",
/// "explosion", "image" ...).
void LogMissingOnce(const char* kind, const std::wstring& id);
/// The current difficulty's factor of that key (a bonus duration's multiplier); missing or no
/// positive number: 1, logged once per key.
float DifficultyFactor(const std::wstring& key);
/// The Effects entry of that id made and loaded through the effects factory; null for an empty id
/// and, logged once per id, for one that names no entry.
EffectPtr MakeEffectById(const std::wstring& id);

}  // namespace tarn
