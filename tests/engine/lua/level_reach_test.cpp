// The reach, bounded and priced lists made from what registrations state of their calls' work.
#include "engine/lua/level_reach.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "binding/corvid/corvid.h"

namespace {

using brio::lua::CallWork;
using brio::lua::Reaches;

struct CCounter {
    int value = 0;
    int Get() const { return value; }
    void Add(int n) { value += n; }
    void AddTwice(int n, int m) { value += n + m; }
    bool operator==(const CCounter& other) const { return value == other.value; }
};
struct CUnreached {
    int Get() const { return 0; }
};
int Twice(int n) {
    return 2 * n;
}

TEST(LevelReachTest, IsMadeFromTheWorkEachRegistrationStatesAndLeavesOutWhatStatesNone) {
    auto* counter = new corvid::impl::CustomClass<CCounter>("CCounter");
    counter->DeclareConstructor<>()
        .Work(CallWork::Priced, "an object made")
        .DeclareMethod("Get", &CCounter::Get)
        .Work(CallWork::Bounded, "a value kept")
        .DeclareMethod("Add", &CCounter::Add)
        .Work(CallWork::Priced, "by n")
        .DeclareMethod("Mixed", &CCounter::Add)
        .Work(CallWork::Bounded, "one overload of two")
        .DeclareMethod("Mixed", &CCounter::AddTwice)
        .DeclareMethod("Silent", &CCounter::Get)
        .DeclareOperator<corvid::impl::OpEq, 1, 1, corvid::impl::ConstSelfTypeTag>()
        .Work(CallWork::Bounded, "a comparison")
        .DeclareMember("value", &CCounter::value)
        .Work(CallWork::Bounded, "a value kept");
    auto* unreached = new corvid::impl::CustomClass<CUnreached>("CUnreached");
    unreached->DeclareMethod("Get", &CUnreached::Get);
    const std::unique_ptr<corvid::impl::DeclaratedNamespace> root(
        corvid::Namespace("")
            ->AddNamespace(corvid::Namespace("lib")->AddClass(counter)->AddFunction(
                corvid::Function("Twice", &Twice)->Work(CallWork::Bounded, "a product")))
            ->AddClass(unreached)
            ->AddFunction(corvid::Function("Quiet", &Twice))
            ->AddFunction(corvid::Function("Half", &Twice)->Work(CallWork::Bounded, "a product"))
            ->AddFunction(corvid::Function("Half", &Twice)));
    const brio::lua::DeclaredReach lists =
        brio::lua::MakeDeclaredReach(*root, {{"", CallWork::None, "g_Level", false}});
    ASSERT_STREQ(lists.reach.front().item, "");

    const struct {
        const char* item;
        const char* member;
        bool reached, bounded, priced;
    } cases[] = {
        {"lib.CCounter", nullptr, true, false, false},
        {"lib.CCounter", "()", true, false, true},
        {"lib.CCounter", "Get", true, true, false},
        {"lib.CCounter", "Add", true, false, true},
        {"lib.CCounter", "__eq", true, true, false},
        {"lib.CCounter", "value", true, true, false},
        {"lib.CCounter", "__gc", false, true, false},    // an object's own calls
        {"lib.CCounter", "Mixed", false, false, false},  // an overload states none
        {"lib.CCounter", "Silent", false, false, false},
        {"CUnreached", nullptr, false, false, false},  // none of its calls states its work
        {"lib", "Twice", true, true, false},
        {"", "Quiet", false, false, false},
        {"", "Half", false, false, false},
        {"", "g_Level", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ":" + (c.member ? c.member : ""));
        EXPECT_EQ(Reaches(lists.reach, c.item, c.member), c.reached);
        if (!c.member) continue;
        EXPECT_EQ(Reaches(lists.bounded, c.item, c.member), c.bounded);
        EXPECT_EQ(Reaches(lists.priced, c.item, c.member), c.priced);
    }
}

TEST(LevelReachTest, AWorkDeclarationFollowsARegisteredCall) {
    corvid::impl::CustomClass<CCounter> cls("CCounter");
    EXPECT_THROW(cls.Work(CallWork::Bounded, "nothing registered"), std::logic_error);
    cls.DeclareMethod("Get", &CCounter::Get).AddEnumConstant("One", 1);
    EXPECT_THROW(cls.Work(CallWork::Bounded, "a constant"), std::logic_error);
}

}  // namespace
