// Failure log of the device steps: every failed device call is logged on the "graphics" channel as
// the step name + " failed, result: " + the symbolic name of the result code.
#pragma once

#include <string>

#include "platform/device.h"

namespace brio::graphics {

/// False for a success (nothing logged); for a failure logs the step at the level and returns true.
bool CheckResult(platform::Result result, const std::wstring& step, int level);

/// The text CheckResult logs: step + " failed, result: " + the code's symbolic name, or
/// "Unrecognized error: 0x%0.8x" for a code outside the table.
std::wstring FormatStepFailure(platform::Result result, const std::wstring& step);

/// The code's symbolic name; a code outside the table gives its lower-case hexadecimal value.
std::wstring GetDirectDrawErrorName(platform::Result result);

}  // namespace brio::graphics
