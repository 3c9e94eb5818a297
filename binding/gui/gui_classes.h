// What every family of the GUI script interface shares: the counted-pointer classes <T>PtrT, the
// forward list iterators, the declaration of a class next to its counted-pointer class, and how the
// toolkit's enumerations and const counted-pointer results cross (every unit that binds those types
// includes this header, so that all of them see the same matchers and pushers).
//   DeclareWithPtr(gui, button);   // brio.gui.CButtonWidget, then brio.gui.CButtonWidgetPtrT
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/corvid/corvid.h"
#include "engine/base/tracked_object.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/misc/generic_iterator.h"

namespace corvid::impl {

/// The toolkit's enumerations take numbers as int parameters do, and read "int" in signatures.
template <class E>
struct IntEnumParam : NumberParam<E> {
    static ShortString TypeName(CHost*) { return "int"; }
};
template <>
struct ParameterMatcher<brio::gui::CBaseWidget::MouseButtons>
    : IntEnumParam<brio::gui::CBaseWidget::MouseButtons> {};
template <>
struct ParameterMatcher<brio::gui::CButtonWidget::States> : IntEnumParam<brio::gui::CButtonWidget::States> {};
template <>
struct ParameterMatcher<brio::gui::CEditWidget::EditColors>
    : IntEnumParam<brio::gui::CEditWidget::EditColors> {};
template <>
struct ParameterMatcher<brio::gui::CListWidget::ListColors>
    : IntEnumParam<brio::gui::CListWidget::ListColors> {};
template <>
struct ParameterMatcher<brio::gui::JustificationH> : IntEnumParam<brio::gui::JustificationH> {};
template <>
struct ParameterMatcher<brio::gui::JustificationV> : IntEnumParam<brio::gui::JustificationV> {};

// The values each of them takes: a number naming no enumerator matches no parameter.
template <>
struct EnumeratorsOf<brio::gui::CBaseWidget::MouseButtons>
    : Enumerators<brio::gui::CBaseWidget::MouseButtons, brio::gui::CBaseWidget::LeftButton,
                  brio::gui::CBaseWidget::RightButton, brio::gui::CBaseWidget::MiddleButton> {};
template <>
struct EnumeratorsOf<brio::gui::CButtonWidget::States>
    : Enumerators<brio::gui::CButtonWidget::States, brio::gui::CButtonWidget::StateNormal,
                  brio::gui::CButtonWidget::StateOver, brio::gui::CButtonWidget::StatePressed,
                  brio::gui::CButtonWidget::StateDisabled> {};
template <>
struct EnumeratorsOf<brio::gui::CEditWidget::EditColors>
    : Enumerators<brio::gui::CEditWidget::EditColors, brio::gui::CEditWidget::ColorText,
                  brio::gui::CEditWidget::ColorSelectedText, brio::gui::CEditWidget::ColorSelection> {};
template <>
struct EnumeratorsOf<brio::gui::CListWidget::ListColors>
    : Enumerators<brio::gui::CListWidget::ListColors, brio::gui::CListWidget::ListColorTextNormal,
                  brio::gui::CListWidget::ListColorTextSelected, brio::gui::CListWidget::ListColorTextOver,
                  brio::gui::CListWidget::ListColorSelection> {};
template <>
struct EnumeratorsOf<brio::gui::JustificationH>
    : Enumerators<brio::gui::JustificationH, brio::gui::JustifyLeft, brio::gui::JustifyCenterH,
                  brio::gui::JustifyRight> {};
template <>
struct EnumeratorsOf<brio::gui::JustificationV>
    : Enumerators<brio::gui::JustificationV, brio::gui::JustifyTop, brio::gui::JustifyCenterV,
                  brio::gui::JustifyBottom> {};

/// A counted pointer returned as const by value arrives as a const pointer value.
template <class T>
struct ResultPusher<const boost::intrusive_ptr<T>> {
    static int Push(lua_State* L, CHost* host, const boost::intrusive_ptr<T>& value) {
        return CreateCustomLuaVariable<ByVal>(L, host, value, true);
    }
};

}  // namespace corvid::impl

