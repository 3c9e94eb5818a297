// A Lua state whose host has the standard registration ("std").
#pragma once

#include "binding/std/std_bindings.h"
#include "tests/binding/corvid_fixture.h"

namespace corvid::test {

class StdTest : public CorvidTest {
protected:
    StdTest() { EXPECT_TRUE(RegisterStdBindings(*m_Host)); }

    struct Case {
        const char* expression;
        const char* result;
    };
    template <std::size_t N>
    void ExpectAll(const Case (&cases)[N]) {
        for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.result) << c.expression;
    }
    /// True when running code reports a failed match with cause.
    bool FailsWith(const std::string& code, const std::string& cause = "no one can be used") {
        const std::string error = Run(code);
        return error.find("Caused by: " + cause + ".") != std::string::npos;
    }
};

}  // namespace corvid::test
