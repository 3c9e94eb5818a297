// Small native classes bound by the binding tests, with counters that show construction, copies and
// destruction.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <stdexcept>
#include <string>

#include "binding/corvid/corvid.h"
#include "engine/misc/ref_counted_obj.h"

namespace corvid::test {

struct Counts {
    int constructed = 0;
    int destroyed = 0;
    int Alive() const { return constructed - destroyed; }
};

inline Counts g_TrackedCounts;
inline Counts g_VecCounts;
inline Counts g_WidgetCounts;

struct Tracked {
    explicit Tracked(int v = 0) : value(v) { ++g_TrackedCounts.constructed; }
    Tracked(const Tracked& other) : value(other.value), flag(other.flag) { ++g_TrackedCounts.constructed; }
    ~Tracked() { ++g_TrackedCounts.destroyed; }

    int Get() const { return value; }
    void Set(int v) { value = v; }
    int Add(int a, int b) const { return value + a + b; }
    std::string Which() { return "non-const"; }
    std::string Which() const { return "const"; }
    int Throw(int i) { return std::string("ab").at(static_cast<std::size_t>(i)); }
    Tracked Copy() const { return *this; }
    Tracked& Self() { return *this; }
    const Tracked& ConstSelf() const { return *this; }
    Tracked* Null() { return nullptr; }
    int Negate() const { return -value; }

