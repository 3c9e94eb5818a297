// Safe brick handles, the safe-brick iterator, the level's brick members and the handle list, from
// Lua: what a handle does once its brick is destroyed and freed.
#include <gtest/gtest.h>

#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

constexpr const char* GoneReport = "Trying to use destroyed or invalid brick!\n";

std::string Twice(const std::string& text) { return text + text; }

class SafeBricksTest : public TarnBindingTest {
protected:
    SafeBricksTest() {
        GameSetting set;
        set.id = L"classic";
        set.templates[L"t"] = Template();
        CBrickTemplateSets::Instance().GetSettings().push_back(set);
        m_A = AddBrick(L"a", 100, 100);
        m_B = AddBrick(L"b", 200, 100);
        m_C = AddBrick(L"c", 300, 100);
    }
    ~SafeBricksTest() override { CBrickTemplateSets::Instance().Clear(); }
    boost::intrusive_ptr<CBrick> m_A, m_B, m_C;
};

TEST_F(SafeBricksTest, AHandleOfAFreedBrickReportsAndActsOnTheFallbackBrick) {
    EXPECT_EQ(Run("h = g_Level.GetBrick('b')"), "");
    ExpectAll({{"h.IsExists()", "true"}, {"h.GetId()", "b"}, {"h.GetHp()", "3"}});
    DestroyBrick(m_B);
    ExpectAll({
        {"h.IsExists()", "false"},
        {"h.GetHp()", "Trying to use destroyed or invalid brick! Brick id = \"b\"\n=>0"},
        {"g_Level.IsBrickExists('b')", "false"},
        {"g_Level.GetBrickTest('b')", "nil"},
        {"g_Level.GetBrick('b').IsExists()", std::string(GoneReport).append("=>false").c_str()},
    });
    // The first lookup of a member name on a script value checks the handle too.
    EXPECT_EQ(Run("h.SetHp(5)"), Twice("Trying to use destroyed or invalid brick! Brick id = \"b\"\n"));
    EXPECT_EQ(Run("h.SetHp(6)"), "Trying to use destroyed or invalid brick! Brick id = \"b\"\n");
    EXPECT_EQ(m_Level->GetFallbackBrick().GetHp(), 6);
    EXPECT_EQ(m_Level->GetFallbackBrick().GetPos().x, -1000.0f);
}

TEST_F(SafeBricksTest, AHandleNeverReachesALaterBrickAtTheSameAddress) {
    CSafeBrick handle(m_A.get(), m_Level.get());
    EXPECT_TRUE(handle.IsExists());
    EXPECT_FALSE(CSafeBrick::IsAlive(m_A.get(), m_A->GetSerial() + 1));
    EXPECT_TRUE(CSafeBrick::IsAlive(m_A.get(), m_A->GetSerial()));
}

TEST_F(SafeBricksTest, CreatingAndFindingBricks) {
    ExpectAll({
        {"g_Level.CreateBrick('a', 't', 0, 0).IsExists()", std::string(GoneReport).append("=>false").c_str()},
        {"g_Level.CreateBrick('n', 'missing', 0, 0).IsExists()", std::string(GoneReport).append("=>false").c_str()},
        {"g_Level.EnumBricks()", "3"},
        {"g_Level.CreateBrick('n', 't', 40, 50).GetPos().X", "40"},
        {"g_Level.GetBrick('n').GetPos().Y", "50"},
        {"g_Level.IsBrickExists('n')", "true"},
        {"g_Level.IsBrickExists(g_Level.GetBrickTest('n'))", "true"},
        {"g_Level.IsBrickExists(nil)", "false"},
        {"g_Level.GetBrickTest('zzz')", "nil"},
        {"g_Level.EnumBricks()", "4"},
    });
}

TEST_F(SafeBricksTest, TheIteratorWalksStepsAndStopsOnAGoneBrick) {
    ExpectAll({
        {"(function() local ids, it = '', g_Level.GetAllBricks(); while not it.IsEnd() do "
         "ids = ids .. it.GetId(); it.Next() end; return ids end)()",
         "abc"},
        {"(g_Level.GetAllBricks() + 1).GetId()", "b"},
        {"(g_Level.GetAllBricks() + 3).IsEnd()", "true"},
        {"(g_Level.GetAllBricks() + 9).IsEnd()", "true"},
        {"(g_Level.GetAllBricks() + 0).GetId()", "a"},
        {"(g_Level.GetAllBricks() + -1).GetId()", "a"},
        {"(g_Level.GetAllBricks() + true).GetId()", "b"},
    });
    EXPECT_EQ(Run("it = g_Level.GetAllBricks()\nit.Next()"), "");
    DestroyBrick(m_B);
    ExpectAll({
        {"it.IsEnd()", "true"},
        {"(function() it.Next(); return it.IsEnd() end)()", "true"},
        {"it.GetHp()", "Trying to use destroyed or invalid brick! Brick id = \"b\"\n"
                       "Trying to use destroyed or invalid brick! Brick id = \"b\"\n=>0"},
        {"(it + 1).IsEnd()", "true"},
    });
}

