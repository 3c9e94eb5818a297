#include "engine/core/settings_group.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/log_service.h"

namespace brio::core {
namespace {

using Ptr = CSettingsGroup::Ptr;

Ptr Make(const wchar_t* name) {
    return Ptr(new CSettingsGroup(name));
}

TEST(SettingsGroup, MissingLookupsGiveEmptyResults) {
    CSettingsGroup group(L"g");
    group.AddAttribute(L"empty", L"");
    EXPECT_FALSE(group.IsValue(L"missing"));
    EXPECT_EQ(group.GetValue(L"missing"), L"");
    EXPECT_TRUE(group.IsValue(L"empty"));
    EXPECT_EQ(group.GetValue(L"empty"), L"");
    EXPECT_EQ(group.GetAttribute(1), L"");  // index equal to the count
    EXPECT_EQ(&group.GetChild(L"none"), &CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(group.GetChildRef(L"none"), nullptr);
    EXPECT_EQ(&group.GetFirstChild(), &CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(&group.GetNamedChild(L"none"), &CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(&group.GetChildByAttribute(L"a", L"b", L"c"), &CSettingsGroup::GetEmptyGroup());
    EXPECT_EQ(CSettingsGroup::GetEmptyGroup().GetId(), L"");
    EXPECT_EQ(CSettingsGroup::GetEmptyGroup().EnumChildren(), 0u);
}

TEST(SettingsGroup, DuplicateAttributesKeepInsertionOrder) {
    CSettingsGroup group(L"g");
    group.AddAttribute(std::wstring(L"k"), std::wstring(L"first"));
    group.AddAttribute(L"other", L"x");
    group.AddAttribute(L"k", L"second");
    ASSERT_EQ(group.EnumAttributes(), 3u);
    EXPECT_EQ(group.GetAttribute(0), L"k");
    EXPECT_EQ(group.GetAttribute(1), L"other");
    EXPECT_EQ(group.GetAttribute(2), L"k");
    EXPECT_EQ(group.GetValue(L"k"), L"first");
    EXPECT_EQ(group.GetValue(L"K"), L"");  // case-sensitive
}

TEST(SettingsGroup, ChildSearchesArePreOrderAndCountDirectChildren) {
    CSettingsGroup root;
    Ptr a = Make(L"A"), b = Make(L"X"), d = Make(L"X");
    a->AddChild(b);
    root.AddChild(a);
    root.AddChild(d);
    b->AddAttribute(L"id", L"b");
    d->AddAttribute(L"id", L"d");
    EXPECT_EQ(root.GetChildRef(L"X", true), b.get());
    EXPECT_EQ(root.GetChildRef(L"X", false), d.get());
    EXPECT_EQ(root.EnumChildren(), 2u);
    EXPECT_EQ(root.EnumChildren(L"X"), 1u);
    EXPECT_EQ(root.GetChildByAttributeRef(L"X", L"id", L"d", true), d.get());
    EXPECT_EQ(root.GetChildByAttributeRef(L"X", L"id", L"b", false), nullptr);
    EXPECT_EQ(root.GetChildByAttributeRef(L"X", L"id", L"b", true), b.get());
    EXPECT_EQ(root.GetFirstChildRef(), a.get());
}

TEST(SettingsGroup, NextSibling) {
    CSettingsGroup root;
    Ptr a = Make(L"a"), b = Make(L"b"), unnamed = Make(L"");
    root.AddChild(a);
    root.AddChild(unnamed);
    root.AddChild(b);
    EXPECT_EQ(a->GetNextSiblingRef(), unnamed.get());
    EXPECT_EQ(unnamed->GetNextSiblingRef(), nullptr);  // empty name
    EXPECT_EQ(b->GetNextSiblingRef(), nullptr);        // last
    EXPECT_EQ(root.GetNextSiblingRef(), nullptr);      // root
    EXPECT_EQ(&b->GetNextSibling(), &CSettingsGroup::GetEmptyGroup());
    root.RemoveChild(*unnamed);
    EXPECT_EQ(a->GetNextSiblingRef(), b.get());  // positions changed
}

TEST(SettingsGroup, NamedIndexAndRemoval) {
    CSettingsGroup root;
    Ptr plain = Make(L"item"), named = Make(L"item"), deep = Make(L"leaf");
    root.AddChild(plain);
    root.AddChild(named, L"big");
    named->AddChild(deep, L"inner");
    EXPECT_EQ(root.GetChildRef(L"item"), plain.get());
    EXPECT_EQ(root.GetNamedChildRef(L"big"), named.get());
    EXPECT_EQ(root.GetNamedChildRef(L"item"), nullptr);  // plain child is not indexed
    EXPECT_EQ(root.GetNamedChildRef(L"inner"), nullptr);
    EXPECT_EQ(root.GetNamedChildRef(L"inner", true), deep.get());

    CSettingsGroup stranger(L"item");
    root.RemoveChild(stranger);  // not a child: nothing happens
    EXPECT_EQ(root.EnumChildren(), 2u);

    root.RemoveChild(*named);
    EXPECT_EQ(named->GetParent(), nullptr);
    EXPECT_EQ(root.EnumChildren(), 1u);
    EXPECT_EQ(root.GetNamedChildRef(L"big"), nullptr);
    EXPECT_EQ(named.use_count(), 1);  // both references of the tree are gone
}

TEST(SettingsGroup, ChildrenOutlivingTheirParentForgetIt) {
    Ptr child = Make(L"c");
    {
        CSettingsGroup parent(L"p");
        parent.AddChild(child);
        parent.AddChild(Make(L"d"));
        EXPECT_EQ(child->GetParent(), &parent);
    }
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetNextSiblingRef(), nullptr);
}

TEST(SettingsGroup, CopyToAppendsChildrenAndReplacesAttributes) {
    CSettingsGroup source(L"src");
    source.AddAttribute(L"a", L"1");
    source.AddAttribute(L"a", L"2");
    Ptr first = Make(L"one"), second = Make(L"two");
    second->AddChild(Make(L"grand"));
    first->AddAttribute(L"v", L"x");
    source.AddChild(first);
    source.AddChild(second, L"second");

    CSettingsGroup target(L"dst");
    target.AddAttribute(L"old", L"gone");
    target.AddChild(Make(L"kept"));
    source.CopyTo(target);

    EXPECT_EQ(target.GetId(), L"src");
    ASSERT_EQ(target.EnumAttributes(), 2u);
    EXPECT_FALSE(target.IsValue(L"old"));
    EXPECT_EQ(target.GetValue(L"a"), L"1");
    ASSERT_EQ(target.EnumChildren(), 3u);
    EXPECT_EQ(target.GetFirstChild().GetId(), L"kept");
    const CSettingsGroup* copy = target.GetChildRef(L"one");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, first.get());
    EXPECT_EQ(copy->GetValue(L"v"), L"x");
    EXPECT_EQ(copy->GetParent(), &target);
    EXPECT_EQ(target.GetNamedChild(L"second").GetChild(L"grand").GetId(), L"grand");
    EXPECT_EQ(source.EnumChildren(), 2u);  // the source is untouched
}

TEST(SettingsGroup, CopyIntoOwnDescendantTerminates) {
    CSettingsGroup root(L"r");
    Ptr child = Make(L"c");
    root.AddChild(child);
    root.CopyTo(*child);
    EXPECT_EQ(child->GetId(), L"r");
    EXPECT_EQ(child->EnumChildren(), 1u);
}

// Scripts can chain groups to any depth: searching, copying and destroying such a chain must not
// recurse (a recursion this deep overflows the stack, the more so under the sanitizers).
TEST(SettingsGroup, DeepChainsAreWalkedWithoutRecursion) {
    constexpr int Depth = 300000;
    Ptr root = Make(L"root");
    CSettingsGroup* last = root.get();
    Ptr middle;
    for (int i = 0; i < Depth; ++i) {
        Ptr next = Make(L"link");
        last->AddChild(next, L"n");
        last = next.get();
        if (i == Depth / 2) middle = next;
    }
    last->AddAttribute(L"k", L"v");
    last->AddChild(Make(L"end"), L"end");
    EXPECT_EQ(root->GetChildRef(L"missing", true), nullptr);
    EXPECT_EQ(root->GetChildRef(L"end", true)->GetParent(), last);
    EXPECT_EQ(root->GetChildByAttributeRef(L"link", L"k", L"v", true), last);
    EXPECT_EQ(root->GetNamedChildRef(L"end", true)->GetId(), L"end");
    EXPECT_EQ(root->GetNamedChildRef(L"missing", true), nullptr);

    CSettingsGroup copy;
    root->CopyTo(copy);
    EXPECT_EQ(copy.GetId(), L"root");
    const CSettingsGroup* copiedEnd = copy.GetNamedChildRef(L"end", true);
    ASSERT_NE(copiedEnd, nullptr);
    EXPECT_EQ(copiedEnd->GetParent()->GetValue(L"k"), L"v");

    // A group kept elsewhere survives the chain's destruction with its own subtree.
    root.reset();
    EXPECT_EQ(middle->GetParent(), nullptr);
    EXPECT_EQ(middle->GetNamedChildRef(L"end", true)->GetId(), L"end");
    middle.reset();
}

TEST(SettingsGroup, ValueReaders) {
    test::LogService& log = test::LogService::Instance();
    CSettingsGroup g(L"g");
    g.AddAttribute(L"f", L"1.5");
    g.AddAttribute(L"i", L"-42");
    g.AddAttribute(L"u", L"7");
    g.AddAttribute(L"e", L"");
    g.AddAttribute(L"blank", L" 1.5");
    g.AddAttribute(L"word", L"abc");
    g.AddAttribute(L"t", L"true");
    g.AddAttribute(L"T", L"True");
    g.AddAttribute(L"s", L"text");
    g.AddAttribute(L"nan", L"nan");
    g.AddAttribute(L"inf", L"-inf");
    g.AddAttribute(L"big", L"3000000000");

    EXPECT_FLOAT_EQ(g.GetFloatValue(L"f"), 1.5f);
    EXPECT_EQ(g.GetIntValue(L"i"), -42);
    EXPECT_EQ(g.GetIntValue(L"e"), 0);
    EXPECT_EQ(g.GetIntValue(L"missing"), 0);
    EXPECT_EQ(g.GetFloatValue(L"word"), 0.0f);  // logged, never thrown
    EXPECT_EQ(g.GetValueCopy(L"s"), L"text");
    EXPECT_EQ(g.GetNarrowValue(L"s"), "text");
    EXPECT_EQ(g.GetNarrowValue(L"missing"), "");

    struct Case {
        const wchar_t* name;
        float initial;
        float expected;
    };
    const Case floats[] = {
        {L"f", 9.0f, 1.5f},     {L"e", 9.0f, 0.0f},    {L"missing", 9.0f, 9.0f},
        {L"blank", 9.0f, 9.0f}, {L"word", 9.0f, 9.0f}, {L"i", 9.0f, -42.0f},
        {L"nan", 9.0f, 9.0f},   {L"inf", 9.0f, 9.0f},  {L"big", 9.0f, 3.0e9f},
    };
    for (const Case& c : floats) {
        float out = c.initial;
        g.ReadValue(c.name, out);
        EXPECT_FLOAT_EQ(out, c.expected) << c.name;
    }

    int i = 5;
    g.ReadValue(L"i", i);
    EXPECT_EQ(i, -42);
    i = 5;
    g.ReadValue(L"f", i);  // not an integer text: kept
    EXPECT_EQ(i, 5);
    g.ReadValue(L"big", i);  // saturated, not wrapped
    EXPECT_EQ(i, 2147483647);

    unsigned int u = 1;
    g.ReadValue(L"u", u);
    EXPECT_EQ(u, 7u);
    g.ReadValue(L"i", u);  // a negative number saturates at 0
    EXPECT_EQ(u, 0u);
    g.ReadValue(L"e", u);
    EXPECT_EQ(u, 0u);

    bool b = false;
    g.ReadValue(L"t", b);
    EXPECT_TRUE(b);
    g.ReadValue(L"T", b);
    EXPECT_FALSE(b);
    b = true;
    g.ReadValue(L"missing", b);
    EXPECT_TRUE(b);

    std::wstring w = L"default";
    g.ReadValue(L"missing", w);
    EXPECT_EQ(w, L"default");
    g.ReadValue(L"s", w);
    EXPECT_EQ(w, L"text");
    std::string narrow = "default";
    g.ReadNarrowValue(L"missing", narrow);
    EXPECT_EQ(narrow, "default");
    g.ReadNarrowValue(L"e", narrow);
    EXPECT_EQ(narrow, "");
    EXPECT_TRUE(
        log.HasRecord(L"core", Warning, L"value \"abc\" of attribute word in group g is not a number"));
}

}  // namespace
}  // namespace brio::core
