#include "binding/corvid/declarations.h"

#include <utility>

#include "binding/corvid/generic_class.h"
#include "binding/corvid/generic_items.h"

namespace corvid::impl {

DeclaratedNamespace::~DeclaratedNamespace() {
    for (GenericClass* c : m_Classes) delete c;
    for (GenericFunction* f : m_Functions) delete f;
    for (GenericConstant* c : m_Constants) delete c;
}

void DeclaratedNamespace::Prefix(DeclaratedClass* item) const {
    if (!m_Name.empty()) item->SetQualifiedName(m_Name + "." + item->GetQualifiedName());
}

DeclaratedNamespace* DeclaratedNamespace::AddClass(GenericClass* cls) {
    if (!cls) return this;
    Prefix(cls);
    m_Classes.push_back(cls);
    return this;
}

DeclaratedNamespace* DeclaratedNamespace::AddFunction(GenericFunction* function) {
    if (!function) return this;
    Prefix(function);
    m_Functions.push_back(function);
    return this;
}

DeclaratedNamespace* DeclaratedNamespace::AddConstant(GenericConstant* constant) {
    if (!constant) return this;
    Prefix(constant);
    m_Constants.push_back(constant);
    return this;
}

DeclaratedNamespace* DeclaratedNamespace::AddNamespace(DeclaratedNamespace* nested) {
    if (!nested || nested == this) return this;
    for (GenericClass*& c : nested->m_Classes) AddClass(std::exchange(c, nullptr));
    for (GenericFunction*& f : nested->m_Functions) AddFunction(std::exchange(f, nullptr));
    for (GenericConstant*& c : nested->m_Constants) AddConstant(std::exchange(c, nullptr));
    delete nested;
    return this;
}

}  // namespace corvid::impl

namespace corvid {

impl::DeclaratedNamespace* Namespace(const char* name) {
    return new impl::DeclaratedNamespace(name ? name : "");
}

}  // namespace corvid
