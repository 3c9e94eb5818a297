// The families of the level's script interface, each appending its classes to the level declaration
// in the order DeclareLevelBindings gives (bases before the classes that convert to them), and what
// they share: the report of script misuse and the classes scripts cannot name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "binding/corvid/corvid.h"

namespace tarn::binding {

namespace ci = corvid::impl;
using corvid::CallWork;

/// Script misuse that a wrapper detects: standard error, the "lua" channel and, unless quiet, the
/// message box; the script goes on. Priced as PriceLevelCall prices, by its length, before it is
/// written.
void ReportScriptError(const std::string& message);

/// Prices a level call by its work before it runs, from the budget of the level's running script:
/// a call whose work alone passes a resume's budget is refused (length_error, reported as the call's
/// failure) and does nothing. Nothing is spent outside a level's script state.
void PriceLevelCall(std::uint64_t work, const char* what);
/// The work of looking a text of that length up among count items (each compared, the text read).
std::uint64_t LookupWork(std::size_t count, std::size_t length);
/// The work of making a level object that moves and draws (a body, its timers and lights).
constexpr std::uint64_t MadeObjectWork = 1000;

/// Appends a class that scripts cannot name: objects of its type still carry its members. The host
/// gives every class a table under its qualified name; a nil constant of the same name, inserted
/// after the classes, takes that table away again.
void AddUnnamedClass(ci::DeclaratedNamespace& ns, ci::GenericClass* cls);

/// SafeBrickVectorT with its iterator classes, nested under its name.
void DeclareSafeBrickList(ci::DeclaratedNamespace& level);
/// CPlayer, CEffectOwner, CLevelObject, CBoard, CBoardPtrT, CBall, CBallPtrT, CAnimatedObject.
void DeclareLevelObjects(ci::DeclaratedNamespace& level);
/// CBrick.
void DeclareBrick(ci::DeclaratedNamespace& level);
/// CSafeBrick.
void DeclareSafeBrick(ci::DeclaratedNamespace& level);
/// CBrickPtrT, CBonus, CBonusPtrT.
void DeclareBrickPtrAndBonus(ci::DeclaratedNamespace& level);
/// CSafeBrickIterator.
void DeclareSafeBrickIterator(ci::DeclaratedNamespace& level);
/// CLevel, then the four iterator classes over its ball and brick lists (unnamed).
void DeclareLevel(ci::DeclaratedNamespace& level);

}  // namespace tarn::binding
