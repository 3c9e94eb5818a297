#include "engine/lua/level_reach.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "binding/corvid/declarations.h"
#include "binding/corvid/generic_class.h"
#include "engine/lua/lua.h"

namespace brio::lua {

namespace {

/// Present in the table of every bound class (whose constants and static functions the class's
/// entry decides), absent from namespaces and library tables.
constexpr const char* ClassTag = "__CORVID_LUANAMESPACEDESCRIPTIONTAG";

// Members lists: one space between names; a class's list holds its methods, its properties and its
// operators (by their metamethod keys).
constexpr const char* StringMembers =
    "() at _end find rend size swap begin c_str clear empty erase rfind append assign insert length rbegin "
    "resize substr compare replace reserve capacity max_size push_back find_last_of find_first_of "
    "find_last_not_of find_first_not_of __add __concat __eq __tostring";
constexpr const char* StringIteratorMembers = "dec inc value __add __sub __eq __lt __le";
/// An object's member lookup, assignment and release: the binding's own, bounded.
constexpr const char* ObjectCalls = "__gc __index __newindex";
constexpr const char* StdFunctions =
    "abs acos asin atan atan2 atof ceil cos cosh exp floor log log10 pow rand sin sinh sqrt srand tan tanh";

}  // namespace

namespace {

/// The engine's part, each call with how its work is held. A string's calls copy or compare what it
/// holds (counted as its memory) or refuse a count or a search whose work is past the binding's
/// bound; the value types' calls and properties are of fixed size.
const DeclaredReach& EngineLevelDeclaration() {
    static const DeclaredReach declared = MakeDeclaredReach({
        // The globals: the sandboxed library (whose calls the sandbox bounds or prices), the text
        // conversions, and the namespaces below.
        {"",
         CallWork::None,
         "_G _VERSION assert collectgarbage error gcinfo getfenv getmetatable ipairs load loadstring next "
         "pairs pcall rawequal rawget rawset require select setfenv setmetatable tonumber tostring "
         "type unpack xpcall coroutine math os string table",
         false},
        {"", CallWork::Bounded, "_T T_", false},
        {"coroutine", CallWork::None, "create resume running status wrap yield", false},
        {"math",
         CallWork::None,
         "abs acos asin atan atan2 ceil cos cosh deg exp floor fmod frexp ldexp log log10 max min mod modf "
         "pow rad random randomseed sin sinh sqrt tan tanh huge pi",
         false},
        {"os", CallWork::None, "clock date difftime time", false},
        {"string", CallWork::None, "byte char find format gfind gmatch gsub len lower match rep reverse sub upper",
         false},
        {"table", CallWork::None, "concat foreach foreachi getn insert remove setn sort", false},
        // The standard strings (what _T and T_ make) and mathematics.
        {"std", CallWork::Bounded, StdFunctions, false},
        {"std.string", CallWork::Bounded, StringMembers},
        {"std.string.iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.string.const_iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.string.reverse_iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.string.const_reverse_iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.wstring", CallWork::Bounded, StringMembers},
        {"std.wstring.iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.wstring.const_iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.wstring.reverse_iterator", CallWork::Bounded, StringIteratorMembers},
        {"std.wstring.const_reverse_iterator", CallWork::Bounded, StringIteratorMembers},
        // The values the level's objects take and give: positions, sizes and velocities, the level's
        // rectangle, brick colours.
        {"brio.misc.FloatVector", CallWork::Bounded, "() Dot ModSqr X Y __add __sub __mul __div __unm __eq"},
        {"brio.misc.FloatRect", CallWork::Bounded,
         "() GetUnion IsContains IsIntersects GetIntersection X Y Width Height __eq"},
        {"brio.graphics.Color", CallWork::Bounded, "() Red Green Blue Alpha __mul __eq"},
    });
    return declared;
}

}  // namespace

const ReachList& EngineLevelReach() {
    return EngineLevelDeclaration().reach;
}

const ReachList& EngineLevelBoundedCalls() {
    return EngineLevelDeclaration().bounded;
}

DeclaredReach MakeDeclaredReach(const std::vector<ReachDeclaration>& declarations) {
    struct Item {
        const char* name;
        std::string reach, bounded, priced;
        bool objects = false;
    };
    std::vector<Item> items;
    const auto join = [](std::string& to, const char* members) {
        if (!*members) return;
        if (!to.empty()) to += ' ';
        to += members;
    };
    for (const ReachDeclaration& declaration : declarations) {
        auto at = std::find_if(items.begin(), items.end(),
                               [&](const Item& item) { return std::strcmp(item.name, declaration.item) == 0; });
        if (at == items.end()) at = items.insert(items.end(), Item{declaration.item, {}, {}, {}});
        Item& item = *at;
        join(item.reach, declaration.members);
        if (declaration.work == CallWork::Bounded) join(item.bounded, declaration.members);
        if (declaration.work == CallWork::Priced) join(item.priced, declaration.members);
        item.objects = item.objects || declaration.objects;
    }
    DeclaredReach lists;
    lists.texts = std::make_unique<std::list<std::string>>();
    const auto kept = [&](std::string text) { return lists.texts->emplace_back(std::move(text)).c_str(); };
    for (Item& item : items) {
        const char* name = kept(item.name);
        lists.reach.push_back({name, kept(item.reach)});
        if (item.objects) join(item.bounded, ObjectCalls);
        if (!item.bounded.empty()) lists.bounded.push_back({name, kept(item.bounded)});
        if (!item.priced.empty()) lists.priced.push_back({name, kept(item.priced)});
    }
    return lists;
}

namespace {

/// The work the overloads of one name state together: priced when one is, none when one states none.
template <class Overloads>
CallWork WorkOf(const Overloads& overloads) {
    CallWork work = CallWork::Bounded;
    for (const corvid::WorkDeclared* overload : overloads) {
        if (overload->GetWork().kind == CallWork::None) return CallWork::None;
        if (overload->GetWork().kind == CallWork::Priced) work = CallWork::Priced;
    }
    return overloads.empty() ? CallWork::None : work;
}

}  // namespace

DeclaredReach MakeDeclaredReach(const corvid::impl::DeclaratedNamespace& declaration,
                                const std::vector<ReachDeclaration>& more) {
    std::list<std::string> names;  // the declarations' texts, until MakeDeclaredReach copies them
    const auto kept = [&](std::string text) { return names.emplace_back(std::move(text)).c_str(); };
    std::vector<ReachDeclaration> declarations{{"", CallWork::None, "", false}};
    const auto declare = [&](const std::string& item, CallWork work, const std::string& member) {
        if (work != CallWork::None) declarations.push_back({kept(item), work, kept(member), false});
    };
    // An item's name splits at its last dot into the item above and its own name.
    const auto split = [](const std::string& qualified) {
        const std::size_t dot = qualified.rfind('.');
        return dot == std::string::npos ? std::make_pair(std::string(), qualified)
                                        : std::make_pair(qualified.substr(0, dot), qualified.substr(dot + 1));
    };
    for (const corvid::impl::GenericClass* cls : declaration.GetClasses()) {
        const std::string name = cls->GetQualifiedName().c_str();
        const std::size_t before = declarations.size();
        declare(name, WorkOf(cls->GetConstructors()), corvid::impl::GenericClass::ConstructorName);
        for (const auto& [method, overloads] : cls->GetMethods())
            declare(name, WorkOf(overloads), method.c_str());
        for (const auto& [op, overloads] : cls->GetOperators())
            declare(name, WorkOf(overloads), corvid::impl::OperatorNames[op]);
        for (const auto& [member, property] : cls->GetMembers())
            declare(name, property->GetWork().kind, member.c_str());
        if (declarations.size() == before) continue;  // a class none of whose calls a level reaches
        declarations.push_back({kept(name), CallWork::None, "", true});
        const auto [above, own] = split(name);
        if (above.empty()) declarations.push_back({"", CallWork::None, kept(own), false});
    }
    // A function's overloads are entries of one name each.
    std::vector<std::pair<std::string, std::vector<const corvid::WorkDeclared*>>> functions;
    for (const corvid::impl::GenericFunction* function : declaration.GetFunctions()) {
        const std::string name = function->GetQualifiedName().c_str();
        auto at =
            std::find_if(functions.begin(), functions.end(), [&](const auto& f) { return f.first == name; });
        if (at == functions.end()) at = functions.insert(functions.end(), {name, {}});
        at->second.push_back(function);
    }
    for (const auto& [name, overloads] : functions) {
        const auto [above, own] = split(name);
        declare(above, WorkOf(overloads), own);
    }
    declarations.insert(declarations.end(), more.begin(), more.end());
    return MakeDeclaredReach(declarations);
}

namespace {

bool HasMember(const char* members, const char* name) {
    if (!members) return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = members; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == members || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends) return true;
    }
    return false;
}

