#include "editors/level/brick_dialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "editors/brick/bonus_change_window.h"
#include "editors/common/effect_list_dialogs.h"
#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "editors/level/brick_control.h"
#include "editors/level/script_windows.h"
#include "editors/level/simple_dialogs.h"
#include "editors/level/template_tables.h"
#include "engine/base/number_text.h"
#include "engine/core/settings_group.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/render/info_panel.h"
#include "game/world/brick_template_renderer_widget.h"
#include "game/world/script_syntax.h"

namespace tarn::le {

namespace {

enum BrickEdit {
    EditMass,
    EditHp,
    EditScore,
    EditRestrainX,
    EditRestrainY,
    EditGroup,
    EditLightK,
    EditCount
};
const wchar_t* const BrickEditIds[EditCount] = {
    L"edit_mass",           L"edit_hp",          L"edit_score",  L"edit_restrain_dir_x",
    L"edit_restrain_dir_y", L"edit_brick_group", L"edit_light_k"};
enum BrickCombo { ComboPhysicalState, ComboSetting, ComboShape, ComboHp, ComboFlag, ComboCount };
const wchar_t* const ComboIds[ComboCount] = {L"physical_state", L"filter_setting", L"filter_shape",
                                             L"filter_hp", L"filter_flag"};
constexpr int FlagCount = 4;
const wchar_t* const FlagIds[FlagCount] = {L"flag_not_need_to_win", L"flag_immortal",
                                           L"flag_not_physical_object", L"flag_ignore_other_bricks"};
// Stored levels keep "flag_not_physical_object" in the bit scripts know as FlagIgnoreBalls.
const std::uint32_t FlagBits[FlagCount] = {FlagNotNeedToWin, FlagImmortal, FlagIgnoreBalls,
                                           FlagIgnoreOtherBricks};

template <class Widget>
int IndexOf(const std::vector<boost::intrusive_ptr<Widget>>& widgets, const brio::gui::CWidget* sender) {
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (widgets[i] && widgets[i].get() == sender) return static_cast<int>(i);
    return -1;
}

template <class Widget, std::size_t N>
void FindAll(std::vector<boost::intrusive_ptr<Widget>>& widgets, brio::gui::CBaseWidget& window,
             const wchar_t* const (&ids)[N]) {
    widgets.assign(N, nullptr);
    for (std::size_t i = 0; i < N; ++i) GetChildWidget(widgets[i], window, ids[i], false);
}

/// The template a table cell draws, or null.
const CBrickTemplate* TemplateOfCell(const brio::gui::CWidget* cell) {
    if (!cell || cell->GetChildren().empty()) return nullptr;
    const auto* widget = dynamic_cast<const CBrickTemplateRendererWidget*>(cell->GetChildren().front().get());
    if (!widget || !widget->GetRenderer()) return nullptr;
    return widget->GetRenderer()->GetTemplate().get();
}

template <class T>
std::wstring CommonText(const std::optional<T>& value) {
    if (!value) return std::wstring();
    if constexpr (std::is_same_v<T, float>)
        return FloatText(*value);
    else if constexpr (std::is_same_v<T, std::wstring>)
        return *value;
    else
        return std::to_wstring(*value);
}

}  // namespace

const std::string CDialogBrickEdit::DifferentScripts = "<different scripts>";

float DefaultBonusChance(const std::wstring& id) {
    const brio::core::CSettingsGroup* bonuses = GetSettingsRoot().GetChildRef(L"Bonuses", true);
    const brio::core::CSettingsGroup* bonus =
        bonuses ? bonuses->GetChildByAttributeRef(L"bonus", L"id", id, false) : nullptr;
    float chance = 0.0f;
    if (bonus && bonus->IsValue(L"chance") && !brio::misc::ParseWholeNumber(bonus->GetValue(L"chance"), chance))
        chance = 0.0f;
    return chance;
}

CDialogBrickEdit::CDialogBrickEdit(CLevelEditorMainWindow* owner, const Selection& bricks, LayerList* layers,
                                   PathsPtr paths)
    : CObjectsChangeDialog<CBrickControl>(owner, bricks, layers, std::move(paths)) {
    for (CBrickControl* brick : m_Selection) {
        m_SavedEffects.emplace_back();
        for (const EffectDataPtr& effect : brick->GetData().Effects)
            m_SavedEffects.back().push_back(effect ? effect->Clone() : effect);
    }
}

CDialogBrickEdit::~CDialogBrickEdit() = default;

void CDialogBrickEdit::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    CObjectsChangeDialog<CBrickControl>::Load(description, templates);
    FindAll(m_BrickEdits, *this, BrickEditIds);
    GetChildWidget(m_LightSlider, *this, L"slider_light_k", false);
    FindAll(m_Combos, *this, ComboIds);
    FindAll(m_Flags, *this, FlagIds);
    GetChildWidget(m_BonusButton, *this, L"bonus_button", false);
    GetChildWidget(m_ScriptsButton, *this, L"scripts", false);
    GetChildWidget(m_Templates, *this, L"brick_templates_list", true);
}

