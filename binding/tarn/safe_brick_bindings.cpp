// The guarded brick handles as scripts see them: CSafeBrick and CSafeBrickIterator, both usable
// wherever a CBrick is (each use runs the brick check), and the handle list SafeBrickVectorT.
#include "binding/std/list_binding.h"
#include "binding/tarn/level_classes.h"
#include "binding/tarn/safe_bricks.h"
#include "game/world/brick.h"

namespace tarn::binding {

namespace {

CBrick* HandleBrick(CSafeBrick& handle) { return &handle.Get(); }
CBrick* IteratorBrick(CSafeBrickIterator& iterator) { return &iterator.Get(); }

/// Every element of the same brick address goes, whatever its level and id.
void RemoveSameBrick(SafeBricks& list, const CSafeBrick& value) {
    const CBrick* brick = value.GetBrickPointer();
    list.remove_if([brick](const CSafeBrick& element) { return element.GetBrickPointer() == brick; });
}

}  // namespace

void DeclareSafeBrickList(ci::DeclaratedNamespace& level) {
    auto* cls = ci::DeclareContainerClass<SafeBricks>("SafeBrickVectorT");
    ci::DeclareListMembers<SafeBricks, &RemoveSameBrick>(*cls);
    level.AddNamespace(
        corvid::Namespace("")->AddClass(cls)->AddNamespace(ci::DeclareIteratorNamespace<SafeBricks>("SafeBrickVectorT")));
}

void DeclareSafeBrick(ci::DeclaratedNamespace& level) {
    auto* cls = new ci::CustomClass<CSafeBrick>("CSafeBrick");
    cls->DeclareMethod("IsExists", &CSafeBrick::IsExists).DeclareUpCast<CBrick>(&HandleBrick);
    level.AddClass(cls);
}

void DeclareSafeBrickIterator(ci::DeclaratedNamespace& level) {
    using I = CSafeBrickIterator;
    auto* cls = new ci::CustomClass<I>("CSafeBrickIterator");
    cls->DeclareMethod("Next", &I::Next)
        .DeclareMethod("IsEnd", &I::IsEnd)
        .DeclareOperator<ci::OpAdd, 1, 1, int>()
        .DeclareUpCast<CBrick>(&IteratorBrick);
    level.AddClass(cls);
}

}  // namespace tarn::binding
