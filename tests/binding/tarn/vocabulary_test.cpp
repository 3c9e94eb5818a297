// The level and game declarations against their checked-in vocabularies
// (tests/data/binding/tarn_level_vocabulary.txt, tarn_game_vocabulary.txt): every class, function and
// constant of the script tables, the registered bases and conversions, which classes scripts
// construct, and the overloads of each listed method. The level declaration is checked at the root of
// a level state and under "tarn" in the main state.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding/tarn/game_bindings.h"
#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

namespace ci = corvid::impl;

struct Vocabulary {
    struct Class {
        std::vector<std::string> bases;        // qualified names
        std::vector<std::string> conversions;  // qualified names of classes converted to, not bases
        bool constructible = false;
    };
    std::set<std::string> tables;  // "class X", "function X", "constant X V", ...
    std::map<std::string, Class> classes;
    std::map<std::string, std::string> methods;  // qualified name, overload kinds
};

/// The file's rows with prefix in front of every name; the row "level" brings the level file in.
void ReadInto(Vocabulary& v, const std::string& file, const std::string& prefix) {
    std::ifstream in(TARN_TEST_DATA_DIR "/binding/" + file);
    EXPECT_TRUE(in.good()) << file;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, name, a, b;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "level") {
            ReadInto(v, "tarn_level_vocabulary.txt", "tarn.");
            continue;
        }
        words >> name >> a >> b;
        name = prefix + name;
        if (kind == "class") {
            Vocabulary::Class& cls = v.classes[name];
            cls.constructible = b == "new";
            std::istringstream list(a == "-" ? "" : a);
            for (std::string base; std::getline(list, base, ',');) {
                if (base[0] == '~')
                    cls.conversions.push_back(base.find('.') != std::string::npos ? base.substr(1) : prefix + base.substr(1));
                else
                    cls.bases.push_back(base.find('.') != std::string::npos ? base : prefix + base);
            }
            v.tables.insert("class " + name);
        } else if (kind == "method") {
            v.methods[name] = a;
        } else if (kind == "constant") {
            v.tables.insert("constant " + name + " " + a);
        } else {
            v.tables.insert(kind + " " + name);
        }
    }
}

/// A class table also holds the constants of the classes it converts to, transitively.
void AddInheritedConstants(Vocabulary& v) {
    std::map<std::string, std::set<std::string>> own;
    for (const std::string& line : v.tables)
        if (line.rfind("constant ", 0) == 0) {
            const std::string rest = line.substr(9);
            const std::size_t dot = rest.rfind('.', rest.find(' '));
            own[rest.substr(0, dot)].insert(rest.substr(dot));
        }
    std::function<void(const std::string&, const std::string&)> inherit = [&](const std::string& name,
                                                                              const std::string& from) {
        auto cls = v.classes.find(from);
        if (cls == v.classes.end()) return;
        for (const std::string& base : cls->second.bases) {
            for (const std::string& constant : own[base]) v.tables.insert("constant " + name + constant);
            inherit(name, base);
        }
    };
    for (const auto& [name, cls] : v.classes) inherit(name, name);
}

