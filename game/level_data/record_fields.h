// Attribute readers of the level and campaign files. A missing attribute leaves the field as it is
// (the Always forms set it to 0), an empty one reads 0, and a text that is not a number leaves the
// field as it is with a log line, so one damaged value never stops a level from loading.
#pragma once

#include <climits>
#include <cstdint>
#include <string>

#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}

namespace tarn::le {

/// A 32-bit unsigned decimal into a 32-bit field; a negative text gives its two's complement, so
/// what the writer wrote signed reads back unchanged.
void ReadUnsigned(const brio::core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out);
void ReadUnsigned(const brio::core::CSettingsGroup& group, const wchar_t* name, std::uint32_t& out);
/// The largest value of a counter (a campaign's next level number or level file, the next campaign
/// number): they are used as int.
constexpr std::int32_t CounterEnd = INT32_MAX;
/// A counter: a decimal of 0 .. CounterEnd (empty: 0). Absent: true, out unchanged; any other text
/// (a sign, a value past the end): false, out unchanged.
bool ReadCounter(const brio::core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out);
/// The counter's value, which then advances; at CounterEnd it stays there (the number repeats).
inline std::int32_t NextCount(std::int32_t& counter) {
    return counter < CounterEnd ? counter++ : counter;
}
/// "%f %f" when present; the parts not found are 0.
void ReadVector(const brio::core::CSettingsGroup& group, const wchar_t* name, brio::misc::Vector<float>& out);
/// Signed; 0 when the attribute is missing.
void ReadIntAlways(const brio::core::CSettingsGroup& group, const wchar_t* name, std::int32_t& out);
void ReadFloatAlways(const brio::core::CSettingsGroup& group, const wchar_t* name, float& out);

}  // namespace tarn::le
