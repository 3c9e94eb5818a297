// A script state with the std interface, a minimal brio.misc.FloatVector and brio.misc.anim.
#pragma once

#include "binding/misc/anim_bindings.h"
#include "engine/base/vector.h"
#include "tests/binding/std_fixture.h"

namespace brio::misc::test {

class AnimBindingTest : public corvid::test::StdTest {
protected:
    AnimBindingTest() {
        auto* vector = new corvid::impl::CustomClass<Vector<float>>("FloatVector");
        vector->DeclareConstructor<>()
            .DeclareConstructor<float, float>()
            .DeclareMember("x", &Vector<float>::x)
            .DeclareMember("y", &Vector<float>::y);
        m_Host->Insert(corvid::Namespace("brio")->AddNamespace(
            corvid::Namespace("misc")->AddNamespace(DeclareAnimNamespace())->AddClass(vector)));
        EXPECT_EQ(Run("anim = brio.misc.anim; V = brio.misc.FloatVector"), "");
    }
};

}  // namespace brio::misc::test
