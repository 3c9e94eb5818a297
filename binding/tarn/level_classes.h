// The families of the level's script interface, each appending its classes to the level declaration
// in the order DeclareLevelBindings gives (bases before the classes that convert to them), and what
// they share: the report of script misuse and the classes scripts cannot name.
#pragma once

#include <string>

#include "binding/corvid/corvid.h"

namespace tarn::binding {

namespace ci = corvid::impl;

/// Script misuse that a wrapper detects: standard error, the "lua" channel and, unless quiet, the
/// message box; the script goes on.
void ReportScriptError(const std::string& message);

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
