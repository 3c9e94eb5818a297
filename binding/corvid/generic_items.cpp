#include "binding/corvid/generic_items.h"

#include "binding/corvid/generic_class.h"
#include "binding/corvid/host.h"

namespace corvid::impl {

namespace {

/// An empty policy stands for "no policy" and stays its caller's (often a stack object).
GenericMethodPolicy* KeepNonEmpty(GenericMethodPolicy* policy) {
    return policy && policy->IsEmpty() ? nullptr : policy;
}

}  // namespace

// Policies

GenericMethodPolicy::~GenericMethodPolicy() {
    for (GenericMethodPolicy* p : m_Policies)
        if (p != this) delete p;
}

void GenericMethodPolicy::Before(CHost*, lua_State*, UserdataRecord*, bool) {}

int GenericMethodPolicy::After(CHost*, lua_State*, UserdataRecord*, bool, int results) {
    return results;
}

GenericMethodPolicy* GenericMethodPolicy::Add(GenericMethodPolicy* policy) {
    if (policy && policy != this) m_Policies.push_back(policy);
    return this;
}

bool GenericMethodPolicy::Refuses(CHost*, lua_State*, UserdataRecord*) {
    return false;
}

bool GenericMethodPolicy::RunBefore(CHost* host, lua_State* L, UserdataRecord* record, bool isConst) {
    for (GenericMethodPolicy* p : m_Policies)
        if (p->Refuses(host, L, record)) return false;
    for (GenericMethodPolicy* p : m_Policies) p->Before(host, L, record, isConst);
    return true;
}

int GenericMethodPolicy::RunAfter(CHost* host, lua_State* L, UserdataRecord* record, bool isConst,
                                  int results) {
    for (GenericMethodPolicy* p : m_Policies) results = p->After(host, L, record, isConst, results);
    return results;
}

void AdoptPolicy::Before(CHost* host, lua_State* L, UserdataRecord* record, bool) {
    if (m_Index == 0) {
        if (record && record->cls) record->cls->SetOwned(host, L, record, false);
    } else if (m_Index > 0 && lua_gettop(L) >= m_Index) {
        if (UserdataRecord* r = ToRecord(L, m_Index)) r->cls->SetOwned(host, L, r, false);
    }
}

bool AdoptPolicy::Refuses(CHost* host, lua_State* L, UserdataRecord* record) {
    UserdataRecord* given = nullptr;
    if (m_Index == 0)
        given = record;
    else if (m_Index > 0 && lua_gettop(L) >= m_Index)
        given = ToRecord(L, m_Index);
    if (!given || !given->owned || !(given->extras & RecordInline)) return false;
    host->ReportError("%s", InlineAdoptionReport);
    return true;
}

int AdoptPolicy::After(CHost* host, lua_State* L, UserdataRecord*, bool, int results) {
    if (m_Index == -1 && results == 1) {
        if (UserdataRecord* r = ToRecord(L, -1)) r->cls->SetOwned(host, L, r, true);
    }
    return results;
}

AdoptPolicy* NewAdoptPolicy(int index) {
    return new AdoptPolicy(index);
}

// Methods

GenericMethod::GenericMethod(const ShortString& name, bool isConst, bool selfOnStack, ArgumentMatcher matcher,
                             SignatureTextFn signature, GenericMethodPolicy* policy, DirectCall direct)
    : m_IsConst(isConst),
      m_SelfOnStack(selfOnStack),
      m_Name(name),
      m_Matcher(matcher),
      m_Signature(signature),
      m_Policy(KeepNonEmpty(policy)),
      m_Direct(direct) {}

GenericMethod::~GenericMethod() {
    delete m_Policy;
}

int GenericMethod::Call(CHost*, lua_State*, UserdataRecord*) {
    return 0;
}

int GenericMethod::Match(lua_State* L, UserdataRecord* record) const {
    if (record->isConst && !m_IsConst) return CostNoMatch;
    const int factor = (!record->isConst && m_IsConst) ? 2 : 1;
    int first = 1;
    if (m_SelfOnStack) {
        if (ToRecord(L, 1) != record) return CostNoMatch;
        first = 2;
    }
    const int cost = m_Matcher(L, first, 0, true);
    return cost >= CostNoMatch ? CostNoMatch : MultiplyCost(factor, cost);
}

ShortString GenericMethod::GetSignature(CHost* host) const {
    ShortString text = m_Name + "(" + m_Signature(host) + ")";
    return m_IsConst ? text + " const" : text;
}

int GenericMethod::Invoke(CHost* host, lua_State* L, UserdataRecord* record) {
    if (m_SelfOnStack) lua_remove(L, 1);
    if (m_Policy && !m_Policy->RunBefore(host, L, record, m_IsConst)) return 0;
    int results = Call(host, L, record);
    if (m_Policy) results = m_Policy->RunAfter(host, L, record, m_IsConst, results);
    return results;
}

// Functions

GenericFunction::GenericFunction(const ShortString& name, ArgumentMatcher matcher, SignatureTextFn signature,
                                 GenericMethodPolicy* policy)
    : DeclaratedClass(name), m_Matcher(matcher), m_Signature(signature), m_Policy(KeepNonEmpty(policy)) {}

GenericFunction::~GenericFunction() {
    delete m_Policy;
}

int GenericFunction::Match(lua_State* L) const {
    return m_Matcher(L, 1, 0, true);
}

ShortString GenericFunction::GetSignature(CHost* host) const {
    return m_QualifiedName + "(" + m_Signature(host) + ")";
}

int GenericFunction::Invoke(CHost* host, lua_State* L) {
    if (m_Policy && !m_Policy->RunBefore(host, L, nullptr, false)) return 0;
    int results = Call(host, L);
    if (m_Policy) results = m_Policy->RunAfter(host, L, nullptr, false, results);
    return results;
}

// Members

int GenericMember::Get(lua_State*, UserdataRecord*) {
    return 0;
}

int GenericMember::PerformNewIndexOperator(lua_State*, UserdataRecord*, int) {
    return 0;
}

// Constructors

ClassConstructor::ClassConstructor(std::type_index type, ArgumentMatcher matcher, SignatureTextFn signature,
                                   Factory factory, GenericMethodPolicy* policy, bool isExplicit,
                                   int argumentCount)
    : m_Type(type),
      m_Matcher(matcher),
      m_Signature(signature),
      m_Factory(factory),
      m_Policy(KeepNonEmpty(policy)),
      m_Explicit(isExplicit),
      m_ArgumentCount(argumentCount) {}

ClassConstructor::~ClassConstructor() {
    delete m_Policy;
}

bool ClassConstructor::CanConstructFrom(CHost*, lua_State* L, int idx) const {
    return m_ArgumentCount == 1 && !m_Explicit && m_Matcher(L, idx, 1, false) < CostNoMatch;
}

ShortString ClassConstructor::GetSignature(CHost* host) const {
    GenericClass* cls = host->FindClass(m_Type);
    if (!cls) {
        host->ReportError("CustomClass::Constructor panic - can't find GenericClass!\n");
        return ShortString();
    }
    return cls->GetName() + "(" + m_Signature(host) + ")";
}

void* ClassConstructor::Create(CHost* host, lua_State* L, int first) {
    const bool policyHere = m_Policy && m_ArgumentCount == 1;
    if (policyHere && !m_Policy->RunBefore(host, L, nullptr, false)) return nullptr;
    void* object = m_Factory(host, L, first);
    if (policyHere) m_Policy->RunAfter(host, L, nullptr, false, 1);
    return object;
}

int ClassConstructor::Call(CHost* host, lua_State* L) {
    const bool policyAround = m_Policy && m_ArgumentCount != 1;
    if (policyAround && !m_Policy->RunBefore(host, L, nullptr, false)) return 0;
    GenericClass* cls = host->FindClass(m_Type);
    if (!cls) {
        host->ReportError("CustomClass::Constructor panic - can't find GenericClass!\n");
        return 0;
    }
    void* object = Create(host, L, 1);
    if (!object) return 0;  // an argument could not be extracted; already reported
    UserdataRecord* record = cls->CreateOwnedUserdata(L);
    cls->AttachOwnedObject(L, record, object);
    return policyAround ? m_Policy->RunAfter(host, L, nullptr, false, 1) : 1;
}

}  // namespace corvid::impl
