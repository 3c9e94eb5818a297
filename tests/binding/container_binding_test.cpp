// The container declaration over a list of bound class elements.
#include "binding/std/container_binding.h"

#include <gtest/gtest.h>

#include <list>
#include <optional>

#include "engine/base/tracked_object.h"
#include "tests/binding/corvid_fixture.h"
#include "tests/binding/test_classes.h"

namespace corvid::test {
namespace {

using VecList = std::list<Vec>;
using P = impl::ContainerIterators<VecList>;

/// A native object a list is part of; its scripts' handles learn when it is destroyed.
struct ListOwner : brio::misc::CTrackedObject {
    VecList list;
};
VecList& ListOf(ListOwner& owner) {
    return owner.list;
}

class ContainerBindingTest : public CorvidTest {
protected:
    ContainerBindingTest() {
        using namespace corvid::impl;
        RegisterTestClasses(*m_Host);
        auto* iterators = corvid::Namespace("VecList")
                              ->AddClass(&DeclareValueProperty<P::Iterator, true>(
                                  *DeclareIteratorClass<P::Iterator>("iterator")))
                              ->AddClass(&DeclareValueProperty<P::ConstIterator, false>(
                                  *DeclareIteratorClass<P::ConstIterator>("const_iterator")))
                              ->AddClass(&DeclareValueProperty<P::ReverseIterator, true>(
                                  *DeclareIteratorClass<P::ReverseIterator>("reverse_iterator")))
                              ->AddClass(&DeclareValueProperty<P::ConstReverseIterator, false>(
                                  *DeclareIteratorClass<P::ConstReverseIterator>("const_reverse_iterator")));
        auto* owner = new CustomClass<ListOwner>("ListOwner");
        owner->DeclareMethod("List", &ListOf);
        auto* root = corvid::Namespace("")
                         ->AddNamespace(iterators)
                         ->AddClass(DeclareContainerClass<VecList>("VecList"))
                         ->AddClass(owner);
        m_Host->Insert(corvid::Namespace("cont")->AddNamespace(root));
        m_List = {Vec(1), Vec(2), Vec(3)};
        CreateCustomLuaVariable<ByPtr, VecList>(m_L, m_Host, &m_List);
        lua_setglobal(m_L, "l");
    }
    VecList m_List;
};

TEST_F(ContainerBindingTest, IteratorsReachTheElementsInPlace) {
    EXPECT_EQ(Eval("l.size()"), "3");
    EXPECT_EQ(Eval("l.begin().value.x"), "1");
    EXPECT_EQ(Eval("l.rbegin().value.x"), "3");
    EXPECT_EQ(Eval("(function() local i = l.begin(); i.inc(); i.inc(); i.inc(); return i == l._end() end)()"),
              "true");
    ASSERT_EQ(Run("l.begin().value.x = 10; l.rbegin().value = 30"), "");  // 30 builds a temporary Vec
    EXPECT_DOUBLE_EQ(m_List.front().x, 10.0);
    EXPECT_DOUBLE_EQ(m_List.back().x, 30.0);
    EXPECT_EQ(Eval("__get_typeex(__const(l).begin())"), "cont.VecList.const_iterator owned");
    EXPECT_EQ(Eval("__get_typeex(__const(l).begin().value)"), "test.Vec const");
    EXPECT_EQ(Run("__const(l).begin().value = 1"),
              "FreePropertyClass::PerformNewIndexOperator: can't assign - no setter available.\n");
}

TEST_F(ContainerBindingTest, EditsThroughPositionsAndRanges) {
    EXPECT_EQ(Eval("l.erase(l.begin()).value.x"), "2");
    ASSERT_EQ(Run("c = cont.VecList(l); l.insert(l._end(), c.rbegin(), c.rend())"), "");
    EXPECT_EQ(Eval("l.size()"), "4");
    EXPECT_DOUBLE_EQ(m_List.back().x, 2.0);
    ASSERT_EQ(Run("l.insert(l.begin(), l.begin(), l._end())"), "");
    EXPECT_EQ(m_List.size(), 8u);
    ASSERT_EQ(Run("e = cont.VecList(); e.swap(l)"), "");
    EXPECT_TRUE(m_List.empty());
    EXPECT_EQ(Eval("e.size()"), "8");
    ASSERT_EQ(Run("e.erase(e.begin(), e._end())"), "");
    EXPECT_EQ(Eval("e.empty()"), "true");
}

// A list that goes with its native owner takes its elements along, though no edit ended their
// edition; a new owner's list at the same address has elements of its own.
TEST_F(ContainerBindingTest, ANewListAtAGoneListsAddressRevivesNoElement) {
    std::optional<ListOwner> slot;
    const auto place = [&](double x) {
        slot.emplace();
        slot->list = {Vec(x)};
        impl::CreateCustomLuaVariable<impl::ByPtr, ListOwner>(m_L, m_Host, &*slot);
        lua_setglobal(m_L, "owner");
    };
    place(1);
    ASSERT_EQ(Run("old = owner.List().begin().value assert(old.x == 1)"), "");
    const void* address = &slot->list;
    slot.reset();
    place(7);
    ASSERT_EQ(&slot->list, address);
    EXPECT_NE(Run("local x = old.x").find("the object is gone"), std::string::npos);
    EXPECT_EQ(Eval("owner.List().begin().value.x"), "7");
    ASSERT_EQ(Run("new = owner.List().begin().value"), "");
    slot.reset();
    EXPECT_NE(Run("local x = new.x").find("the object is gone"), std::string::npos);
}

// A list a script owns ends its elements' edition when it is collected: making and dropping lists
// leaves no edition behind.
TEST_F(ContainerBindingTest, AScriptsListEndsItsEditionWhenCollected) {
    ASSERT_EQ(Run("collectgarbage()"), "");
    const std::size_t before = impl::EditionCount();
    ASSERT_EQ(Run("for i = 1, 50 do local c = cont.VecList(l); local e = c.begin().value; e.x = i end\n"
                  "collectgarbage() collectgarbage()"),
              "");
    EXPECT_EQ(impl::EditionCount(), before);
}

}  // namespace
}  // namespace corvid::test
