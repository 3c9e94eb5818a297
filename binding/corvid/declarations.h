// Namespace declarations: registration code builds a tree of namespaces holding classes, functions
// and constants, then hands the root to corvid::CHost::Insert, which creates the Lua tables.
//   auto* ns = corvid::Namespace("brio")->AddNamespace(corvid::Namespace("gui")->AddClass(cls));
//   host.Insert(ns);   // cls is now brio.gui.<name>
#pragma once

#include <vector>

#include "binding/corvid/short_string.h"

namespace corvid {
class CHost;
}

namespace corvid::impl {

class GenericClass;
class GenericFunction;
class GenericConstant;

/// Base of everything that can be declared in a namespace.
class DeclaratedClass {
public:
    explicit DeclaratedClass(const ShortString& name) : m_Name(name), m_QualifiedName(name) {}
    virtual ~DeclaratedClass() = default;

    const ShortString& GetName() const { return m_Name; }
    /// Dotted path from the globals table.
    const ShortString& GetQualifiedName() const { return m_QualifiedName; }
    void SetQualifiedName(const ShortString& name) { m_QualifiedName = name; }

protected:
    ShortString m_Name;
    ShortString m_QualifiedName;
};

class DeclaratedNamespace {
public:
    explicit DeclaratedNamespace(const char* name) : m_Name(name) {}
    /// Deletes the items not yet taken by Insert or an enclosing AddNamespace.
    ~DeclaratedNamespace();
    DeclaratedNamespace(const DeclaratedNamespace&) = delete;
    DeclaratedNamespace& operator=(const DeclaratedNamespace&) = delete;

    /// Each takes ownership of the item, prefixes its qualified name and returns this namespace.
    DeclaratedNamespace* AddClass(GenericClass* cls);
    DeclaratedNamespace* AddFunction(GenericFunction* function);
    DeclaratedNamespace* AddConstant(GenericConstant* constant);
    /// Moves the nested declaration's items in (each gains this prefix) and deletes it.
    DeclaratedNamespace* AddNamespace(DeclaratedNamespace* nested);

    const ShortString& GetName() const { return m_Name; }
    const std::vector<GenericClass*>& GetClasses() const { return m_Classes; }
    const std::vector<GenericFunction*>& GetFunctions() const { return m_Functions; }
    const std::vector<GenericConstant*>& GetConstants() const { return m_Constants; }

private:
    friend class corvid::CHost;  // takes the items over one by one
    void Prefix(DeclaratedClass* item) const;

    std::vector<GenericClass*> m_Classes;
    std::vector<GenericFunction*> m_Functions;
    std::vector<GenericConstant*> m_Constants;
    ShortString m_Name;
};

}  // namespace corvid::impl

namespace corvid {

/// A new namespace declaration; "" is the root (the globals table).
impl::DeclaratedNamespace* Namespace(const char* name);

}  // namespace corvid