void CDialogBrickEdit::FillLists() {
    CObjectsChangeDialog<CBrickControl>::FillLists();
    if (m_Combos.empty()) return;  // not loaded
    if (const auto& sets = m_Combos[ComboSetting])
        for (const GameSetting& setting : GetSettingIdList()) sets->AddLine(setting.id);
    // The opener sets the first three filters; the flag filter shows its first line (every kind).
    SelectFirstLineIfNone(m_Combos[ComboFlag]);
    ApplyFilters();
    FillTemplates();
}

void CDialogBrickEdit::FillTemplates() {
    if (m_Combos.size() != ComboCount) return;
    FillBrickTemplateTable(m_Templates.get(), m_Combos[ComboSetting].get(), m_Combos[ComboShape].get(),
                           m_Combos[ComboHp].get(), m_Combos[ComboFlag].get());
}

void CDialogBrickEdit::SetFilters(int setting, int shape, int hp) {
    m_FilterLines = {setting, shape, hp};
    m_FiltersSet = true;
    ApplyFilters();
}

void CDialogBrickEdit::ApplyFilters() {
    if (!m_FiltersSet || m_Combos.size() != ComboCount) return;
    for (int i = 0; i < 3; ++i)
        if (const auto& combo = m_Combos[ComboSetting + i]) combo->SelectLine(m_FilterLines[i], true);
}

void CDialogBrickEdit::UpdateFields() {
    CObjectsChangeDialog<CBrickControl>::UpdateFields();
    if (m_BrickEdits.empty()) return;  // not loaded
    ShowEdits();
    ShowLightK();
    ShowTemplate();
    if (const auto& states = m_Combos[ComboPhysicalState]) {
        const auto state =
            CommonValue(m_Selection, [](const CBrickControl& b) { return b.GetData().PhysicalState; });
        states->SelectLine(state ? *state : -1, false);
    }
    ShowFlags();
}

void CDialogBrickEdit::ShowEdits() {
    const auto& sel = m_Selection;
    const std::wstring texts[EditCount] = {
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().Mass; })),
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().Hp; })),
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().Score; })),
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().RestrainDir.x; })),
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().RestrainDir.y; })),
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().Group; })),
        CommonText(CommonValue(sel, [](const CBrickControl& b) { return b.GetData().LightK; }))};
    for (int i = 0; i < EditCount; ++i)
        if (m_BrickEdits[i]) m_BrickEdits[i]->SetText(texts[i]);
}

void CDialogBrickEdit::ShowLightK() {
    const auto k = CommonValue(m_Selection, [](const CBrickControl& b) { return b.GetData().LightK; });
    if (m_LightSlider) m_LightSlider->SetValue(k ? *k / 1.0f : 0.0f, false);
    if (m_BrickEdits[EditLightK]) m_BrickEdits[EditLightK]->SetText(CommonText(k));
}

void CDialogBrickEdit::ShowTemplate() {
    if (!m_Templates) return;
    const auto common =
        CommonValue(m_Selection, [](const CBrickControl& b) { return b.GetTemplate().get(); });
    if (!common || !*common) return;
    const brio::misc::Vector<int> size = m_Templates->GetSizeInCells();  // (columns, rows)
    for (int row = 0; row < size.y; ++row)
        for (int column = 0; column < size.x; ++column) {
            if (TemplateOfCell(m_Templates->GetCell(row, column)) != *common) continue;
            if (m_Templates->GetSelectedCell() != brio::misc::Vector<int>(column, row))
                m_Templates->SetSelectedCell(row, column, false);
            return;
        }
}

