// Script handles whose native object is destroyed elsewhere, handles to parts of script-owned objects,
// per-object method tables, and the single-overload fast path keeping the matching rules.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "engine/base/tracked_object.h"
#include "engine/misc/ref_counted_obj.h"
#include "tests/binding/corvid_fixture.h"

namespace corvid::test {
namespace {

constexpr const char* Released = "ParameterMatcher::ExtractParam: panic - the object is gone.\n";

/// A tracked node whose children belong to it; the registry below destroys nodes from native code.
struct Node : brio::misc::CTrackedObject {
    explicit Node(int v = 0) : value(v) {}

    int Get() const { return value; }
    int Sum(const Node& other) const { return value + other.value; }
    Node& AddChild(int v) {
        children.push_back(std::make_unique<Node>(v));
        return *children.back();
    }
    Node* Child(int i) {
        return i >= 0 && i < static_cast<int>(children.size()) ? children[i].get() : nullptr;
    }
    void ClearChildren() { children.clear(); }
    int Negate() const { return -value; }

    int value;
    std::vector<std::unique_ptr<Node>> children;
};

bool operator==(const Node& a, const Node& b) {
    return a.value == b.value;
}

std::unique_ptr<Node> g_Native;

Node* Native() {
    if (!g_Native) g_Native = std::make_unique<Node>(7);
    return g_Native.get();
}
void DestroyNative() {
    g_Native.reset();
}
int Value(const Node& node) {
    return node.value;
}
double Low32(unsigned long value) {
    return static_cast<double>(value);
}

/// Built implicitly from a text.
struct Label {
    Label(const char* t) : text(t ? t : "") {}  // NOLINT: implicit on purpose
    std::string text;
};

/// A counted object, and a holder that takes it over or refuses it.
struct Gadget : brio::misc::CRefCountedObj {
    int Uses() const { return GetRefCount(); }
};
boost::intrusive_ptr<Gadget> g_Kept;
void Offer(Gadget* gadget, bool take) {
    if (take) g_Kept = gadget;
}
void DropKept() {
    g_Kept.reset();
}

struct Pair {
    int Add(int a, int b) const { return a + b; }
    const char* Pick(int) const { return "int"; }
    const char* Pick(const char*) const { return "text"; }
    int Named(const Label& label) const { return static_cast<int>(label.text.size()); }
};

class HandleTest : public CorvidTest {
protected:
    HandleTest() {
        auto* node = new impl::CustomClass<Node>("Node");
        node->DeclareConstructor<int>()
            .DeclareMethod("Get", &Node::Get)
            .DeclareMethod("Sum", &Node::Sum)
            .DeclareMethod("AddChild", &Node::AddChild)
            .DeclareMethod("Child", &Node::Child)
            .DeclareMethod("ClearChildren", &Node::ClearChildren)
            .DeclareMember("value", &Node::value)
            .DeclareOperator<impl::OpEq, 1, 1, impl::ConstSelfTypeTag>()
            .DeclareOperatorMethod(impl::OpUnm, &Node::Negate);
        auto* pair = new impl::CustomClass<Pair>("Pair");
        pair->DeclareConstructor<>()
            .DeclareMethod("Add", &Pair::Add)
            .DeclareMethod("Pick", static_cast<const char* (Pair::*)(int) const>(&Pair::Pick))
            .DeclareMethod("Pick", static_cast<const char* (Pair::*)(const char*) const>(&Pair::Pick))
            .DeclareMethod("Named", &Pair::Named);
        auto* gadget = new impl::CustomClass<Gadget>("Gadget");
        gadget->DeclareConstructor<>().DeclareMethod("Uses", &Gadget::Uses);
        auto* label = new impl::CustomClass<Label>("Label");
        label->DeclareConstructor<const char*>();
        m_Host->Insert(corvid::Namespace("h")
                           ->AddClass(node)
                           ->AddClass(pair)
                           ->AddClass(label)
                           ->AddClass(gadget)
                           ->AddFunction(corvid::Function("Offer", &Offer, impl::NewAdoptPolicy(1)))
                           ->AddFunction(corvid::Function("DropKept", &DropKept))
                           ->AddFunction(corvid::Function("Native", &Native))
                           ->AddFunction(corvid::Function("DestroyNative", &DestroyNative))
                           ->AddFunction(corvid::Function("Value", &Value))
                           ->AddFunction(corvid::Function("Low32", &Low32)));
    }
    ~HandleTest() override {
        g_Native.reset();
        g_Kept.reset();
    }

