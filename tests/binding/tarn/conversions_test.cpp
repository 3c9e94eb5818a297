// The value conversions the game interface relies on, through functions of each parameter kind:
// numbers, booleans, texts and wide strings, and the cost rule of overloads.
#include <gtest/gtest.h>

#include "tests/binding/tarn/tarn_fixture.h"

namespace tarn::test {
namespace {

struct ProbeValue {
    ProbeValue(int v) : value(v) {}  // NOLINT: scripts convert numbers implicitly
    int value;
};

int Int(int n) { return n; }
unsigned Unsigned(unsigned n) { return n; }
bool Bool(bool b) { return b; }
const char* Text(const char* text) { return text ? text : "null"; }
int Wide(const std::wstring& text) { return static_cast<int>(text.size()); }
const char* ByValueAndBool(const ProbeValue&, bool) { return "cost 3 x 1"; }
const char* ByBoolAndInt(bool, int) { return "cost 2 x 2"; }

class ConversionsTest : public TarnBindingTest {
protected:
    ConversionsTest() {
        auto* probe = new corvid::impl::CustomClass<ProbeValue>("ProbeValue");
        probe->DeclareConstructor<int>();
        m_Lua->Insert(corvid::Namespace("probe")
                          ->AddClass(probe)
                          ->AddFunction(corvid::Function("Int", &Int))
                          ->AddFunction(corvid::Function("Unsigned", &Unsigned))
                          ->AddFunction(corvid::Function("Bool", &Bool))
                          ->AddFunction(corvid::Function("Text", &Text))
                          ->AddFunction(corvid::Function("Wide", &Wide))
                          ->AddFunction(corvid::Function("Pick", &ByValueAndBool))
                          ->AddFunction(corvid::Function("Pick", &ByBoolAndInt)));
    }
};

TEST_F(ConversionsTest, ScalarsTextsAndTheCostRule) {
    ExpectAll({
        {"probe.Int(2.9)", "2"},
        {"probe.Int(-2.9)", "-2"},
        {"probe.Int(true)", "1"},
        {"probe.Unsigned(4294967296)", "0"},
        {"probe.Bool(0.5)", "false"},
        {"probe.Bool(1)", "true"},
        {"probe.Text(nil)", "null"},
        {"probe.Text('abc')", "abc"},
        {"probe.Wide(nil)", "0"},
        {"probe.Wide('abcd')", "4"},
        {"probe.Pick(1, true)", "cost 3 x 1"},
    });
    // A negative number is no unsigned value.
    for (const char* refused : {"probe.Int('3')", "probe.Bool(nil)", "probe.Text(3)", "probe.Wide(3)", "probe.Unsigned(-1)"})
        EXPECT_NE(Run(refused).find("no one can be used"), std::string::npos) << refused;
}

}  // namespace
}  // namespace tarn::test
