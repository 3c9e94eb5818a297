// The syntax check of the scripts a designer types into a level. Brick and level scripts run as the
// body of a function ("function name" + head + text + "\nend"); the check compiles the text in that
// wrapping without running it and gives the parser's message with line numbers of the typed text.
// Every head ends on the text's first line, so the lines of a running script are the text's too.
//
//   const std::string error = FindScriptSyntaxError(brick.Scripts[1], BrickScriptHeads[1]);
//   if (!error.empty()) ... report "On Ball Collision, " + error
#pragma once

#include <string>

#include "engine/lua/level_sandbox.h"

namespace tarn {

/// The rules a level's script state runs under (its scripts come with campaigns from anyone): the
/// sandbox, the budgets of a call and of an update, the update's script time and the memory limit.
brio::lua::StateOptions LevelScriptOptions();

/// The parameter list and first statement of the function each brick script is the body of, by the index
/// of its text in the brick record: brick collision, ball collision, destruction.
extern const char* const BrickScriptHeads[3];
/// The names of those scripts, as the brick script window labels them.
extern const wchar_t* const BrickScriptFields[3];
/// The level script's head and name.
constexpr const char* LevelScriptHead = "() ";
constexpr const wchar_t* LevelScriptField = L"Init Level";

/// Empty when the text compiles as the body of a function with that head; else "line N: message",
/// N counted in the text (from 1, at most its last line), as are the lines the message names. The
/// text is compiled under a level's memory limit, and each distinct text of a run only once.
std::string FindScriptSyntaxError(const std::string& text, const char* head);

}  // namespace tarn