namespace brio::gui::binding {

namespace ci = corvid::impl;

template <class T>
T* HeldPointer(boost::intrusive_ptr<T>& pointer) {
    return pointer.get();
}
template <class T>
T* GetHeld(const boost::intrusive_ptr<T>& pointer) {
    return pointer.get();
}
template <class T>
void SwapHeld(boost::intrusive_ptr<T>& pointer, boost::intrusive_ptr<T>& other) {
    pointer.swap(other);
}

/// The work of a counted pointer's calls.
constexpr const char* PointerCall = "a pointer copied, read or exchanged";

/// The class "<name>PtrT" of boost::intrusive_ptr<T>: a value converts to the object it holds, the
/// constructor takes the object (or nil) and one reference of its own, `get` gives the object and
/// `swap` exchanges two pointers. The object's own script value keeps its reference: the last
/// reference, whoever holds it, destroys the object.
template <class T>
ci::GenericClass* DeclarePtrClass(const std::string& name) {
    using Ptr = boost::intrusive_ptr<T>;
    auto* cls = new ci::CustomClass<Ptr>((name + "PtrT").c_str());
    cls->template DeclareUpCast<T>(&HeldPointer<T>)
        .template DeclareConstructor<T*>()
        .Work(corvid::CallWork::Bounded, PointerCall)
        .DeclareMethod("get", &GetHeld<T>)
        .Work(corvid::CallWork::Bounded, PointerCall)
        .DeclareMethod("swap", &SwapHeld<T>)
        .Work(corvid::CallWork::Bounded, PointerCall);
    return cls;
}

/// Appends the class, then its counted-pointer class.
template <class T>
void DeclareWithPtr(ci::DeclaratedNamespace& ns, ci::CustomClass<T>* cls) {
    const std::string name = cls->GetName().c_str();
    ns.AddClass(cls)->AddClass(DeclarePtrClass<T>(name));
}

/// A list cursor that also watches the tracked object owning the list: once that object is gone the
/// cursor is at its end and reads nothing.
template <class Iterator>
class COwnedListCursor {
public:
    using Element = typename Iterator::Element;

    COwnedListCursor(const misc::CTrackedObject& owner, Iterator it) : m_Owner(owner), m_It(std::move(it)) {}

    bool IsEnd() const { return !m_Owner || m_It.IsEnd(); }
    void Next() {
        if (m_Owner) m_It.Next();
    }
    const Element& Get() const { return IsEnd() ? Iterator().Get() : m_It.Get(); }

private:
    misc::CWeakRef m_Owner;
    Iterator m_It;
};

template <class Iterator>
struct IsOwnedListCursor : std::false_type {};
template <class Iterator>
struct IsOwnedListCursor<COwnedListCursor<Iterator>> : std::true_type {};

/// The bound forms of a list getter of a tracked owner: a cursor that watches the owner.
template <auto Getter, class Owner>
auto OwnedWalk(Owner& owner) {
    return COwnedListCursor<decltype((owner.*Getter)())>(owner, (owner.*Getter)());
}
template <auto Getter, class Owner>
auto OwnedConstWalk(const Owner& owner) {
    return COwnedListCursor<decltype((owner.*Getter)())>(owner, (owner.*Getter)());
}

/// The element at a cursor, copied: a script keeps no reference into the list (a counted pointer
/// copied is a handle of its own to the object).
template <class Iterator>
typename Iterator::Element ElementCopy(const Iterator& it) {
    return it.Get();
}

/// A list cursor class, no constructor: Next, Get (a copy of the element, empty at the end), IsEnd.
/// A cursor keeps the object whose list it walks alive while that object is the script's; one that
/// watches its owner (COwnedListCursor) is at its end once the owner is gone.
template <class Iterator>
ci::GenericClass* DeclareListIterator(const char* name) {
    auto* cls = new ci::CustomClass<Iterator>(name);
    cls->DeclareDependent(IsOwnedListCursor<Iterator>::value)
        .DeclareMethod("Next", &Iterator::Next)
        .DeclareMethod("Get", &ElementCopy<Iterator>)
        .DeclareMethod("IsEnd", &Iterator::IsEnd);
    return cls;
}

}  // namespace brio::gui::binding
