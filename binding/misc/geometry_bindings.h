// Script classes of the geometry value types: vectors, rectangles and matrices, declared per element
// type and named by the caller ("FloatVector", "IntRect", ...).
#pragma once

#include <type_traits>
#include <utility>

#include "binding/corvid/corvid.h"
#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::misc {

namespace detail {

/// An operator handled by a free function of the object (the object is the left operand).
template <class T, bool ConstSelf, class R, class A>
class FreeOperator : public corvid::impl::GenericMethod {
public:
    using Object = std::conditional_t<ConstSelf, const T&, T&>;
    using Function = R (*)(Object, A);

    FreeOperator(int op, Function function)
        : GenericMethod(corvid::impl::OperatorNames[op], ConstSelf, true, &corvid::impl::MatchArguments<A>,
                        &corvid::impl::SignatureText<A>, nullptr),
          m_Function(function) {}

    int Call(corvid::CHost* host, lua_State* L, corvid::impl::UserdataRecord* record) override {
        T* object = static_cast<T*>(record->object);
        return corvid::impl::InvokeNative<R, A>(host, L, 1, [&](auto&&... args) -> R {
            return m_Function(*object, std::forward<decltype(args)>(args)...);
        });
    }

private:
    Function m_Function;
};

/// Integer division by 0 gives the zero vector instead of trapping.
inline Vector<int> DivideIntVector(const Vector<int>& v, int divisor) {
    return divisor == 0 ? Vector<int>(0, 0) : v / divisor;
}

}  // namespace detail

/// The script class of Vector<T>: two numbers, a copy and the other element type; the copy is
/// explicit, the cross-type constructor converts.
template <class T>
corvid::impl::GenericClass* DeclareVectorClass(const char* name) {
    using V = Vector<T>;
    using Other = std::conditional_t<std::is_same_v<T, float>, Vector<int>, Vector<float>>;
    namespace ci = corvid::impl;
    auto* cls = new ci::CustomClass<V>(name);
    cls->template DeclareConstructor<T, T>();
    if constexpr (std::is_same_v<T, float>) {
        cls->template DeclareExplicitConstructor<const V&>();
        cls->template DeclareConstructor<const Other&>();
    } else {
        cls->template DeclareConstructor<const Other&>();
        cls->template DeclareExplicitConstructor<const V&>();
    }
    cls->DeclareOperatorMethod(ci::OpUnm, static_cast<V (V::*)() const>(&V::operator-))
        .template DeclareOperator<ci::OpAdd, 1, 1, const Vector<float>&>()
        .template DeclareOperator<ci::OpSub, 1, 1, const Vector<float>&>()
        .template DeclareOperator<ci::OpAdd, 1, 1, const Vector<int>&>()
        .template DeclareOperator<ci::OpSub, 1, 1, const Vector<int>&>()
        .template DeclareOperator<ci::OpMul, 1, 1, const Matrix<float>&>()
        .template DeclareOperator<ci::OpMul, 1, 1, T>();
    if constexpr (std::is_same_v<T, int>)
        cls->AddOperator(ci::OpDiv, new detail::FreeOperator<V, true, V, int>(ci::OpDiv, &detail::DivideIntVector));
    else
        cls->template DeclareOperator<ci::OpDiv, 1, 1, T>();
    cls->template DeclareOperator<ci::OpEq, 1, 1, const Vector<float>&>()
        .template DeclareOperator<ci::OpEq, 1, 1, const Vector<int>&>()
        .DeclareMember("X", &V::x)
        .DeclareMember("Y", &V::y)
        .DeclareMethod("ModSqr", &V::ModSqr)
        .DeclareMethod("Dot", static_cast<T (V::*)(const Vector<int>&) const>(&V::Dot))
        .DeclareMethod("Dot", static_cast<T (V::*)(const Vector<float>&) const>(&V::Dot));
    return cls;
}

/// The script class of Rect<T>: four numbers, a copy, the other element type and two corner points.
template <class T>
corvid::impl::GenericClass* DeclareRectClass(const char* name) {
    using R = Rect<T>;
    using Other = std::conditional_t<std::is_same_v<T, float>, Rect<int>, Rect<float>>;
    namespace ci = corvid::impl;
    auto* cls = new ci::CustomClass<R>(name);
    cls->template DeclareConstructor<T, T, T, T>();
    if constexpr (std::is_same_v<T, float>) {
        cls->template DeclareExplicitConstructor<const R&>();
        cls->template DeclareConstructor<const Other&>();
    } else {
        cls->template DeclareConstructor<const Other&>();
        cls->template DeclareExplicitConstructor<const R&>();
    }
    cls->template DeclareConstructor<const Vector<T>&, const Vector<T>&>()
        .DeclareMethod("IsIntersects", &R::IsIntersects)
        .DeclareMethod("GetIntersection", &R::GetIntersection)
        .DeclareMethod("GetUnion", &R::GetUnion)
        .DeclareMethod("IsContains", static_cast<bool (R::*)(const R&) const>(&R::IsContains))
        .DeclareMethod("IsContains", static_cast<bool (R::*)(T, T) const>(&R::IsContains))
        .DeclareMember("X", &R::x)
        .DeclareMember("Y", &R::y)
        .DeclareMember("Width", &R::width)
        .DeclareMember("Height", &R::height)
        .template DeclareOperator<ci::OpEq, 0, 1, ci::SelfTypeTag>();
    return cls;
}

/// Element row*3 + column of the row-major elements; 0 outside the matrix.
template <class T>
T GetMatrixElem(const Matrix<T>& matrix, unsigned int row, unsigned int column) {
    return row < 3 && column < 3 ? matrix(row, column) : T(0);
}

/// The script class of Matrix<T>: zero, nine numbers in row-major order, or a copy.
template <class T>
corvid::impl::GenericClass* DeclareMatrixClass(const char* name) {
    using M = Matrix<T>;
    namespace ci = corvid::impl;
    auto* cls = new ci::CustomClass<M>(name);
    cls->template DeclareConstructor<>()
        .template DeclareConstructor<T, T, T, T, T, T, T, T, T>()
        .template DeclareExplicitConstructor<const M&>()
        .DeclareMethod("Elem", &GetMatrixElem<T>)
        .DeclareOperatorMethod(ci::OpUnm, static_cast<M (M::*)() const>(&M::operator-))
        .template DeclareOperator<ci::OpAdd, 1, 1, ci::ConstSelfTypeTag>()
        .template DeclareOperator<ci::OpSub, 1, 1, ci::ConstSelfTypeTag>()
        .template DeclareOperator<ci::OpMul, 1, 1, ci::ConstSelfTypeTag>()
        .template DeclareOperator<ci::OpMul, 1, 1, T>()
        .template DeclareOperator<ci::OpDiv, 1, 1, T>()
        .template DeclareOperator<ci::OpEq, 1, 1, ci::ConstSelfTypeTag>();
    return cls;
}

}  // namespace brio::misc