void CDialogBrickEdit::ShowFlags() {
    for (int i = 0; i < FlagCount && i < static_cast<int>(m_Flags.size()); ++i) {
        if (!m_Flags[i]) continue;
        int set = 0;
        for (const CBrickControl* brick : m_Selection)
            if (brick->GetData().Flags & FlagBits[i]) ++set;
        if (set == 0)
            m_Flags[i]->Check(false, false);
        else if (set == static_cast<int>(m_Selection.size()))
            m_Flags[i]->Check(true, false);
        else
            m_Flags[i]->SetUnspecifiedState();
    }
}

void CDialogBrickEdit::OnEditLostFocus(int index) {
    const std::wstring text = m_BrickEdits[index]->GetText();
    const auto read = [&](NumberKind kind, double low, double high) {
        return ReadObjectsBox(text, m_Selection.size(), kind, low, high, this);
    };
    switch (index) {
        case EditGroup:
            if (IsValidId(text, std::wstring()))
                for (CBrickControl* brick : m_Selection) brick->SetGroup(text);
            else
                MessageWindow(IncorrectCharactersMessage, this);
            break;
        case EditHp:
        case EditScore: {
            // The hit points a template's pictures cover: 1 to the smallest max hp of the selection.
            int maxHp = std::numeric_limits<int>::max();
            for (const CBrickControl* brick : m_Selection)
                if (brick->GetData().Template)
                    maxHp = std::min(maxHp, std::max(1, brick->GetData().Template->GetMaxHp()));
            const auto whole = index == EditHp ? read(NumberKind::Whole, 1.0, static_cast<double>(maxHp))
                                               : read(NumberKind::Whole, 0.0, MaxScore);
            if (!whole) break;
            for (CBrickControl* brick : m_Selection) {
                if (index == EditHp)
                    brick->SetHp(static_cast<int>(*whole));
                else
                    brick->SetScore(static_cast<int>(*whole));
            }
            break;
        }
        default: {
            const double low = index == EditRestrainX || index == EditRestrainY ? -MaxPlacement : 0.0;
            const double high = index == EditMass ? MaxMass : index == EditLightK ? 1.0 : MaxPlacement;
            const auto typed = read(NumberKind::Real, low, high);
            if (!typed) break;
            const float number = static_cast<float>(*typed);
            for (CBrickControl* brick : m_Selection) {
                const Vector<float> dir = brick->GetData().RestrainDir;
                if (index == EditMass) brick->SetMass(number);
                if (index == EditLightK) brick->SetLightK(number);
                if (index == EditRestrainX) brick->SetRestrainDirection(number, dir.y);
                if (index == EditRestrainY) brick->SetRestrainDirection(dir.x, number);
            }
            break;
        }
    }
    ShowEdits();
    if (index == EditLightK) ShowLightK();
    if (index == EditRestrainX || index == EditRestrainY) RefitSelection();
}

void CDialogBrickEdit::OnTemplateSelected() {
    const brio::misc::Vector<int> selected = m_Templates->GetSelectedCell();  // (column, row)
    const CBrickTemplate* chosen = TemplateOfCell(m_Templates->GetCell(selected.y, selected.x));
    if (!chosen) return;
    bool changed = false;
    for (CBrickControl* brick : m_Selection)
        if (brick->GetTemplate().get() != chosen) {
            brick->SetTemplate(*chosen);
            changed = true;
        }
    if (!changed) return;
    UpdateFields();
    RefitSelection();
}

