#include "engine/core/settings_group.h"

#include "engine/core/log.h"
#include "engine/graphics/color.h"
#include "engine/base/geometry.h"
#include "engine/base/number_text.h"
#include "engine/base/rect.h"
#include "engine/base/text_conversion.h"

namespace brio::core {

namespace {

const std::wstring& EmptyText() {
    static const std::wstring* empty = new std::wstring;
    return *empty;
}

bool SameText(const std::wstring& a, std::uint32_t aLength, const std::wstring& b) {
    return aLength == b.size() && a == b;
}

// Converts the whole text, or reports false (no blanks, no trailing characters, no nan or inf);
// numbers beyond the type's range saturate.
template <typename T>
bool ParseNumber(const std::wstring& text, T& out) {
    return misc::ParseWholeNumber(text, out);
}

}  // namespace

CSettingsGroup::~CSettingsGroup() {
    // Children held elsewhere outlive this group: they must not point back at it.
    for (const Ptr& child : m_Children)
        if (child && child->m_Parent == this) child->m_Parent = nullptr;
}

const CSettingsGroup& CSettingsGroup::GetEmptyGroup() {
    static const CSettingsGroup* empty = new CSettingsGroup;
    return *empty;
}

const CSettingsGroup::Attribute* CSettingsGroup::FindAttribute(const std::wstring& name) const {
    for (const Attribute& attribute : m_Attributes)
        if (SameText(attribute.name.Get(), attribute.length, name)) return &attribute;
    return nullptr;
}

const std::wstring& CSettingsGroup::GetAttribute(unsigned int index) const {
    return index < m_Attributes.size() ? m_Attributes[index].name.Get() : EmptyText();
}

const std::wstring& CSettingsGroup::GetValue(const std::wstring& name) const {
    const Attribute* attribute = FindAttribute(name);
    return attribute ? attribute->value.Get() : EmptyText();
}

unsigned int CSettingsGroup::EnumChildren(const std::wstring& name) const {
    if (name.empty()) return static_cast<unsigned int>(m_Children.size());
    unsigned int count = 0;
    for (const Ptr& child : m_Children)
        if (child->GetId() == name) ++count;
    return count;
}

CSettingsGroup* CSettingsGroup::GetFirstChildRef() const {
    return m_Children.empty() ? nullptr : m_Children.front().get();
}

const CSettingsGroup& CSettingsGroup::GetFirstChild() const {
    const CSettingsGroup* child = GetFirstChildRef();
    return child ? *child : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetNextSiblingRef() const {
    if (GetId().empty() || !m_Parent) return nullptr;
    const ChildList& siblings = m_Parent->m_Children;
    std::size_t index = m_IndexHint;
    if (index >= siblings.size() || siblings[index].get() != this) {
        index = 0;
        while (index < siblings.size() && siblings[index].get() != this) ++index;
        if (index == siblings.size()) return nullptr;
        m_IndexHint = index;
    }
    if (index + 1 >= siblings.size()) return nullptr;
    CSettingsGroup* next = siblings[index + 1].get();
    next->m_IndexHint = index + 1;
    return next;
}

const CSettingsGroup& CSettingsGroup::GetNextSibling() const {
    const CSettingsGroup* next = GetNextSiblingRef();
    return next ? *next : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetChildRef(const std::wstring& name, bool recursive) const {
    for (const Ptr& child : m_Children) {
        if (child->GetId() == name) return child.get();
        if (recursive && !child->m_Children.empty())
            if (CSettingsGroup* found = child->GetChildRef(name, true)) return found;
    }
    return nullptr;
}

const CSettingsGroup& CSettingsGroup::GetChild(const std::wstring& name, bool recursive) const {
    const CSettingsGroup* child = GetChildRef(name, recursive);
    return child ? *child : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetChildByAttributeRef(const std::wstring& name,
                                                       const std::wstring& attributeName,
                                                       const std::wstring& attributeValue,
                                                       bool recursive) const {
    for (const Ptr& child : m_Children) {
        if (child->GetId() == name) {
            const Attribute* attribute = child->FindAttribute(attributeName);
            if (attribute && attribute->value.Get() == attributeValue) return child.get();
        }
        if (recursive && !child->m_Children.empty())
            if (CSettingsGroup* found =
                    child->GetChildByAttributeRef(name, attributeName, attributeValue, true))
                return found;
    }
    return nullptr;
}

const CSettingsGroup& CSettingsGroup::GetChildByAttribute(const std::wstring& name,
                                                          const std::wstring& attributeName,
                                                          const std::wstring& attributeValue,
                                                          bool recursive) const {
    const CSettingsGroup* child = GetChildByAttributeRef(name, attributeName, attributeValue, recursive);
    return child ? *child : GetEmptyGroup();
}

CSettingsGroup* CSettingsGroup::GetNamedChildRef(const std::wstring& indexName, bool recursive) const {
    for (const NamedEntry& entry : m_NamedIndex) {
        if (SameText(entry.name.Get(), entry.length, indexName)) return entry.child;
        if (recursive && !entry.child->m_Children.empty())
            if (CSettingsGroup* found = entry.child->GetNamedChildRef(indexName, true)) return found;
    }
    return nullptr;
}

const CSettingsGroup& CSettingsGroup::GetNamedChild(const std::wstring& indexName, bool recursive) const {
    const CSettingsGroup* child = GetNamedChildRef(indexName, recursive);
    return child ? *child : GetEmptyGroup();
}

void CSettingsGroup::AddChild(const Ptr& child, const std::wstring& indexName) {
    if (!child || child.get() == this) return;
    child->m_Parent = this;
    child->m_IndexHint = m_Children.size();
    m_Children.push_back(child);
    if (!indexName.empty()) {
        CSettingsConstString name(indexName);
        m_NamedIndex.push_back(
            NamedEntry{name, static_cast<std::uint32_t>(indexName.size()), child.get(), child});
    }
}

void CSettingsGroup::RemoveChild(const CSettingsGroup& child) {
    auto it = m_Children.begin();
    while (it != m_Children.end() && it->get() != &child) ++it;
    if (it == m_Children.end()) return;
    for (auto named = m_NamedIndex.begin(); named != m_NamedIndex.end(); ++named) {
        if (named->child == &child) {
            m_NamedIndex.erase(named);
            break;
        }
    }
    Ptr keep = *it;  // the list may hold the last reference
    keep->m_Parent = nullptr;
    m_Children.erase(it);
}

void CSettingsGroup::AddAttribute(std::wstring_view name, std::wstring_view value) {
    m_Attributes.push_back(Attribute{CSettingsConstString(name.data(), name.size()),
                                     static_cast<std::uint32_t>(name.size()),
                                     CSettingsRefCountedConstString(value.data(), value.size())});
}

void CSettingsGroup::AddAttribute(const CSettingsConstString& name, std::wstring_view value) {
    m_Attributes.push_back(Attribute{name, static_cast<std::uint32_t>(name.Get().size()),
                                     CSettingsRefCountedConstString(value.data(), value.size())});
}

void CSettingsGroup::AddAttribute(const CSettingsConstString& name,
                                  const CSettingsRefCountedConstString& value) {
    m_Attributes.push_back(Attribute{name, static_cast<std::uint32_t>(name.Get().size()), value});
}

void CSettingsGroup::AddAttribute(const std::wstring& name, const std::wstring& value) {
    AddAttribute(std::wstring_view(name), std::wstring_view(value));
}

void CSettingsGroup::AddAttribute(const wchar_t* name, const wchar_t* value) {
    AddAttribute(name ? std::wstring_view(name) : std::wstring_view(),
                 value ? std::wstring_view(value) : std::wstring_view());
}

void CSettingsGroup::CopyTo(CSettingsGroup& target) const {
    if (&target == this) return;
    target.m_Name = m_Name;
    // The source may be inside the target's subtree: copy from a snapshot of the list.
    const ChildList children = m_Children;
    for (const Ptr& child : children) {
        std::wstring indexName;
        for (const NamedEntry& entry : m_NamedIndex) {
            if (entry.child == child.get()) {
                indexName = entry.name.Get();
                break;
            }
        }
        Ptr copy(new CSettingsGroup);
        child->CopyTo(*copy);
        target.AddChild(copy, indexName);
    }
    target.m_Attributes = m_Attributes;
}

void CSettingsGroup::LogBadNumber(const std::wstring& name, const std::wstring& value) const {
    GetLog().LogFormat(Warning, "CSettingsGroup: value \"%s\" of attribute %s in group %s is not a number",
                       misc::ToNarrowString(value).c_str(), misc::ToNarrowString(name).c_str(),
                       misc::ToNarrowString(GetId()).c_str());
}

float CSettingsGroup::GetFloatValue(const std::wstring& name) const {
    float result = 0.0f;
    ReadValue(name, result);
    return result;
}

int CSettingsGroup::GetIntValue(const std::wstring& name) const {
    int result = 0;
    ReadValue(name, result);
    return result;
}

std::string CSettingsGroup::GetNarrowValue(const std::wstring& name) const {
    const Attribute* attribute = FindAttribute(name);
    return attribute ? misc::ToNarrowString(attribute->value.Get()) : std::string();
}

void CSettingsGroup::ReadNarrowValue(const std::wstring& name, std::string& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = misc::ToNarrowString(attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<std::wstring>(const std::wstring& name, std::wstring& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = attribute->value.Get();
}

namespace {

template <typename T>
bool ReadNumber(const std::wstring& text, T& out) {
    if (text.empty()) {
        out = 0;
        return true;
    }
    T value;
    if (!ParseNumber(text, value)) return false;
    out = value;
    return true;
}

}  // namespace

template <>
void CSettingsGroup::ReadValue<float>(const std::wstring& name, float& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        if (!ReadNumber(attribute->value.Get(), out)) LogBadNumber(name, attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<int>(const std::wstring& name, int& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        if (!ReadNumber(attribute->value.Get(), out)) LogBadNumber(name, attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<unsigned int>(const std::wstring& name, unsigned int& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        if (!ReadNumber(attribute->value.Get(), out)) LogBadNumber(name, attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<bool>(const std::wstring& name, bool& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = attribute->value.Get() == L"true";
}

template <>
void CSettingsGroup::ReadValue<graphics::Color>(const std::wstring& name, graphics::Color& out) const {
    if (const Attribute* attribute = FindAttribute(name))
        out = graphics::StringToColor(attribute->value.Get());
}

template <>
void CSettingsGroup::ReadValue<misc::Rect<int>>(const std::wstring& name, misc::Rect<int>& out) const {
    if (const Attribute* attribute = FindAttribute(name)) out = misc::StringToIntRect(attribute->value.Get());
}

}  // namespace brio::core
