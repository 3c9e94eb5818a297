#include "editors/brick/bonus_change_window.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "editors/common/widget_helpers.h"
#include "engine/base/number_text.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/table_widget.h"
#include "engine/misc/string_table.h"
#include "game/common/game_utils.h"
#include "game/render/info_panel.h"
#include "platform/events.h"

namespace tarn::be {

namespace {

constexpr const wchar_t* ComboType = L"combobox_widget";
constexpr const wchar_t* EditType = L"edit_widget";
constexpr const wchar_t* ButtonType = L"button_widget";
constexpr float FullSum = 100.0f;
constexpr double SumTolerance = 0.001;

std::wstring FormatChance(float value) {
    wchar_t text[64];
    std::swprintf(text, sizeof(text) / sizeof(text[0]), L"%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

CBonusChangeWindow::CBonusChangeWindow(le::BonusMap* map, const brio::core::CSettingsGroup& catalog)
    : m_Columns(100), m_Map(map), m_CatalogGroup(catalog) {}

CBonusChangeWindow::~CBonusChangeWindow() = default;

void CBonusChangeWindow::Load(const brio::core::CSettingsGroup& description,
                              const brio::core::CSettingsGroup& templates) {
    brio::gui::CWindow::Load(description, templates);
    UpdateLayout();
    m_WindowSize = GetSize();
    GetChildWidget(m_OkButton, *this, L"ok_button", false);
    GetChildWidget(m_CancelButton, *this, L"cancel_button", false);
    GetChildWidget(m_AddButton, *this, L"add_button", false);
    GetChildWidget(m_Table, *this, L"bonus_table_widget", false);
    GetChildWidget(m_ChanceLabel, *this, L"chance_label", false);
    if (m_Table) {
        m_TableSize = m_Table->GetSize();
        m_Table->ClearTable();
        m_Table->RemFlags(brio::gui::FlagClipDraw);
    }

    m_Templates = &templates;
    const brio::core::CSettingsGroup* table =
        description.GetChildByAttributeRef(L"table_widget", L"id", L"bonus_table_widget", true);
    m_RowDescription = table ? table->GetChildRef(L"row", true) : nullptr;
    if (m_RowDescription) {
        int column = 0;
        for (const brio::core::CSettingsGroup::Ptr& cell : m_RowDescription->GetChildren()) {
            if (cell->GetId() != L"cell") continue;
            if (const brio::core::CSettingsGroup* widget = cell->GetFirstChildRef())
                m_Columns.emplace(widget->GetId(), column);
            ++column;
        }
    } else {
        GetLuaLogChannel().LogString(brio::core::Error,
                                     L"The bonus window has no row in \"bonus_table_widget\"");
    }

    const brio::core::CSettingsGroup* bonuses = m_CatalogGroup.GetChildRef(L"Bonuses");
    const brio::core::CSettingsGroup* bonus = bonuses ? bonuses->GetChildRef(L"Bonus") : nullptr;
    if (!bonus)
        GetLuaLogChannel().LogString(brio::core::Error, L"The bonus catalog \"" + m_CatalogGroup.GetId() +
                                                            L"\" lists no Bonuses/Bonus");
    const brio::core::CSettingsGroup& kinds = GetSettingsRoot().GetChild(L"Bonuses");
    for (; bonus; bonus = bonus->GetNextSiblingRef()) {
        BonusEntry entry;
        entry.id = bonus->GetValue(L"id");
        const std::wstring& chance = bonus->GetValue(L"chance");
        if (!chance.empty() && !brio::misc::ParseWholeNumber(chance, entry.chance))
            GetLuaLogChannel().LogString(brio::core::Error, L"The bonus \"" + entry.id +
                                                                L"\" has a chance that is no number: \"" +
                                                                chance + L"\"; it counts as 0");
        if (const brio::core::CSettingsGroup* kind = kinds.GetChildByAttributeRef(L"bonus", L"id", entry.id))
            entry.name =
                brio::misc::CStringTable::Instance().FormatByStringsID(kind->GetValue(L"bonus_name"));
        m_Catalog.push_back(entry);
    }

    if (m_Map)
        for (const auto& [id, chance] : *m_Map) {
            BonusEntry* entry = FindCatalogEntry(id);
            if (!entry) {
                GetLuaLogChannel().LogString(
                    brio::core::Warning,
                    L"The bonus \"" + id + L"\" is not in the catalog; it is kept as it is");
                m_Unlisted[id] = chance;
                continue;
            }
            entry->chance = chance;
            m_Rows.push_back(*entry);
            LimitChance(*entry);
        }
    UpdateAvailable();
    UpdateTable();
}

CBonusChangeWindow::BonusEntry* CBonusChangeWindow::FindCatalogEntry(const std::wstring& id) {
    for (BonusEntry& entry : m_Catalog)
        if (entry.id == id) return &entry;
    return nullptr;
}

const CBonusChangeWindow::BonusEntry* CBonusChangeWindow::FindCatalogEntryByName(
    const std::wstring& name) const {
    for (const BonusEntry& entry : m_Catalog)
        if (entry.name == name) return &entry;
    return nullptr;
}

float CBonusChangeWindow::SumChances() const {
    float sum = 0.0f;
    for (const BonusEntry& row : m_Rows)
        for (const BonusEntry& entry : m_Catalog)
            if (entry.id == row.id) {
                sum += entry.chance;
                break;
            }
    return sum;
}

void CBonusChangeWindow::LimitChance(BonusEntry& entry) {
    const float sum = SumChances();
    if (!(sum > FullSum)) return;
    const float excess = sum - FullSum;
    entry.chance = entry.chance >= excess ? entry.chance - excess : 0.0f;
}

void CBonusChangeWindow::UpdateAvailable() {
    m_Available = m_Catalog;
    for (const BonusEntry& row : m_Rows) {
        const auto used = std::find_if(m_Available.begin(), m_Available.end(),
                                       [&](const BonusEntry& entry) { return entry.id == row.id; });
        if (used != m_Available.end()) m_Available.erase(used);
    }
}

template <class Widget>
Widget* CBonusChangeWindow::CellWidget(int row, const wchar_t* type) const {
    const auto column = m_Columns.find(type);
    if (!m_Table || column == m_Columns.end()) return nullptr;
    brio::gui::CWidget* cell = m_Table->GetCell(row, column->second);
    if (!cell) return nullptr;
    return dynamic_cast<Widget*>(cell->GetWidget(std::wstring(), false).get());
}

template <class Widget>
int CBonusChangeWindow::RowOf(const brio::gui::CWidget* sender, const wchar_t* type) const {
    if (!sender) return -1;
    for (int row = 0; row < static_cast<int>(m_Rows.size()); ++row)
        if (CellWidget<Widget>(row, type) == sender) return row;
    return -1;
}

void CBonusChangeWindow::UpdateTable() {
    if (!m_RowDescription || !m_Table) return;
    const bool accepted = m_EventsAccepted;
    m_EventsAccepted = false;
    if (m_AddButton) {
        constexpr int Off = brio::gui::FlagHidden | brio::gui::FlagDisabled;
        if (m_Available.empty())
            m_AddButton->AddFlags(Off);
        else
            m_AddButton->RemFlags(Off);
    }
    const int rows = static_cast<int>(m_Rows.size());
    if (m_Table->GetCellsCount().y != rows) {
        m_Table->ClearTable();
        for (int i = 0; i < rows; ++i) m_Table->LoadRow(*m_RowDescription, *m_Templates);
    }
    for (int r = 0; r < rows; ++r) {
        brio::gui::CComboBoxWidget* combo = CellWidget<brio::gui::CComboBoxWidget>(r, ComboType);
        brio::gui::CEditWidget* edit = CellWidget<brio::gui::CEditWidget>(r, EditType);
        if (!combo || !edit) continue;
        combo->ClearLines();
        const auto layer = static_cast<unsigned int>(rows - r + 1);
        combo->SetLayer(layer);
        m_Table->GetCell(r, m_Columns.at(ComboType))->SetLayer(layer);
        for (const BonusEntry& entry : m_Catalog) {
            const bool available = std::any_of(m_Available.begin(), m_Available.end(),
                                               [&](const BonusEntry& free) { return free.id == entry.id; });
            if (available) {
                combo->AddLine(entry.name);
            } else if (entry.id == m_Rows[static_cast<std::size_t>(r)].id) {
                edit->SetText(FormatChance(entry.chance));
                combo->AddLine(m_Rows[static_cast<std::size_t>(r)].name);
                combo->SelectLine(static_cast<int>(combo->EnumLines()) - 1, false);
            }
        }
    }
    if (m_ChanceLabel) {
        const float sum = SumChances();
        m_ChanceLabel->SetText(FormatChance(sum));
        const bool full = m_Rows.empty() || std::fabs(static_cast<double>(sum) - FullSum) < SumTolerance;
        m_ChanceLabel->SetColor(full ? brio::graphics::Color(0, 255, 0, 255)
                                     : brio::graphics::Color(255, 0, 0, 255));
    }
    m_Table->SetSize(m_TableSize.x, m_TableSize.y);
    SetSize(m_WindowSize.x, m_WindowSize.y);
    m_EventsAccepted = accepted;
    UpdateLayout();
}

bool CBonusChangeWindow::CommitRowChance(int row, bool refresh) {
    brio::gui::CComboBoxWidget* combo = CellWidget<brio::gui::CComboBoxWidget>(row, ComboType);
    const boost::intrusive_ptr<brio::gui::CEditWidget> edit(CellWidget<brio::gui::CEditWidget>(row, EditType));
    if (!combo || !edit) return true;
    const int line = combo->GetSelectedLine();
    const BonusEntry* named =
        line >= 0 ? FindCatalogEntryByName(combo->GetLine(static_cast<unsigned int>(line))) : nullptr;
    bool kept = true;
    if (named) {
        BonusEntry& entry = *FindCatalogEntry(named->id);
        kept = UpdateFloatInRange(entry.chance, edit, 1.0f, 0.0, FullSum, this) != TypedNumber::Refused;
        LimitChance(entry);
    }
    // A refused chance shows the kept one again.
    if (refresh || !kept) UpdateTable();
    return kept;
}

bool CBonusChangeWindow::CommitFocusedChance(bool refresh) {
    for (int row = 0; row < static_cast<int>(m_Rows.size()); ++row) {
        const brio::gui::CEditWidget* edit = CellWidget<brio::gui::CEditWidget>(row, EditType);
        if (edit && edit->IsFocused()) return CommitRowChance(row, refresh);
    }
    return true;
}

void CBonusChangeWindow::OnAdd() {
    if (m_PressGuard) {
        m_PressGuard = false;
        return;
    }
    if (m_Available.empty()) return;
    CommitFocusedChance(true);
    const BonusEntry added = m_Available.front();
    m_Rows.push_back(added);
    if (BonusEntry* entry = FindCatalogEntry(added.id)) LimitChance(*entry);
    m_Available.erase(m_Available.begin());
    UpdateTable();
}

void CBonusChangeWindow::RemoveRow(int row) {
    if (m_Rows.empty()) return;
    CommitRowChance(row, true);
    if (row < 0 || row >= static_cast<int>(m_Rows.size())) return;
    m_Rows.erase(m_Rows.begin() + row);
    UpdateAvailable();
    UpdateTable();
}

void CBonusChangeWindow::OnComboLineSelected(int row) {
    const brio::gui::CComboBoxWidget* combo = CellWidget<brio::gui::CComboBoxWidget>(row, ComboType);
    if (!combo || combo->GetSelectedLine() < 0) return;
    if (combo->GetLine(static_cast<unsigned int>(combo->GetSelectedLine())) ==
        m_Rows[static_cast<std::size_t>(row)].name)
        return;
    ReadRowsFromTable();
    UpdateAvailable();
    UpdateTable();
}

void CBonusChangeWindow::ReadRowsFromTable() {
    std::vector<BonusEntry> rows;
    const int count = m_Table ? m_Table->GetCellsCount().y : 0;
    for (int r = 0; r < count; ++r) {
        const brio::gui::CComboBoxWidget* combo = CellWidget<brio::gui::CComboBoxWidget>(r, ComboType);
        const brio::gui::CEditWidget* edit = CellWidget<brio::gui::CEditWidget>(r, EditType);
        if (!combo || !edit || combo->GetSelectedLine() < 0) continue;
        if (const BonusEntry* entry =
                FindCatalogEntryByName(combo->GetLine(static_cast<unsigned int>(combo->GetSelectedLine()))))
            rows.push_back(*entry);
    }
    m_Rows = std::move(rows);
}

void CBonusChangeWindow::OnOk() {
    if (m_PressGuard) {
        m_PressGuard = false;
        return;
    }
    if (!CommitFocusedChance(true)) return;  // refused: the window stays open with the kept chance
    if (m_Map) {
        m_Map->clear();
        for (const BonusEntry& row : m_Rows)
            if (const BonusEntry* entry = FindCatalogEntry(row.id)) (*m_Map)[row.id] = entry->chance;
        for (const auto& [id, chance] : m_Unlisted) m_Map->emplace(id, chance);
    }
    EndModal(1);
}

void CBonusChangeWindow::OnCancel() {
    if (m_PressGuard) {
        m_PressGuard = false;
        return;
    }
    EndModal(0);
}

void CBonusChangeWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    const boost::intrusive_ptr<CBonusChangeWindow> hold(this);
    if (m_EventsAccepted && !IsClosed()) {
        if (event == L"pressed" && sender) {
            if (sender == m_OkButton.get())
                OnOk();
            else if (sender == m_CancelButton.get())
                OnCancel();
            else if (sender == m_AddButton.get())
                OnAdd();
            else if (const int row = RowOf<brio::gui::CButtonWidget>(sender, ButtonType); row >= 0)
                RemoveRow(row);
        } else if (event == L"lost_focus") {
            if (const int row = RowOf<brio::gui::CEditWidget>(sender, EditType); row >= 0)
                CommitRowChance(row, true);
        }
        if (m_PressGuard) {
            m_PressGuard = false;
        } else if (event == L"line_selected") {
            if (const int row = RowOf<brio::gui::CComboBoxWidget>(sender, ComboType); row >= 0) {
                m_PressGuard = true;
                OnComboLineSelected(row);
            }
        } else if (event == L"list_showed") {
            CommitFocusedChance(false);
        }
    }
    brio::gui::CWindow::OnChildAction(event, sender);
}

bool CBonusChangeWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (IsClosed()) return false;
    // Escape closes an open drop-down list first, else cancels as the Cancel button does.
    if (key == brio::platform::VK_ESCAPE && !broadcast && !GetChildWindow()) {
        if (!CloseOpenDropDowns(*this)) OnCancel();
        return true;
    }
    if (brio::gui::CWindow::OnKeyDown(key, keys, data, broadcast)) return true;
    // Enter the focused widget leaves answers OK, which commits the focused chance first.
    if (key != brio::platform::VK_RETURN || broadcast || GetChildWindow()) return false;
    OnOk();
    return true;
}

template <class Handler>
bool CBonusChangeWindow::OfferToLists(const brio::misc::Vector<int>& point, Handler handler) {
    if (!m_Table) return false;
    const brio::misc::Vector<int> inTable = m_Table->AdaptPos(point);
    for (int row = 0; row < static_cast<int>(m_Rows.size()); ++row) {
        const boost::intrusive_ptr<brio::gui::CComboBoxWidget> combo(
            CellWidget<brio::gui::CComboBoxWidget>(row, ComboType));
        // Only an open list reaches past its cell; a closed one gets the mouse the usual way.
        if (!combo || !combo->IsListShown()) continue;
        const brio::misc::Vector<int> local =
            combo->AdaptPos(m_Table->GetCell(row, m_Columns.at(ComboType))->AdaptPos(inTable));
        const brio::misc::Vector<float>& size = combo->GetSize();
        if (local.x < 0 || local.y < 0 || local.x >= size.x || local.y >= size.y) continue;
        if (handler(*combo, local)) return true;
    }
    return false;
}

bool CBonusChangeWindow::OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) {
    if (!broadcast &&
        OfferToLists(point, [&](brio::gui::CComboBoxWidget& combo, const brio::misc::Vector<int>& at) {
            return combo.OnMouseMove(at, keys, false);
        }))
        return true;
    return brio::gui::CWindow::OnMouseMove(point, keys, broadcast);
}

bool CBonusChangeWindow::OnMouseDown(const brio::misc::Vector<int>& point,
                                     brio::gui::CBaseWidget::MouseButtons button, int keys, bool broadcast) {
    if (!broadcast &&
        OfferToLists(point, [&](brio::gui::CComboBoxWidget& combo, const brio::misc::Vector<int>& at) {
            return combo.OnMouseDown(at, button, keys, false);
        }))
        return true;
    return brio::gui::CWindow::OnMouseDown(point, button, keys, broadcast);
}

bool CBonusChangeWindow::OnMouseUp(const brio::misc::Vector<int>& point,
                                   brio::gui::CBaseWidget::MouseButtons button, int keys, bool broadcast) {
    const boost::intrusive_ptr<CBonusChangeWindow> hold(this);
    bool handled = !broadcast && OfferToLists(point, [&](brio::gui::CComboBoxWidget& combo,
                                                         const brio::misc::Vector<int>& at) {
        return combo.OnMouseUp(at, button, keys, false);
    });
    if (!handled) handled = brio::gui::CWindow::OnMouseUp(point, button, keys, broadcast);
    m_PressGuard = false;
    m_EventsAccepted = true;
    return handled;
}

bool CBonusChangeWindow::OnMouseWheel(const brio::misc::Vector<int>& point, int delta, int keys,
                                      bool broadcast) {
    if (!broadcast &&
        OfferToLists(point, [&](brio::gui::CComboBoxWidget& combo, const brio::misc::Vector<int>& at) {
            return combo.OnMouseWheel(at, delta, keys, false);
        }))
        return true;
    return brio::gui::CWindow::OnMouseWheel(point, delta, keys, broadcast);
}

}  // namespace tarn::be