/// Whether name is a listed item or lies above one ("brio" above "brio.misc.FloatVector").
bool IsItemOrAbove(const ReachList& list, const std::string& name) {
    for (const ReachableItem& entry : list) {
        const std::size_t length = name.size();
        if (std::strncmp(entry.item, name.c_str(), length) == 0 &&
            (entry.item[length] == '\0' || entry.item[length] == '.'))
            return true;
    }
    return false;
}

/// Takes the string keys of the table at the top of the stack that the list does not hold out of it.
void SweepTable(lua_State* L, const ReachList& list, const std::string& path, const char* members) {
    std::vector<std::string> refused;
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING) continue;
        const char* key = lua_tostring(L, -1);
        const std::string name = path.empty() ? key : path + "." + key;
        if (!HasMember(members, key) && !IsItemOrAbove(list, name)) refused.push_back(key);
    }
    for (const std::string& key : refused) {
        lua_pushnil(L);
        lua_setfield(L, -2, key.c_str());
    }
}

/// Pushes the value under the dotted path (the globals table for an empty one).
void PushPath(lua_State* L, const char* path) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const std::string text = path;
    std::size_t from = 0;
    while (!text.empty() && from <= text.size()) {
        const std::size_t dot = std::min(text.find('.', from), text.size());
        if (!lua_istable(L, -1)) break;
        lua_getfield(L, -1, text.substr(from, dot - from).c_str());
        lua_remove(L, -2);
        from = dot + 1;
    }
}

}  // namespace