    int value;
    bool flag = false;
};

/// A value type built implicitly from a number.
struct Vec {
    Vec(double x_) : x(x_) { ++g_VecCounts.constructed; }  // NOLINT: implicit on purpose
    Vec(const Vec& other) : x(other.x) { ++g_VecCounts.constructed; }
    Vec& operator=(const Vec&) = default;
    ~Vec() { ++g_VecCounts.destroyed; }
    double x;
};

/// Built only from a Vec: a number would need two implicit constructions.
struct Outer {
    Outer(const Vec& v) : x(v.x) {}  // NOLINT: implicit on purpose
    double x;
};

struct Shape {
    virtual ~Shape() = default;
    virtual std::string Kind() const { return "shape"; }
    std::string Base() const { return "base of " + Kind(); }
    int id = 7;
};
struct Circle : Shape {
    std::string Kind() const override { return "circle"; }
    double radius = 2.5;
};
struct Square : Shape {
    std::string Kind() const override { return "square"; }
};

struct Widget : brio::misc::CRefCountedObj {
    Widget() { ++g_WidgetCounts.constructed; }
    ~Widget() override { ++g_WidgetCounts.destroyed; }
    int Count() const { return GetRefCount(); }
};

/// A counted pointer as a class of its own, made from a plain widget.
struct WidgetPtr {
    WidgetPtr(Widget* w) : p(w) {}  // NOLINT: implicit on purpose
    boost::intrusive_ptr<Widget> p;
};
inline int PtrCount(const Tracked&, const WidgetPtr& ptr) {
    return ptr.p->GetRefCount();
}
inline Widget* Pointee(WidgetPtr& ptr) {
    return ptr.p.get();
}

/// What native code keeps of a widget.
inline boost::intrusive_ptr<Widget> g_KeptWidget;
inline void Keep(Widget* w) {
    g_KeptWidget = w;
}
inline void Drop() {
    g_KeptWidget.reset();
}
inline Widget* MakeWidget() {
    return new Widget;
}

inline Tracked* g_StaticTracked = nullptr;
inline Tracked* MakeTracked(int v) {
    return new Tracked(v);
}
inline Tracked* StaticTracked() {
    return g_StaticTracked;
}

inline std::string F(int) {
    return "int";
}
inline std::string F(bool) {
    return "bool";
}
inline std::string G(float) {
    return "float";
}
inline std::string G(double) {
    return "double";
}
inline std::string H(const char* text) {
    return text ? text : "null";
}
inline std::string H(int) {
    return "int";
}
inline double Sum(const Vec& a, const Vec& b) {
    return a.x + b.x;
}
inline double Length(const Vec& a) {
    return a.x;
}
inline std::string Describe(const Shape& s) {
    return s.Kind();
}
/// A pointer parameter: nil arrives as a null pointer.
inline std::string KindOf(const Shape* s) {
    return s ? s->Kind() : "null";
}
inline unsigned Npos() {
    return 4294967295u;
}
inline unsigned Unsigned(unsigned u) {
    return u;
}
inline std::string Wide(const wchar_t* text) {
    return text ? brio::misc::ToNarrowString(text) : "null";
}
inline char FirstChar(char c) {
    return c;
}
inline lua_State* g_ErrorState = nullptr;
/// Raises a Lua error from inside a bound call.
inline void RaiseLuaError(const Vec&) {
    luaL_error(g_ErrorState, "raised %d", 5);
}
inline double Grow(Vec& v) {
    return v.x += 1;
}
inline int Bump(Tracked& t) {
    return ++t.value;
}
inline double OuterX(const Outer& o) {
    return o.x;
}
inline int Twice(Tracked& t, int k) {
    return t.value * 2 * k;
}

/// Binds the test classes in the namespaces test and test.shapes.
inline void RegisterTestClasses(CHost& host) {
    using namespace corvid::impl;
    auto* tracked = new CustomClass<Tracked>("Tracked");
    tracked->DeclareConstructor<>()
        .DeclareConstructor<int>()
        .DeclareMethod("Get", &Tracked::Get)
        .DeclareMethod("Set", &Tracked::Set)
        .DeclareMethod("Add", &Tracked::Add)
        .DeclareMethod("Which", static_cast<std::string (Tracked::*)()>(&Tracked::Which))
        .DeclareMethod("Which", static_cast<std::string (Tracked::*)() const>(&Tracked::Which))
        .DeclareMethod("Throw", &Tracked::Throw)
        .DeclareMethod("Copy", &Tracked::Copy)
        .DeclareMethod("Self", &Tracked::Self)
        .DeclareMethod("ConstSelf", &Tracked::ConstSelf)
        .DeclareMethod("Null", &Tracked::Null)
        .DeclareMethod("Twice", &Twice)
        .DeclareOperatorMethod(OpUnm, &Tracked::Negate)
        .DeclareMember("value", &Tracked::value)
        .DeclareMember("flag", &Tracked::flag)
        .AddEnumConstant("Max", 10);
    auto* vec = new CustomClass<Vec>("Vec");
    vec->DeclareConstructor<double>().DeclareConstructor<const Vec&>().DeclareMember("x", &Vec::x);
    auto* outer = new CustomClass<Outer>("Outer");
    outer->DeclareConstructor<const Vec&>();
    auto* str = new CustomClass<std::string>("string");
    str->DeclareConstructor<const char*>()
        .DeclareMethod("size", &std::string::size)
        .DeclareMethod("c_str", &std::string::c_str)
        .DeclareOperatorMethod(OpToString, &std::string::c_str);

    auto* shape = new CustomClass<Shape>("Shape");
    shape->DeclareMethod("Kind", &Shape::Kind)
        .DeclareMethod("Base", &Shape::Base)
        .DeclareMember("id", &Shape::id);
    shape->AddEnumConstant("Sides", 0);
    auto* circle = new CustomClass<Circle>("Circle");
    circle->DeclareConstructor<>().DeclareBase<Shape>().DeclareMember("radius", &Circle::radius);
    auto* square = new CustomClass<Square>("Square");
    square->DeclareConstructor<>().DeclareBase<Shape>().AddEnumConstant("Sides", 4);
    auto* widget = new CustomClass<Widget>("Widget");
    widget->DeclareConstructor<>().DeclareMethod("Count", &Widget::Count);
    auto* widgetPtr = new CustomClass<WidgetPtr>("WidgetPtr");
    widgetPtr->DeclareConstructor<Widget*>(NewAdoptPolicy(1)).DeclareUpCast<Widget>(&Pointee);

    host.Insert(
        corvid::Namespace("test")
            ->AddClass(tracked)
            ->AddClass(vec)
            ->AddClass(outer)
            ->AddClass(str)
            ->AddClass(widget)
            ->AddClass(widgetPtr)
            ->AddNamespace(corvid::Namespace("shapes")->AddClass(shape)->AddClass(circle)->AddClass(square))
            ->AddFunction(corvid::Function("F", static_cast<std::string (*)(int)>(&F)))
            ->AddFunction(corvid::Function("F", static_cast<std::string (*)(bool)>(&F)))
            ->AddFunction(corvid::Function("G", static_cast<std::string (*)(float)>(&G)))
            ->AddFunction(corvid::Function("G", static_cast<std::string (*)(double)>(&G)))
            ->AddFunction(corvid::Function("H", static_cast<std::string (*)(const char*)>(&H)))
            ->AddFunction(corvid::Function("H", static_cast<std::string (*)(int)>(&H)))
            ->AddFunction(corvid::Function("Sum", &Sum))
            ->AddFunction(corvid::Function("Grow", &Grow))
            ->AddFunction(corvid::Function("RaiseLuaError", &RaiseLuaError))
            ->AddFunction(corvid::Function("Bump", &Bump))
            ->AddFunction(corvid::Function("OuterX", &OuterX))
            ->AddFunction(corvid::Function("Length", &Length))
            ->AddFunction(corvid::Function("Describe", &Describe))
            ->AddFunction(corvid::Function("KindOf", &KindOf))
            ->AddFunction(corvid::Function("Npos", &Npos))
            ->AddFunction(corvid::Function("Unsigned", &Unsigned))
            ->AddFunction(corvid::Function("Wide", &Wide))
            ->AddFunction(corvid::Function("FirstChar", &FirstChar))
            ->AddFunction(corvid::Function("Keep", &Keep))
            ->AddFunction(corvid::Function("PtrCount", &PtrCount))
            ->AddFunction(corvid::Function("Drop", &Drop))
            ->AddFunction(corvid::Function("MakeWidget", &MakeWidget, NewAdoptPolicy(-1)))
            ->AddFunction(corvid::Function("MakeTracked", &MakeTracked, NewAdoptPolicy(-1)))
            ->AddFunction(corvid::Function("MakeTrackedRaw", &MakeTracked))
            ->AddFunction(corvid::Function("StaticTracked", &StaticTracked)));
}

}  // namespace corvid::test