void CDialogBrickEdit::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    CObjectsChangeDialog<CBrickControl>::OnChildAction(event, sender);
    if (!sender || m_BrickEdits.empty()) return;
    if (event == L"lost_focus") {
        const int index = IndexOf(m_BrickEdits, sender);
        if (index >= 0) OnEditLostFocus(index);
    } else if (event == L"value_changed" && m_LightSlider && sender == m_LightSlider.get()) {
        for (CBrickControl* brick : m_Selection) brick->SetLightK(m_LightSlider->GetValue() * 1.0f);
        ShowLightK();
    } else if (event == L"check_changed") {
        const int index = IndexOf(m_Flags, sender);
        if (index < 0) return;
        const bool set = m_Flags[index]->GetState() == 1;
        for (CBrickControl* brick : m_Selection) brick->SetFlag(FlagBits[index], set);
        ShowFlags();
    } else if (event == L"line_selected") {
        const int index = IndexOf(m_Combos, sender);
        if (index == ComboPhysicalState) {
            const int line = m_Combos[index]->GetSelectedLine();
            if (line < 0) return;
            for (CBrickControl* brick : m_Selection) brick->SetPhysicalState(line);
            m_Combos[index]->SelectLine(line, false);
        } else if (index > ComboPhysicalState) {
            FillTemplates();
        }
    } else if (event == L"cell_selected" && m_Templates && sender == m_Templates.get()) {
        OnTemplateSelected();
    } else if (event == L"pressed") {
        if (sender->GetId() == L"change_effect")
            EditEffects();
        else if (m_BonusButton && sender == m_BonusButton.get())
            EditBonuses();
        else if (sender->GetId() == L"scripts")
            EditScripts();
    }
}

void CDialogBrickEdit::EditEffects() {
    if (m_Selection.empty()) return;
    std::vector<CDialogEffectEditBase::EffectList*> lists;
    for (CBrickControl* brick : m_Selection) lists.push_back(&brick->GetEffects());
    const boost::intrusive_ptr<CDialogEffectEdit> dialog(new CDialogEffectEdit(lists));
    RunModalWindowFromGUI(*dialog, L"dialog_effect_edit", this);
}

void CDialogBrickEdit::EditBonuses() {
    if (m_Selection.empty()) return;
    BonusMap bonuses;
    for (const auto& [id, chance] : m_Selection.front()->GetData().Bonuses) {
        bool everywhere = true;
        bool same = true;
        for (const CBrickControl* brick : m_Selection) {
            const auto found = brick->GetData().Bonuses.find(id);
            if (found == brick->GetData().Bonuses.end())
                everywhere = false;
            else if (found->second != chance)
                same = false;
        }
        if (everywhere) bonuses[id] = same ? chance : DefaultBonusChance(id);
    }
    const boost::intrusive_ptr<be::CBonusChangeWindow> window(
        new be::CBonusChangeWindow(&bonuses, GetSettingsRoot().GetChild(L"AllPossibleEffect")));
    if (RunModalWindowFromGUI(*window, L"brick_template_editor_bonus_change_window", this) == 0) return;
    for (CBrickControl* brick : m_Selection) brick->SetBonuses(bonuses);
}

void CDialogBrickEdit::EditScripts() {
    if (m_Selection.empty()) return;
    std::vector<std::string> texts(m_Selection.front()->GetData().Scripts.begin(),
                                   m_Selection.front()->GetData().Scripts.end());
    for (const CBrickControl* brick : m_Selection)
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (brick->GetData().Scripts[i] != texts[i]) texts[i] = DifferentScripts;
    // With several bricks an error names the bricks whose text it is, after its field.
    std::wstring bricks;
    if (m_Selection.size() > 1) {
        constexpr std::size_t Named = 3;
        for (std::size_t i = 0; i < m_Selection.size() && i < Named; ++i)
            bricks += (i == 0 ? L" of bricks \"" : L", \"") + m_Selection[i]->GetName() + L"\"";
        if (m_Selection.size() > Named)
            bricks += L" and " + std::to_wstring(m_Selection.size() - Named) + L" more";
    }
    std::vector<ScriptField> fields;
    for (std::size_t i = 0; i < texts.size(); ++i)
        fields.push_back({BrickScriptHeads[i], BrickScriptFields[i] + bricks});
    if (!RunScriptWindow(L"brick_script_window", texts, this, fields)) return;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == DifferentScripts) continue;
        for (CBrickControl* brick : m_Selection) brick->SetScript(static_cast<int>(i), texts[i]);
    }
}

void CDialogBrickEdit::OnCancel() {
    CObjectsChangeDialog<CBrickControl>::OnCancel();
    for (std::size_t i = 0; i < m_Selection.size() && i < m_SavedEffects.size(); ++i) {
        std::vector<EffectDataPtr>& effects = m_Selection[i]->GetEffects();
        effects.clear();
        for (const EffectDataPtr& effect : m_SavedEffects[i])
            effects.push_back(effect ? effect->Clone() : effect);
    }
}

}  // namespace tarn::le
