// brio.gui against its checked-in vocabulary (tests/data/binding/gui_vocabulary.txt): every class,
// namespace, function and constant of the script tables, the registered bases, which classes scripts
// construct, and the overloads of each listed method.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

namespace ci = corvid::impl;

struct Vocabulary {
    std::set<std::string> tables;  // "class X", "namespace X", "function X", "constant X V"
    struct Class {
        std::string base;
        bool constructible = false;
        std::vector<std::pair<std::string, std::string>> constants;  // short name, value
    };
    std::map<std::string, Class> classes;
    std::map<std::string, std::string> methods;  // qualified name, overload kinds
};

Vocabulary ReadVocabulary() {
    Vocabulary v;
    std::ifstream file(TARN_TEST_DATA_DIR "/binding/gui_vocabulary.txt");
    EXPECT_TRUE(file.good());
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream in(line);
        std::string kind, name, a, b;
        if (!(in >> kind >> name) || kind[0] == '#') continue;
        in >> a >> b;
        if (kind == "class") {
            v.classes[name] = {a, b == "new", {}};
            v.tables.insert("class " + name);
        } else if (kind == "method") {
            v.methods[name] = a;
        } else if (kind == "constant") {
            const std::size_t dot = name.rfind('.');
            auto owner = v.classes.find(name.substr(0, dot));
            if (owner != v.classes.end()) owner->second.constants.push_back({name.substr(dot + 1), a});
            v.tables.insert("constant " + name + " " + a);
        } else {
            v.tables.insert(kind + " " + name);
        }
    }
    // A class table also holds the constants of its bases, transitively.
    for (const auto& [name, cls] : v.classes)
        for (auto base = v.classes.find(cls.base); base != v.classes.end();
             base = v.classes.find(base->second.base))
            for (const auto& [constant, value] : base->second.constants)
                v.tables.insert("constant " + name + "." + constant + " " + value);
    return v;
}

class VocabularyTest : public GuiBindingTest {
protected:
    /// The names in the tables below brio.gui, as vocabulary lines.
    std::set<std::string> TableLines() {
        EXPECT_EQ(Run(R"(
            local tag, out = '__CORVID_LUANAMESPACEDESCRIPTIONTAG', {}
            local function walk(t, prefix)
                for k, v in pairs(t) do
                    local name = prefix .. '.' .. tostring(k)
                    if k == tag then
                    elseif type(k) == 'string' and k:find('<', 1, true) then
                        -- a class declared without a name sits under its native type's name
                        out[#out + 1] = 'unnamed ' .. prefix .. '.<' .. (k:match('std::(%w+)') or '?') .. '>'
                    elseif type(v) == 'table' then
                        out[#out + 1] = (rawget(v, tag) and 'class ' or 'namespace ') .. name
                        walk(v, name)
                    elseif type(v) == 'number' then
                        out[#out + 1] = 'constant ' .. name .. ' ' .. string.format('%.17g', v)
                    else
                        out[#out + 1] = type(v) .. ' ' .. name
                    end
                end
            end
            walk(brio.gui, 'brio.gui')
            vocabulary = table.concat(out, '\n')
        )"),
                  "");
        std::set<std::string> lines;
        std::istringstream in(Eval("vocabulary"));
        for (std::string line; std::getline(in, line);) lines.insert(line);
        return lines;
    }
    static std::string Kinds(const std::vector<ci::GenericMethod*>* overloads) {
        std::string kinds;
        if (overloads)
            for (const ci::GenericMethod* m : *overloads) kinds += m->IsConst() ? 'c' : 'm';
        return kinds;
    }
};

TEST_F(VocabularyTest, TablesHoldExactlyTheListedNames) {
    const Vocabulary expected = ReadVocabulary();
    const std::set<std::string> actual = TableLines();
    for (const std::string& line : expected.tables) EXPECT_TRUE(actual.count(line)) << "missing: " << line;
    for (const std::string& line : actual) EXPECT_TRUE(expected.tables.count(line)) << "not listed: " << line;
}

TEST_F(VocabularyTest, ClassesHaveTheirBasesConstructorsAndMethods) {
    const Vocabulary expected = ReadVocabulary();
    for (const auto& [name, cls] : expected.classes) {
        ci::GenericClass* bound = m_Lua.FindClassByName(name.c_str());
        ASSERT_NE(bound, nullptr) << name;
        EXPECT_EQ(bound->HasConstructors(), cls.constructible) << name;
        if (cls.base != "-") {
            ci::GenericClass* base = m_Lua.FindClassByName(cls.base.c_str());
            ASSERT_NE(base, nullptr) << cls.base;
            EXPECT_TRUE(bound->CanConvert(base->GetTypeInfo())) << name << " to " << cls.base;
        }
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "PtrT") == 0) {
            EXPECT_EQ(Kinds(bound->FindMethods("get")), "c") << name;
            EXPECT_EQ(Kinds(bound->FindMethods("swap")), "m") << name;
        }
    }
    for (const auto& [name, kinds] : expected.methods) {
        const std::size_t dot = name.rfind('.');
        ci::GenericClass* bound = m_Lua.FindClassByName(name.substr(0, dot).c_str());
        ASSERT_NE(bound, nullptr) << name;
        EXPECT_EQ(Kinds(bound->FindMethods(name.substr(dot + 1).c_str())), kinds) << name;
    }
}

}  // namespace
}  // namespace brio::gui::test