bool Reaches(const ReachList& list, const char* item, const char* member) {
    if (!item) return false;
    if (member) {
        for (const ReachableItem& entry : list)
            if (std::strcmp(entry.item, item) == 0) return HasMember(entry.members, member);
        return false;
    }
    // An item is listed by its own entry or among the members of the entry above it.
    const char* dot = std::strrchr(item, '.');
    const std::string parent = dot ? std::string(item, dot) : std::string();
    const char* name = dot ? dot + 1 : item;
    for (const ReachableItem& entry : list) {
        if (std::strcmp(entry.item, item) == 0) return true;
        if (parent == entry.item && HasMember(entry.members, name)) return true;
    }
    return false;
}

void LimitToReach(CLua& lua, const ReachList& list) {
    const auto kept = std::make_shared<const ReachList>(list);
    lua.SetInsertFilter(
        [kept](const char* name, const char* member) { return Reaches(*kept, name, member); });
    lua_State* L = lua.GetLuaState();
    const int top = lua_gettop(L);
    for (const ReachableItem& entry : list) {
        PushPath(L, entry.item);
        if (lua_istable(L, -1)) {
            lua_getfield(L, -1, ClassTag);
            const bool isClass = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (!isClass) SweepTable(L, list, entry.item, entry.members);
        }
        lua_settop(L, top);
    }
}

}  // namespace brio::lua
