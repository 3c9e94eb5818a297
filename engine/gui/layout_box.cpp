#include "engine/gui/layout_box.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/widget.h"

namespace brio::gui {

CLayoutBox::CLayoutBox(Direction direction, float gap, bool stretch, bool fit)
    : m_Direction(direction), m_Gap(gap), m_Stretch(stretch), m_Fit(fit) {}

CLayoutBox CLayoutBox::FromDescription(const core::CSettingsGroup& element) {
    float gap = 0.0f;
    bool stretch = false;
    bool fit = false;
    description::ReadFloat(element, L"gap", gap);
    description::ReadBool(element, L"stretch", stretch);
    description::ReadBool(element, L"fit", fit);
    const Direction direction = element.GetValue(L"direction") == L"horizontal" ? Horizontal : Vertical;
    return CLayoutBox(direction, gap, stretch, fit);
}

void CLayoutBox::AddItem(CWidget* widget) {
    if (!widget || Holds(widget)) return;
    m_Items.push_back(widget);
    m_Offsets.push_back(widget->GetOffset());
}

bool CLayoutBox::Holds(const CWidget* widget) const {
    return std::find(m_Items.begin(), m_Items.end(), widget) != m_Items.end();
}

void CLayoutBox::RemoveItem(const CWidget* widget) {
    const auto it = std::find(m_Items.begin(), m_Items.end(), widget);
    if (it == m_Items.end()) return;
    m_Offsets.erase(m_Offsets.begin() + (it - m_Items.begin()));
    m_Items.erase(it);
}

void CLayoutBox::Compute(const CBaseWidget& owner) {
    const Insets<float>& insets = owner.GetInsets();
    const misc::Vector<float>& size = owner.GetSize();
    const bool vertical = m_Direction == Vertical;
    const float across = vertical ? size.x - insets.Left - insets.Right : size.y - insets.Top - insets.Bottom;
    float along = vertical ? insets.Top : insets.Left;
    float widest = 0.0f;
    bool first = true;
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        CWidget& item = *m_Items[i];
        if (item.GetFlags() & FlagHidden) continue;
        if (m_Stretch) {
            const misc::Vector<float>& own = item.GetSize();
            const float cross = std::max(across, 0.0f);
            if (vertical)
                item.SetSize(cross, own.y);
            else
                item.SetSize(own.x, cross);
        }
        if (!first) along += m_Gap;
        first = false;
        const misc::Vector<float>& own = item.GetSize();
        m_Offsets[i] =
            vertical ? misc::Vector<float>(insets.Left, along) : misc::Vector<float>(along, insets.Top);
        along += vertical ? own.y : own.x;
        widest = std::max(widest, vertical ? own.x : own.y);
    }
    if (vertical)
        m_ContentSize = {insets.Left + widest + insets.Right, along + insets.Bottom};
    else
        m_ContentSize = {along + insets.Right, insets.Top + widest + insets.Bottom};
}

void CLayoutBox::Place() const {
    for (std::size_t i = 0; i < m_Items.size(); ++i)
        if (!(m_Items[i]->GetFlags() & FlagHidden)) m_Items[i]->SetOffset(m_Offsets[i].x, m_Offsets[i].y);
}

}  // namespace brio::gui
