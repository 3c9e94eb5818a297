// Every bound call of a host that counts its objects' heap memory passes one guard: the only overload
// of a name, a kept closure of it, an overload found through a base class, a scored overload and a
// global function. What each call grows is counted, every object of it, also when the call ends
// with a Lua error or a C++ exception; a call that only reads needs no room.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "binding/corvid/corvid.h"
#include "tests/binding/corvid_fixture.h"

namespace corvid::test {
namespace {

struct Bag {
    virtual ~Bag() = default;
    void Grow(int bytes) { items.resize(items.size() + static_cast<std::size_t>(bytes)); }
    /// Grows, then fails the script call with a Lua error.
    void GrowAndFail(int bytes);
    /// Grows, then throws a C++ exception.
    void GrowAndThrow(int bytes) {
        Grow(bytes);
        throw std::runtime_error("thrown after growing");
    }
    void GrowScored(int bytes) { Grow(bytes); }
    void GrowScored(const char*) {}
    int Size() const { return static_cast<int>(items.size()); }
    std::vector<char> items;
    int tag = 0;
};

struct DerivedBag : Bag {};

lua_State* g_Failing = nullptr;

void Bag::GrowAndFail(int bytes) {
    Grow(bytes);
    luaL_error(g_Failing, "failed after growing");
}

void GrowBoth(Bag& a, Bag& b, int bytes) {
    a.Grow(bytes);
    b.Grow(bytes);
}

template <class B>
std::size_t BagFootprint(const B& bag) {
    return bag.items.capacity();
}

/// Counts what its objects hold and refuses a call past its limit.
class CountingHost : public CHost {
public:
    explicit CountingHost(lua_State* L) : CHost(L) { SetCountsEngineMemory(true); }
    void CountEngineMemory(lua_State* L, std::ptrdiff_t delta, bool mayRaise) override {
        counted += delta;
        if (mayRaise && counted > limit) luaL_error(L, "not enough memory");
    }
    void CheckEngineMemory(lua_State* L, std::size_t room) override {
        if (counted + static_cast<std::ptrdiff_t>(room) > limit) luaL_error(L, "not enough memory");
    }
    void SettleBoundCall(lua_State* L) override {
        ++settled;
        if (counted > limit) luaL_error(L, "not enough memory");
    }
    std::ptrdiff_t counted = 0;
    std::ptrdiff_t limit = 1 << 30;
    int settled = 0;
};

class GuardTest : public CorvidTest {
protected:
    GuardTest() {
        delete m_Host;
        m_Host = m_Counting = new CountingHost(m_L);
        g_Failing = m_L;
        auto* bag = new impl::CustomClass<Bag>("Bag");
        bag->DeclareFootprint<&BagFootprint<Bag>>()
            .DeclareConstructor<>()
            .DeclareMethod("Grow", &Bag::Grow)
            .DeclareMethod("GrowAndFail", &Bag::GrowAndFail)
            .DeclareMethod("GrowAndThrow", &Bag::GrowAndThrow)
            .DeclareMethod("GrowScored", static_cast<void (Bag::*)(int)>(&Bag::GrowScored))
            .DeclareMethod("GrowScored", static_cast<void (Bag::*)(const char*)>(&Bag::GrowScored))
            .DeclareMethod("Size", &Bag::Size)
            .DeclareMember("tag", &Bag::tag);
        m_Host->Insert(Namespace("")->AddClass(bag));
        auto* derived = new impl::CustomClass<DerivedBag>("DerivedBag");
        derived->DeclareFootprint<&BagFootprint<DerivedBag>>().DeclareConstructor<>().DeclareBase<Bag>();
        m_Host->Insert(Namespace("")->AddClass(derived));
        m_Host->Insert(Namespace("")->AddFunction(Function("GrowBoth", &GrowBoth)));
    }
    /// The footprints of the distinct bags among the globals b and c.
    std::ptrdiff_t Footprints() {
        std::ptrdiff_t sum = 0;
        const impl::UserdataRecord* seen = nullptr;
        for (const char* name : {"b", "c"}) {
            lua_getglobal(m_L, name);
            const impl::UserdataRecord* record = impl::ToRecord(m_L, -1);
            if (record && record != seen)
                sum += static_cast<std::ptrdiff_t>(record->cls->FootprintOf(record->object));
            seen = record;
            lua_pop(m_L, 1);
        }
        return sum;
    }

    CountingHost* m_Counting;
};

TEST_F(GuardTest, WhatEveryKindOfBoundCallGrowsIsCounted) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"the only overload of its name", "b = Bag() for i = 1, 100 do b.Grow(1000) end"},
        {"a kept closure of it", "b = Bag() local grow = b.Grow for i = 1, 100 do grow(1000) end"},
        {"found through a base class", "b = DerivedBag() for i = 1, 100 do b.Grow(1000) end"},
        {"a scored overload", "b = Bag() for i = 1, 100 do b.GrowScored(1000) end"},
        {"a global function of two objects",
         "b, c = Bag(), Bag() for i = 1, 100 do GrowBoth(b, c, 1000) end"},
        {"one object passed twice", "b = Bag() for i = 1, 100 do GrowBoth(b, b, 1000) end"},
        {"growth before a Lua error",
         "b = Bag() for i = 1, 100 do assert(not pcall(b.GrowAndFail, 1000)) end"},
        {"growth before a C++ exception",
         "b = Bag() for i = 1, 100 do local ok, e = pcall(b.GrowAndThrow, 1000)\n"
         "assert(not ok and e:find('C++ exception in', 1, true)) end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Run("b, c = nil, nil"), "");
        Collect();
        m_Counting->counted = 0;
        ASSERT_EQ(Run(c.script), "");
        EXPECT_GE(Footprints(), 100000);
        EXPECT_EQ(m_Counting->counted, Footprints());
    }
}

TEST_F(GuardTest, ACallThatOnlyReadsNeedsNoRoomAndOneThatChangesDoes) {
    ASSERT_EQ(Run("b = Bag() b.Grow(100000)"), "");
    m_Counting->limit = m_Counting->counted + 1000;
    EXPECT_EQ(Eval("b.Size()"), "100000");
    EXPECT_EQ(Eval("b.tag"), "0");
    EXPECT_NE(Run("b.Grow(1)").find("not enough memory"), std::string::npos);
    EXPECT_EQ(Eval("b.Size()"), "100000");
    // Every guarded call is settled once, also the refused and the failing ones.
    const int settled = m_Counting->settled;
    ASSERT_EQ(Run("pcall(b.GrowAndFail, 0) b.Size()"), "");
    EXPECT_EQ(m_Counting->settled, settled + 1);  // the failing call raised before its settling
}

}  // namespace
}  // namespace corvid::test
