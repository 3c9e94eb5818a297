// Registration of the utility and clip namespaces: the std interface, the global text conversions,
// then brio.misc with brio.misc.anim.
#include <cstring>
#include <utility>

#include "binding/corvid/corvid.h"
#include "binding/misc/anim_bindings.h"
#include "binding/misc/geometry_bindings.h"
#include "binding/misc/utility_classes.h"
#include "binding/misc/utility_functions.h"
#include "binding/std/std_bindings.h"
#include "engine/base/color.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/base/geometry.h"
#include "engine/base/location.h"
#include "engine/base/poly.h"
#include "engine/misc/system_utils.h"
#include "engine/base/text_conversion.h"

namespace brio::misc {

namespace {

namespace ci = corvid::impl;
using corvid::Function;

/// Corner i of the outline; indices above 3 reach corner 3.
Vector<float>& PolyPoint(Poly<4>& poly, unsigned int i) {
    return poly.Point(i < 4 ? i : 3);
}
const Vector<float>& ConstPolyPoint(const Poly<4>& poly, unsigned int i) {
    return poly.Point(i < 4 ? i : 3);
}
Poly<4> TransformPoly(Poly<4>& poly, const Matrix<float>& matrix) {
    Poly<4> copy = poly;
    copy.Transform(matrix);
    return copy;
}

ci::GenericClass* DeclarePoly4Class() {
    auto* cls = new ci::CustomClass<Poly<4>>("Poly4");
    cls->DeclareConstructor<>()
        .DeclareExplicitConstructor<const Poly<4>&>()
        .DeclareMethod("IsContains", static_cast<bool (Poly<4>::*)(float, float) const>(&Poly<4>::IsContains))
        .DeclareMethod("Point", &ConstPolyPoint)
        .DeclareMethod("Point", &PolyPoint)
        .DeclareMethod("GetBoundingRect", &Poly<4>::GetBoundingRect)
        .DeclareMethod("IsIntersects", &Poly<4>::IsIntersects)
        .DeclareMethod("Scale", &Poly<4>::Scale)
        .DeclareOperator<ci::OpAdd, 0, 1, const Vector<float>&>()
        .DeclareOperator<ci::OpAdd, 0, 1, const Vector<int>&>();
    cls->AddOperator(ci::OpMul, new detail::FreeOperator<Poly<4>, false, Poly<4>, const Matrix<float>&>(
                                    ci::OpMul, &TransformPoly));
    cls->DeclareOperator<ci::OpMul, 0, 1, float>().DeclareOperator<ci::OpEq, 0, 1, ci::SelfTypeTag>();
    return cls;
}

ci::GenericClass* DeclareLocationClass() {
    auto* cls = new ci::CustomClass<Location>("Location");
    cls->DeclareConstructor<>()
        .DeclareConstructor<const Poly<4>&>()
        .DeclareExplicitConstructor<const Location&>()
        .DeclareMethod("GetPolyPos", &Location::GetPolyPos)
        .DeclareMethod("GetAbsPos", &Location::GetAbsPos)
        .DeclareMember("Pos", &Location::Pos)
        .DeclareMember("Contour", &Location::Contour)
        .DeclareMember("Angle", &Location::Angle);
    return cls;
}

ci::GenericClass* DeclareBoolFloatPairClass() {
    using Pair = std::pair<bool, float>;
    auto* cls = new ci::CustomClass<Pair>("BoolFloatPair");
    cls->DeclareConstructor<>().DeclareMember("first", &Pair::first).DeclareMember("second", &Pair::second);
    return cls;
}

ci::DeclaratedNamespace* DeclareTextConversions() {
    return corvid::Namespace("")
        ->AddFunction(Function("_T", static_cast<std::wstring (*)(const std::string&)>(&ToWideString)))
        ->AddFunction(Function("_T", &CStringToWide))
        ->AddFunction(Function("T_", &CopyNarrowString))
        ->AddFunction(Function("T_", static_cast<std::string (*)(const std::wstring&)>(&ToNarrowString)));
}

bool WriteTextFile(const std::wstring& path, const std::wstring& text, bool append, bool unicode) {
    return WriteFile(path, text, append, unicode);
}
bool WriteBytesFile(const std::wstring& path, const char* bytes, unsigned int size, bool append) {
    // A script string is terminated: never read beyond it, whatever size says.
    if (!bytes) bytes = "";
    const std::size_t length = std::strlen(bytes);
    if (size > length) size = static_cast<unsigned int>(length);
    return WriteFile(path, bytes, size, append);
}

ci::DeclaratedNamespace* DeclareMiscNamespace() {
    using V = const Vector<float>&;
    return corvid::Namespace("misc")
        ->AddNamespace(DeclareAnimNamespace())
        ->AddFunction(Function("StringCompare", &StringCompare))
        ->AddFunction(Function("BitwiseOr", &BitwiseOr))
        ->AddFunction(Function("BitwiseAnd", &BitwiseAnd))
        ->AddFunction(Function("BitwiseXor", &BitwiseXor))
        ->AddFunction(Function("WriteFile", &WriteTextFile))
        ->AddFunction(Function("WriteFile", &WriteBytesFile))
        ->AddFunction(Function("ShDeleteFile", &ShDeleteFile))
        ->AddFunction(Function("AppendPath", &AppendPath))
        ->AddFunction(Function("CheckExistPath", &CheckExistPath))
        ->AddFunction(Function("CalcFileCRC", &CalcFileCRC))
        ->AddFunction(Function("SetNamedFullAccess", &SetNamedFullAccess))
        ->AddFunction(Function("Compress", &Compress))
        ->AddFunction(Function("Uncompress", &Uncompress))
        ->AddFunction(Function("SetCurrentDirectory", &SetCurrentDirectory))
        ->AddFunction(Function("GetCurrentDirectory", &GetCurrentDirectory))
        ->AddFunction(Function("ShowColorDialog", &ShowColorDialog))
        ->AddClass(DeclareProxySettingsClass())
        ->AddFunction(Function("GetProxySettings", &GetProxySettings))
        ->AddClass(DeclareVectorClass<float>("FloatVector"))
        ->AddClass(DeclareVectorClass<int>("IntVector"))
        ->AddClass(DeclareRectClass<float>("FloatRect"))
        ->AddClass(DeclareRectClass<int>("IntRect"))
        ->AddFunction(Function("CalculateFloatVectorModule", &CalculateFloatVectorModule))
        ->AddClass(DeclarePoly4Class())
        ->AddFunction(Function("Poly4FromRect", &Poly4FromRect))
        ->AddFunction(Function("Poly4FromPoints", &Poly4FromPoints))
        ->AddClass(DeclareMatrixClass<float>("FloatMatrix"))
        ->AddFunction(Function("MatrixIdentity", &MatrixIdentity))
        ->AddFunction(Function("MatrixRotation", static_cast<Matrix<float> (*)(float)>(&MatrixRotation)))
        ->AddFunction(
            Function("MatrixRotation", static_cast<Matrix<float> (*)(float, float, float)>(&MatrixRotation)))
        ->AddFunction(Function("MatrixTranslation", &MatrixTranslation))
        ->AddFunction(Function("MatrixScale", &MatrixScale))
        ->AddFunction(Function("MatrixInvert", &MatrixInvert))
        ->AddClass(DeclareLocationClass())
        ->AddClass(DeclareFileWatcherClass())
        ->AddClass(DeclareStringTableClass())
        ->AddNamespace(corvid::Namespace("g_StringTable")->AddFunction(DeclareStringTableInstance()))
        ->AddClass(DeclareLocalStringClass())
        ->AddClass(DeclareRefCountedObjClass())
        ->AddClass(DeclareXmlWriterClass())
        ->AddClass(DeclareXmlElementClass())
        ->AddFunction(Function("MessageBox", &MessageBox))
        ->AddFunction(Function("GetOrthogonalPos", static_cast<Vector<float> (*)(V, V, V)>(&GetOrthogonalPos)))
        ->AddFunction(Function("GetLinesIntersect", &GetLinesIntersect))
        ->AddFunction(Function("GetBezierPos", &GetBezierPos))
        ->AddClass(DeclareBoolFloatPairClass())
        ->AddFunction(Function("GetAngle", static_cast<std::pair<bool, float> (*)(V, V, V)>(&GetAngle)));
}

}  // namespace

void RegisterBindings(lua::CLua& lua) {
    corvid::RegisterStdBindings(lua);  // before the misc classes, which use std.string
    lua.Insert(DeclareTextConversions());
    lua.Insert(corvid::Namespace("brio")->AddNamespace(DeclareMiscNamespace()));
}

}  // namespace brio::misc
