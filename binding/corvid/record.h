// What every bound object is in Lua: a full userdata holding one record {object, class, owned, const}
// (for a value returned by a call, followed by the object itself), plus the cost scale of overload
// matching and the operator codes the class metatables use. A record of a tracked object
// (brio::misc::CTrackedObject) holds a weak reference to it: once the object is destroyed elsewhere,
// ToRecord clears the record and every later use reports the released object.
#pragma once

#include <cstdint>
#include <lua.hpp>
#include <type_traits>

#include "engine/base/tracked_object.h"
#include "engine/misc/ref_counted_obj.h"

namespace corvid::impl {

class GenericClass;

/// Objects whose lifetime follows an intrusive count: Lua's ownership of them is one reference.
template <class T>
constexpr bool IsCountedObject = std::is_base_of_v<brio::misc::CRefCountedObj, T>;

/// Costs of matching one Lua value (or an argument list) against a native parameter.
constexpr int CostExact = 1;
constexpr int CostConversion = 2;
constexpr int CostImplicitConstruction = 3;
constexpr int CostNoMatch = 1000000;

/// Product of two costs, saturating at CostNoMatch.
inline int MultiplyCost(int a, int b) {
    if (a >= CostNoMatch || b >= CostNoMatch) return CostNoMatch;
    long long p = static_cast<long long>(a) * b;
    return p >= CostNoMatch ? CostNoMatch : static_cast<int>(p);
}

/// Bits of UserdataRecord::extras.
constexpr std::uint8_t RecordOwnMetatable = 1;  ///< the userdata has its own metatable caching methods
constexpr std::uint8_t RecordKeeper = 2;        ///< its environment table holds, at 1, the object it
                                                ///< points into (kept alive as long as it exists)
constexpr std::uint8_t RecordLookedUp = 4;      ///< a method was looked up on it once already
constexpr std::uint8_t RecordInline = 8;        ///< the object lies in the userdata after the record;
                                                ///< Lua owns it for good
constexpr std::uint8_t RecordElement = 16;      ///< an element of a container: its weak reference is
                                                ///< the container's edition, made to lie within the
                                                ///< weak reference of what the container was reached by

struct UserdataRecord {
    void* object;          ///< the native object; null while a constructor runs and once released
    GenericClass* cls;     ///< decides the metatable and every lookup
    std::uint8_t owned;    ///< 1: Lua owns the object and the gc handler releases it
    std::uint8_t isConst;  ///< 1: only const methods, no assignments
    std::uint8_t extras;   ///< RecordOwnMetatable, RecordKeeper
    std::uint32_t magic;   ///< RecordMagic; tells our userdata from other libraries' userdata
    /// Weak reference to a tracked object; released with the record (gc) or when the object goes.
    brio::misc::CLifetimeToken* token = nullptr;
    /// Heap bytes of an owned object counted against its state's memory (CHost::CountEngineMemory).
    std::size_t charged = 0;
};

constexpr std::uint32_t RecordMagic = 0xC0F1D5A7u;

/// Drops the record's hold of its object: no object, not owned, no weak reference.
void ClearRecord(UserdataRecord* record);

/// Clears the record when its tracked object was destroyed elsewhere; true while the object lives.
inline bool RefreshRecord(UserdataRecord* record) {
    if (record->token && !record->token->IsAlive()) ClearRecord(record);
    return record->object != nullptr;
}

/// The record of the full userdata at idx (cleared when its object is gone), or null when the value
/// is not one of ours.
inline UserdataRecord* ToRecord(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) < sizeof(UserdataRecord)) return nullptr;
    auto* record = static_cast<UserdataRecord*>(lua_touserdata(L, idx));
    if (record->magic != RecordMagic) return nullptr;
    RefreshRecord(record);
    return record;
}

/// The storage of an inline object (RecordInline).
inline void* InlineStorage(UserdataRecord* record) {
    return record + 1;
}

/// The report of a call that would take an inline object from Lua; the call does not run.
constexpr const char* InlineAdoptionReport =
    "AdoptPolicy: error - a value the script holds can't be given up; the call is refused.\n";

/// The report every use of a released object gives.
constexpr const char* ReleasedObjectReport = "ParameterMatcher::ExtractParam: panic - the object is gone.\n";

/// Operator codes; OperatorNames[code] is the metamethod key.
enum OperatorCode : int {
    OpAdd = 0,
    OpSub = 1,
    OpMul = 2,
    OpDiv = 3,
    OpMod = 4,
    OpUnm = 5,
    OpEq = 6,
    OpLt = 7,
    OpLe = 8,
    OpToString = 9,
    OpConcat = 10,
    OpCall = 11,
    OperatorCount = 12
};

/// The operator keys.
extern const char* const OperatorNames[OperatorCount];

/// The tag of every class table: the class's qualified name.
constexpr const char* NamespaceTagKey = "__CORVID_LUANAMESPACEDESCRIPTIONTAG";

/// Pushes the value the library keeps in the registry under key (the address of one of its own
/// objects: a light userdata no script can make), read raw.
inline void PushRegistryValue(lua_State* L, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_rawget(L, LUA_REGISTRYINDEX);
}
/// Stores the value at the top of the stack (popped) in the registry under key.
inline void SetRegistryValue(lua_State* L, const void* key) {
    lua_pushlightuserdata(L, const_cast<void*>(key));
    lua_insert(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace corvid::impl
