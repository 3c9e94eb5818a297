#include "engine/gui/context_menu.h"

#include <algorithm>
#include <cfloat>

#include "engine/core/application.h"
#include "engine/core/application_services.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/base_window.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

const std::wstring TemplateKey = L"button_template";

/// The virtual screen of the application; unbounded without one.
misc::Vector<float> VirtualScreen() {
    if (const core::CApplication* app = core::GetApplication())
        if (core::CFrameRenderer* frame = app->GetRenderer())
            if (const graphics::CRenderer* renderer = frame->GetRenderer()) {
                const misc::Vector<int> size = renderer->GetSourceResolution();
                return {static_cast<float>(size.x), static_cast<float>(size.y)};
            }
    return {FLT_MAX, FLT_MAX};
}

/// Where a point of the widget lies on the virtual screen (rotations left aside).
misc::Vector<float> ScreenOffset(const CBaseWidget* widget) {
    misc::Vector<float> offset(0.0f, 0.0f);
    while (widget) {
        if (const auto* window = dynamic_cast<const CBaseWindow*>(widget))
            return offset + window->GetAbsPos(true);
        offset += widget->GetOffset();
        const auto* child = dynamic_cast<const CWidget*>(widget);
        widget = child ? child->GetParent() : nullptr;
    }
    return offset;
}

}  // namespace

CContextMenu::CContextMenu(const std::wstring& buttonTemplate, const core::CSettingsGroup& templates,
                           const std::wstring& id, unsigned int layer)
    : CWidget(id, layer, BroadcastOnMouseDown),
      m_ButtonTemplate(std::make_unique<core::CSettingsGroup>(L"button_widget")) {
    AddFlags(FlagHidden);
    if (const core::CSettingsGroup* found =
            templates.GetChildByAttributeRef(TemplateKey, L"id", buttonTemplate, false))
        found->CopyTo(*m_ButtonTemplate);
    else
        GetLog().LogString(core::Warning, L"context menu \"" + id + L"\": no button_template \"" +
                                              buttonTemplate + L"\" in the templates");
}

CContextMenu::~CContextMenu() = default;

void CContextMenu::SetItems(const std::vector<Item>& items) {
    for (const auto& item : m_Items) RemoveWidget(item.first);
    RemoveDeadWidgets();
    m_Items.clear();
    float width = 0.0f;
    for (const Item& item : items) {
        core::CSettingsGroup description(L"button_widget");
        m_ButtonTemplate->CopyTo(description);
        description.AddAttribute(L"text", item.first);
        boost::intrusive_ptr<CButtonWidget> button(new CButtonWidget());
        button->Load(description, core::CSettingsGroup::GetEmptyGroup());
        width = std::max(width, button->GetSize().x);
        AddWidget(button);
        m_Items.emplace_back(button, item.second);
    }
    float y = 0.0f;
    for (const auto& item : m_Items) {
        const float height = item.first->GetSize().y;
        item.first->SetOffset(0.0f, y);
        item.first->SetSize(width, height);
        y += height;
    }
    SetSize(width, y);
}

CButtonWidget* CContextMenu::GetItemButton(std::size_t index) const {
    return index < m_Items.size() ? m_Items[index].first.get() : nullptr;
}

void CContextMenu::Show(const misc::Vector<float>& point) {
    Show(point, VirtualScreen());
}

void CContextMenu::Show(const misc::Vector<float>& point, const misc::Vector<float>& screen) {
    misc::Vector<float> at = point;
    const misc::Vector<float> onScreen = ScreenOffset(GetParent()) + point;
    if (onScreen.x + m_Size.x > screen.x) at.x -= m_Size.x;
    if (onScreen.y + m_Size.y > screen.y) at.y -= m_Size.y;
    SetOffset(at.x, at.y);
    m_ChosenId = NoChoice;
    RemFlags(FlagHidden | FlagDead);
}

void CContextMenu::Close() {
    AddFlags(FlagHidden);
    if (CBaseWidget* parent = GetParent()) parent->RemoveWidget(this);
}

void CContextMenu::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (event != L"pressed") return CWidget::OnChildAction(event, sender);
    const auto item = std::find_if(m_Items.begin(), m_Items.end(),
                                   [&](const auto& entry) { return entry.first.get() == sender; });
    if (item == m_Items.end()) return;
    const boost::intrusive_ptr<CContextMenu> hold(this);
    m_ChosenId = item->second;
    Close();
    RaiseEvent(L"menu_item_selected");
}

bool CContextMenu::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                               bool broadcast) {
    if (!broadcast) return CWidget::OnMouseDown(point, button, keys, false);
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < m_Size.x && point.y < m_Size.y;
    if (button == LeftButton && !inside && !(m_Flags & FlagHidden)) Close();
    return false;
}

}  // namespace brio::gui