    struct Case {
        const char* expression;
        const char* result;
    };
    void ExpectAllEqual(std::initializer_list<Case> cases) {
        for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
};

TEST_F(HandleTest, EveryUseOfADestroyedObjectGivesTheReleasedReport) {
    ASSERT_EQ(Run("n = h.Native(); get = n.Get; other = h.Node(1); alias = __cast_unsafe(n, 'h.Node')\n"
                  "h.DestroyNative()"),
              "");
    for (const char* code : {"n.Get()", "get()", "alias.Get()", "local v = n.value", "n.value = 3",
                             "local e = (n == other)", "local m = -n", "h.Value(n)", "other.Sum(n)"}) {
        EXPECT_EQ(Run(code), Released) << code;
    }
    // Collecting the released handle touches nothing.
    EXPECT_EQ(Run("n = nil; get = nil; alias = nil; collectgarbage()"), "");
    EXPECT_EQ(Eval("other.Get()"), "1");
}

TEST_F(HandleTest, AHandleToAPartKeepsItsScriptOwnedOwnerAlive) {
    // The pattern of a tree built in a local function, one part of it returned.
    ASSERT_EQ(Run("function make() local root = h.Node(1); root.AddChild(2); root.AddChild(3)\n"
                  "  return root.Child(1) end\n"
                  "c = make(); collectgarbage(); collectgarbage()"),
              "");
    EXPECT_EQ(Eval("c.Get()"), "3");
    // A part of a part is kept by the same owner; chained results do not pile up keepers.
    ASSERT_EQ(Run("local r = h.Node(5); d = r.AddChild(6).AddChild(8); r = nil; collectgarbage()"), "");
    EXPECT_EQ(Eval("d.Get()"), "8");
    // A part its owner destroyed is released, while the owner stays usable.
    ASSERT_EQ(Run("r = h.Node(1); p = r.AddChild(2); r.ClearChildren()"), "");
    EXPECT_EQ(Run("p.Get()"), Released);
    EXPECT_EQ(Eval("r.Get()"), "1");
}

TEST_F(HandleTest, ACountedObjectGivenUpGoesToItsTakerOrBackToTheScript) {
    ASSERT_EQ(Run("kept = h.Gadget(); refused = h.Gadget(); h.Offer(kept, true); h.Offer(refused, false)"), "");
    ExpectAllEqual({{"__get_typeex(refused)", "h.Gadget owned"},
                    {"refused.Uses()", "1"},
                    {"__get_typeex(kept)", "h.Gadget"},
                    {"kept.Uses()", "1"}});
    ASSERT_EQ(Run("h.DropKept()"), "");
    EXPECT_EQ(Run("kept.Uses()"), Released);
    EXPECT_EQ(Run("kept = nil; refused = nil; collectgarbage()"), "");
}

TEST_F(HandleTest, MethodsAreCachedPerObjectAndPropertiesAreNot) {
    // An object's first lookup caches nothing (a temporary is looked up once); the second caches.
    ASSERT_EQ(Run("a = h.Node(1); b = h.Node(2); first = a.Get; fa = a.Get"), "");
    ExpectAllEqual({{"a.Get == fa", "true"},
                    {"first()", "1"},
                    {"a.Get == b.Get", "false"},
                    {"b.Get()", "2"},
                    {"a.value", "1"},
                    {"a == h.Node(1)", "true"},
                    {"-b", "-2"}});
    ASSERT_EQ(Run("a.value = 4"), "");
    EXPECT_EQ(Eval("a.value"), "4");
    EXPECT_EQ(Eval("fa()"), "4");
    EXPECT_EQ(Run("local x = a[1]"), "MetaOperatorIndex: panic - currently supports only string indexes.\n");
    EXPECT_EQ(Run("local x = a.Missing"), "MetaOperatorIndex: error - unknown symbol Missing.\n");
    // Scripts cannot reach the metamethods (a gc handler called by a script would free what parts keep).
    ExpectAllEqual({{"getmetatable(a)", "false"}, {"getmetatable(h.Node(3))", "false"}});
}

TEST_F(HandleTest, OneOverloadMatchedExactlyAndEveryOtherCallScoreTheSame) {
    ASSERT_EQ(Run("p = h.Pair()"), "");
    ExpectAllEqual({{"p.Add(2, 3)", "5"},
                    {"p.Add(true, 3)", "4"},  // a conversion, through the full scoring
                    {"p.Pick(1)", "int"},
                    {"p.Pick('x')", "text"},
                    {"p.Named('xyz')", "3"},  // an implicit construction
                    {"h.Low32(4294967296 + 5)", "5"}});
    // A negative number is no unsigned value: refused by the matching, not wrapped around.
    EXPECT_NE(Run("h.Low32(-1)").find("Caused by: no one can be used."), std::string::npos);
    const std::string error = Run("p.Add(1)");
    EXPECT_NE(error.find("Can't match method to call 'h.Pair.Add'"), std::string::npos) << error;
    EXPECT_NE(Run("p.Add('a', 'b')").find("Caused by: no one can be used."), std::string::npos);
}

}  // namespace
}  // namespace corvid::test