class VocabularyTest : public TarnBindingTest {
protected:
    /// The names below the table at path ("" for the globals), as vocabulary rows; names that a state
    /// with only the engine's interfaces has too are left out.
    static std::set<std::string> TableLines(brio::lua::CLua& lua, const std::string& path) {
        brio::lua::CLua engineOnly(L"", false);
        brio::lua::RegisterEngineBindings(engineOnly);
        const std::string walker = R"(
            local root = ...
            local tag, out = '__CORVID_LUANAMESPACEDESCRIPTIONTAG', {}
            local function walk(t, prefix, seen)
                for k, v in pairs(t) do
                    local name = prefix .. tostring(k)
                    if k == tag or seen[v] or tostring(k):sub(1, 9) == '__CORVID_' then
                    elseif type(v) == 'table' then
                        seen[v] = true
                        out[#out + 1] = (rawget(v, tag) and 'class ' or 'namespace ') .. name
                        walk(v, name .. '.', seen)
                    elseif type(v) == 'number' then
                        out[#out + 1] = 'constant ' .. name .. ' ' .. string.format('%.17g', v)
                    elseif type(v) == 'userdata' then
                        out[#out + 1] = 'object ' .. name
                    else
                        out[#out + 1] = type(v) .. ' ' .. name
                    end
                end
            end
            local start = _G
            for part in string.gmatch(root, '[^.]+') do start = start[part] end
            walk(start, root == '' and '' or root .. '.', {[_G] = true, [package or 0] = true})
            vocabulary = table.concat(out, '\n')
        )";
        auto lines = [&](brio::lua::CLua& state) {
            EXPECT_TRUE(state.Run("local f = loadstring([==[" + walker + "]==]); f('" + path + "')"));
            lua_State* L = state.GetLuaState();
            lua_getglobal(L, "vocabulary");
            std::istringstream in(lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
            lua_pop(L, 1);
            std::set<std::string> result;
            for (std::string line; std::getline(in, line);) result.insert(line);
            result.erase("string vocabulary");
            return result;
        };
        std::set<std::string> result = lines(lua);
        if (path.empty())
            for (const std::string& line : lines(engineOnly)) result.erase(line);
        return result;
    }
    static std::string Kinds(const std::vector<ci::GenericMethod*>* overloads) {
        std::string kinds;
        if (overloads)
            for (const ci::GenericMethod* m : *overloads) kinds += m->IsConst() ? 'c' : 'm';
        return kinds;
    }
    /// A class table also holds the constants of a base outside the vocabulary (an engine class).
    static void AddEngineBaseConstants(brio::lua::CLua& lua, Vocabulary& v) {
        for (const auto& [name, cls] : v.classes)
            for (const std::string& base : cls.bases) {
                if (v.classes.count(base)) continue;
                for (const std::string& line : TableLines(lua, base)) {
                    const std::string prefix = "constant " + base + ".";
                    if (line.rfind(prefix, 0) == 0 && line.find('.', prefix.size()) == std::string::npos)
                        v.tables.insert("constant " + name + "." + line.substr(prefix.size()));
                }
            }
    }
    static void ExpectMatches(brio::lua::CLua& lua, const std::string& path, Vocabulary expected) {
        AddEngineBaseConstants(lua, expected);
        AddInheritedConstants(expected);
        const std::set<std::string> actual = TableLines(lua, path);
        for (const std::string& line : expected.tables) EXPECT_TRUE(actual.count(line)) << "missing: " << line;
        for (const std::string& line : actual) EXPECT_TRUE(expected.tables.count(line)) << "not listed: " << line;
        for (const auto& [name, cls] : expected.classes) {
            ci::GenericClass* bound = lua.FindClassByName(name.c_str());
            ASSERT_NE(bound, nullptr) << name;
            EXPECT_EQ(bound->HasConstructors(), cls.constructible) << name;
            std::vector<std::string> targets = cls.bases;
            targets.insert(targets.end(), cls.conversions.begin(), cls.conversions.end());
            for (const std::string& target : targets) {
                ci::GenericClass* base = lua.FindClassByName(target.c_str());
                ASSERT_NE(base, nullptr) << target;
                EXPECT_TRUE(bound->CanConvert(base->GetTypeInfo())) << name << " to " << target;
            }
        }
        for (const auto& [name, kinds] : expected.methods) {
            const std::size_t dot = name.rfind('.');
            ci::GenericClass* bound = lua.FindClassByName(name.substr(0, dot).c_str());
            ASSERT_NE(bound, nullptr) << name;
            EXPECT_EQ(Kinds(bound->FindMethods(name.substr(dot + 1).c_str())), kinds) << name;
        }
    }
};

TEST_F(VocabularyTest, TheLevelStateHoldsTheLevelDeclarationAtItsRoot) {
    Vocabulary expected;
    ReadInto(expected, "tarn_level_vocabulary.txt", "");
    expected.tables.insert("object g_Level");
    ExpectMatches(*m_Lua, "", expected);
}

TEST_F(VocabularyTest, TheMainStateHoldsTheGameDeclarationUnderTarn) {
    brio::lua::CLua main(L"main", false);
    brio::lua::RegisterEngineBindings(main);
    DeclareGameBindings(main);
    Vocabulary expected;
    ReadInto(expected, "tarn_game_vocabulary.txt", "");
    ExpectMatches(main, "tarn", expected);
}

}  // namespace
}  // namespace tarn::test