TEST_F(SafeBricksTest, EachUnionIsANewListOfTheScriptsOwn) {
    m_Level->AddToBrickGroup(L"row", m_A);
    m_Level->AddToBrickGroup(L"row", m_C);
    EXPECT_EQ(Run("u = g_Level.PrivateGetBrickUnion('row')"), "");
    ExpectAll({{"u.size()", "2"}, {"u.back().GetId()", "c"}});
    DestroyBrick(m_C);  // the union still holds it
    EXPECT_EQ(Eval("u.back().IsExists()"), "true");
    // A later call (of any state) leaves the list the script holds as it was.
    EXPECT_EQ(Eval("g_Level.PrivateGetBrickUnion('none').size() .. ' ' .. u.size()"), "0 2");
}

TEST_F(SafeBricksTest, TheHandleList) {
    ExpectAll({
        {"SafeBrickVectorT(3).size()", "3"},
        {"SafeBrickVectorT(3).front().IsExists()", "false"},
        {"SafeBrickVectorT().max_size()", "4294967295"},
        {"(function() local l = SafeBrickVectorT(3); l.resize(1); return l.size() end)()", "1"},
        {"(function() local l, h = SafeBrickVectorT(), g_Level.GetBrick('a'); l.push_back(h); "
         "l.push_front(g_Level.GetBrick('b')); l.push_back(h); l.remove(h); return l.size() .. l.front().GetId() end)()",
         "1b"},
        {"(function() local l, o = SafeBrickVectorT(3), SafeBrickVectorT(2); o.front() ; l.merge(o); "
         "return l.size() .. ' ' .. o.size() end)()",
         "5 0"},
        {"(function() local l = g_Level.PrivateGetBrickUnion('none'); return l.empty() end)()", "true"},
        {"(function() local l = SafeBrickVectorT(); l.push_back(g_Level.GetBrick('c')); "
         "local it = l.begin(); return it.value.GetId() end)()",
         "c"},
    });
}

TEST_F(SafeBricksTest, AnElementTakenFromTheListOutlivesEveryEditOfTheList) {
    // front, back, at and an iterator's value are copies of the handle: each edit that frees the
    // list's nodes leaves them usable, naming the same brick.
    const char* const takes[] = {"l.front()", "l.back()", "l.begin().value", "l.rbegin().value"};
    const char* const edits[] = {"l.clear()",           "l.pop_back()",
                                 "l.pop_front()",       "l.erase(l.begin())",
                                 "l.remove(l.front())", "l.assign(0, SafeBrickVectorT(1).front())",
                                 "l.resize(0)",         "l = nil collectgarbage() collectgarbage()"};
    for (const char* take : takes)
        for (const char* edit : edits) {
            const std::string setup =
                std::string("l = SafeBrickVectorT() l.push_back(g_Level.GetBrick('b')) h = ") + take + " " +
                edit;
            ASSERT_EQ(Run(setup), "") << take << " then " << edit;
            EXPECT_EQ(Eval("tostring(h.IsExists()) .. ' ' .. tostring(h.GetId())"), "true b")
                << take << " then " << edit;
        }
    EXPECT_EQ(Eval("__get_typeex(SafeBrickVectorT(1).front())"), "CSafeBrick owned");
}

TEST_F(SafeBricksTest, MisuseOfTheListIsReportedAndDoesNothing) {
    const char* misuse[] = {
        "SafeBrickVectorT().front()", "SafeBrickVectorT().back()", "SafeBrickVectorT().pop_back()",
        "SafeBrickVectorT().pop_front()", "(function() local l = SafeBrickVectorT(); l.erase(l._end()) end)()",
        "(function() local l = SafeBrickVectorT(); return l._end().value end)()",
        "SafeBrickVectorT(4294967295)",
    };
    for (const char* code : misuse) EXPECT_NE(Run(code), "") << code;
}

}  // namespace
}  // namespace tarn::test

namespace tarn::test {
namespace {

TEST_F(SafeBricksTest, ACountedPointerKeepsTheFallbackBrickAcrossTheLevelsClear) {
    // Once for the handle to no brick, once for its use as a brick.
    EXPECT_EQ(Run("held = CBrickPtrT(g_Level.GetBrick('none'))"), Twice(GoneReport));
    m_A.reset();
    m_B.reset();
    m_C.reset();
    m_Level->Clear();  // forgets every brick and releases its count of the fallback brick
    EXPECT_EQ(Eval("held.GetHp()"), "0");
    EXPECT_EQ(Eval("held.GetPos().X"), "-1000");
    EXPECT_EQ(Run("held = nil\ncollectgarbage()"), "");
}

}  // namespace
}  // namespace tarn::test
