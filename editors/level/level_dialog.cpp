#include "editors/level/level_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "editors/brick/bonus_change_window.h"
#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "editors/level/le_main_window.h"
#include "editors/level/script_windows.h"
#include "editors/level/simple_dialogs.h"
#include "engine/core/settings_group.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/common/xml_attribute_writer.h"
#include "game/level_data/level_bounds.h"
#include "game/render/info_panel.h"
#include "game/world/script_syntax.h"

namespace tarn::le {

namespace {

enum LevelEdit {
    EditId,
    EditAlpha,
    EditRed,
    EditGreen,
    EditBlue,
    EditShadowAlpha,
    EditShadowDistance,
    EditDirX,
    EditDirY,
    EditName,
    EditMinWarpBricks,
    EditCount
};
const wchar_t* const EditIds[EditCount] = {L"id",
                                           L"alpha_edit",
                                           L"red_edit",
                                           L"green_edit",
                                           L"blue_edit",
                                           L"shadow_alpha_edit",
                                           L"shadow_distance",
                                           L"dir_x",
                                           L"dir_y",
                                           L"name",
                                           L"min_warp_bricks_edit"};
enum LevelSlider { SliderAlpha, SliderRed, SliderGreen, SliderBlue, SliderShadowAlpha, SliderCount };
const wchar_t* const SliderIds[SliderCount] = {L"alpha_slider", L"red_slider", L"green_slider",
                                               L"blue_slider", L"shadow_alpha_slider"};
constexpr float ChannelMax = 255.0f;
/// The farthest a shadow may fall from what casts it, either way, in level units.
constexpr double MaxShadowDistance = 1000.0;
/// The characters a level name may hold besides those of an id.
constexpr const wchar_t* NameExtraCharacters = L"$";

/// A slider's value as a channel: times 255, cut towards zero (past the float error of value / 255),
/// within 0 to 255.
int ChannelOfSlider(float value) {
    return std::clamp(static_cast<int>(value * ChannelMax + 0.001f), 0, 255);
}

std::wstring TwoDecimals(float value) {
    wchar_t text[64];
    std::swprintf(text, 64, L"%.2f", static_cast<double>(value));
    return text;
}

}  // namespace

LevelProperties LevelProperties::From(Level& level) {
    LevelData& data = level.GetData();
    LevelProperties p;
    p.Id = level.Id;
    p.Name = level.Name;
    p.Background = level.Background;
    p.DirLight = data.DirLight;
    p.OnlyBoardShadow = data.OnlyBoardShadow;
    p.Script = data.Script;
    p.BrickBonuses = data.BrickBonuses;
    p.RandomBonuses = data.RandomBonuses;
    p.ChangeEffect = data.ChangeEffect;
    p.ChangeEffectRandom = data.ChangeEffectRandom;
    p.MinBricksForWarp = data.MinBricksForWarp;
    return p;
}

void LevelProperties::WriteTo(Level& level) const {
    LevelData& data = level.GetData();
    level.Id = Id;
    level.Name = Name;
    level.Background = Background;
    data.DirLight = DirLight;
    data.OnlyBoardShadow = OnlyBoardShadow;
    data.Script = Script;
    data.BrickBonuses = BrickBonuses;
    data.RandomBonuses = RandomBonuses;
    data.ChangeEffect = ChangeEffect;
    data.ChangeEffectRandom = ChangeEffectRandom;
    data.MinBricksForWarp = MinBricksForWarp;
}

CDialogLevelEdit::CDialogLevelEdit(CLevelEditorMainWindow* mainWindow, Level& level)
    : m_Level(level), m_Saved(LevelProperties::From(level)), m_MainWindow(mainWindow) {
    if (m_MainWindow) m_MainWindowAlive = brio::misc::CWeakRef(*m_MainWindow);
}

Level* CDialogLevelEdit::Edited() const { return m_Level.Get(); }

void CDialogLevelEdit::ReloadBackground() const {
    if (m_MainWindow && m_MainWindowAlive) m_MainWindow->ReloadBackground();
}

CDialogLevelEdit::~CDialogLevelEdit() = default;

void CDialogLevelEdit::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    CDialog::Load(description, templates);
    m_Cancelling = false;
    m_Edits.assign(EditCount, nullptr);
    for (int i = 0; i < EditCount; ++i) GetChildWidget(m_Edits[i], *this, EditIds[i], false);
    m_Sliders.assign(SliderCount, nullptr);
    for (int i = 0; i < SliderCount; ++i) GetChildWidget(m_Sliders[i], *this, SliderIds[i], false);
    GetChildWidget(m_CreationEffect, *this, L"level_create_effect_combobox", false);
    GetChildWidget(m_Backgrounds, *this, L"background", true);
    GetChildWidget(m_BoardShadow, *this, L"board_shadow_only", true);

    Level* level = Edited();
    if (!level) return;
    LevelData& data = level->GetData();
    const brio::core::CSettingsGroup& root = GetSettingsRoot();
    if (m_Backgrounds) {
        int selected = -1;
        if (const brio::core::CSettingsGroup* backgrounds = root.GetChildRef(L"Backgrounds"))
            for (const auto& child : backgrounds->GetChildren()) {
                if (child->GetId() != L"background") continue;
                const std::wstring& name = child->GetValue(L"name");
                if (selected < 0 && name == level->Background)
                    selected = static_cast<int>(m_Backgrounds->EnumLines());
                m_Backgrounds->AddLine(name);
            }
        // A background the list lacks stays the level's: no line, and no event to store the empty text.
        m_Backgrounds->SelectLine(selected, selected >= 0);
    }
    if (m_BoardShadow) m_BoardShadow->Check(data.OnlyBoardShadow, true);
    if (m_Edits[EditShadowDistance])
        m_Edits[EditShadowDistance]->SetText(FloatToWString(data.DirLight.GetShadowDistance()));
    SetSliderValues(true, true);
    ShowDirection();
    if (m_Edits[EditId]) m_Edits[EditId]->SetText(level->Id);
    if (m_Edits[EditName]) {
        // The box takes as much as a campaign keeps of a name.
        m_Edits[EditName]->SetMaxChars(static_cast<unsigned int>(MaxNameLength));
        m_Edits[EditName]->SetText(level->Name);
    }
    if (m_Edits[EditMinWarpBricks])
        m_Edits[EditMinWarpBricks]->SetText(std::to_wstring(data.MinBricksForWarp));
    if (m_CreationEffect) {
        bool chosen = false;
        if (data.ChangeEffectRandom || data.ChangeEffect.empty()) {
            m_CreationEffect->SelectLine(data.ChangeEffectRandom ? 1 : 0, false);
            chosen = true;
        }
        if (const brio::core::CSettingsGroup* templatesGroup = root.GetChildRef(L"Templates"))
            for (const auto& child : templatesGroup->GetChildren()) {
                if (child->GetId() != L"level_build_template") continue;
                const std::wstring& id = child->GetValue(L"id");
                m_CreationEffect->AddLine(id);
                if (!chosen && id == data.ChangeEffect) {
                    m_CreationEffect->SelectLine(static_cast<int>(m_CreationEffect->EnumLines()) - 1, false);
                    chosen = true;
                }
            }
    }
}

void CDialogLevelEdit::SetSliderValues(bool colour, bool shadow) {
    Level* level = Edited();
    if (!level) return;
    const CDirectionalLight& light = level->GetData().DirLight;
    const brio::graphics::Color color = light.GetColor();  // read before the first event changes it
    const int values[SliderCount] = {color.a, color.r, color.g, color.b, light.GetShadowAlpha()};
    for (int i = 0; i < SliderCount; ++i) {
        if (i == SliderShadowAlpha ? !shadow : !colour) continue;
        if (m_Sliders[i]) m_Sliders[i]->SetValue(static_cast<float>(values[i]) / ChannelMax, true);
    }
}

void CDialogLevelEdit::ShowColour() {
    Level* level = Edited();
    if (!level) return;
    const brio::graphics::Color color = level->GetData().DirLight.GetColor();
    const int values[] = {color.a, color.r, color.g, color.b};
    for (int i = 0; i < 4; ++i)
        if (m_Edits[EditAlpha + i]) m_Edits[EditAlpha + i]->SetText(std::to_wstring(values[i]));
}

void CDialogLevelEdit::ShowDirection() {
    Level* level = Edited();
    if (!level) return;
    const brio::misc::Vector<float> dir = level->GetData().DirLight.GetDirection();
    if (m_Edits[EditDirX]) m_Edits[EditDirX]->SetText(FloatToWString(dir.x));
    if (m_Edits[EditDirY]) m_Edits[EditDirY]->SetText(FloatToWString(dir.y));
}

void CDialogLevelEdit::SetBackground(const std::wstring& background) {
    Level* level = Edited();
    if (!level || background == level->Background) return;
    level->Background = background;
    ReloadBackground();
}

void CDialogLevelEdit::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    CDialog::OnChildAction(event, sender);
    Level* level = Edited();
    if (!sender || m_Edits.empty() || !level || !IsRunning()) return;
    LevelData& data = level->GetData();
    const std::wstring& id = sender->GetId();
    if (event == L"pressed") {
        if (id == L"brick_bonus") EditBonuses(&LevelData::BrickBonuses, L"AllPossibleEffect");
        if (id == L"random_bonus") EditBonuses(&LevelData::RandomBonuses, L"RandomBonusPossibleEffect");
        if (id == L"scripts") EditScript();
    } else if (event == L"line_selected") {
        if (m_Backgrounds && sender == m_Backgrounds.get()) {
            const int line = m_Backgrounds->GetSelectedLine();
            SetBackground(line >= 0 ? m_Backgrounds->GetLine(static_cast<unsigned int>(line))
                                    : std::wstring());
        } else if (m_CreationEffect && sender == m_CreationEffect.get()) {
            OnCreationEffectSelected();
        }
    } else if (event == L"lost_focus") {
        for (int i = 0; i < EditCount; ++i)
            if (m_Edits[i] && sender == m_Edits[i].get()) OnEditLostFocus(i);
    } else if (event == L"value_changed") {
        for (int i = 0; i < SliderCount; ++i)
            if (m_Sliders[i] && sender == m_Sliders[i].get()) OnSliderChanged(i);
    } else if (event == L"check_changed" && m_BoardShadow && sender == m_BoardShadow.get()) {
        data.OnlyBoardShadow = m_BoardShadow->GetState() == 1;
    }
}

void CDialogLevelEdit::OnCreationEffectSelected() {
    Level* level = Edited();
    if (!level) return;
    LevelData& data = level->GetData();
    const int line = m_CreationEffect->GetSelectedLine();
    if (line == 0) {
        data.ChangeEffect.clear();
        data.ChangeEffectRandom = false;
    } else if (line == 1) {
        data.ChangeEffectRandom = true;
    } else if (line > 1) {
        data.ChangeEffect = m_CreationEffect->GetLine(static_cast<unsigned int>(line));
        data.ChangeEffectRandom = false;
    }
}

void CDialogLevelEdit::OnEditLostFocus(int index) {
    Level* level = Edited();
    if (!level) return;
    LevelData& data = level->GetData();
    CDirectionalLight& light = data.DirLight;
    brio::gui::CEditWidget& edit = *m_Edits[index];
    const std::wstring text = edit.GetText();
    const auto read = [&](NumberKind kind, double low, double high) {
        return ReadNumberBox(text, kind, low, high, this);
    };
    // A refusal's message runs scripts: the level is found again after it.
    switch (index) {
        case EditId:
        case EditName:
            // A refused text stays in the box, so that the designer can mend it; OK refuses it too.
            // Cancel puts the level's own back without a word.
            if (m_Cancelling || !AcceptsTyped(index, true)) break;
            if (Level* still = Edited()) (index == EditId ? still->Id : still->Name) = text;
            break;
        case EditMinWarpBricks:
            if (const auto number = read(NumberKind::Whole, 0, static_cast<double>(MaxLevelBricks)))
                data.MinBricksForWarp = static_cast<int>(*number);
            if (Level* still = Edited()) edit.SetText(std::to_wstring(still->GetData().MinBricksForWarp));
            break;
        case EditShadowDistance:
            if (const auto distance = read(NumberKind::Real, -MaxShadowDistance, MaxShadowDistance))
                light.SetShadowDistance(static_cast<float>(*distance));
            if (Level* still = Edited())
                edit.SetText(FloatToWString(still->GetData().DirLight.GetShadowDistance()));
            break;
        case EditDirX:
        case EditDirY: {
            if (const auto typed = read(NumberKind::Real, -MaxPlacement, MaxPlacement)) {
                brio::misc::Vector<float> dir = light.GetDirection();
                (index == EditDirX ? dir.x : dir.y) = static_cast<float>(*typed);
                light.SetDirection(dir);
            }
            Level* still = Edited();
            if (!still) break;
            const brio::misc::Vector<float> dir = still->GetData().DirLight.GetDirection();
            if (m_Edits[EditDirX]) m_Edits[EditDirX]->SetText(TwoDecimals(dir.x));
            if (m_Edits[EditDirY]) m_Edits[EditDirY]->SetText(TwoDecimals(dir.y));
            break;
        }
        case EditShadowAlpha:
            if (const auto alpha = read(NumberKind::Whole, 0, ChannelMax))
                light.SetShadowAlpha(static_cast<int>(*alpha));
            SetSliderValues(false, true);
            if (Level* still = Edited()) edit.SetText(std::to_wstring(still->GetData().DirLight.GetShadowAlpha()));
            break;
        default: {  // a colour channel; the others keep the light's
            const auto channel = read(NumberKind::Whole, 0, ChannelMax);
            if (channel) {
                const brio::graphics::Color color = light.GetColor();
                int values[4] = {color.a, color.r, color.g, color.b};
                values[index - EditAlpha] = static_cast<int>(*channel);
                light.SetColor(brio::graphics::Color(values[1], values[2], values[3], values[0]));
            }
            SetSliderValues(true, false);
            if (!channel) ShowColour();
            break;
        }
    }
}

bool CDialogLevelEdit::AcceptsTyped(int index, bool report) {
    const auto& edit = m_Edits[index];
    if (!edit) return true;
    const std::wstring text = edit->GetText();
    if (index == EditId) {
        if (report) return ValidateId(this, text, IdEmptyMessage, IncorrectCharactersMessage, std::wstring());
        return !text.empty() && IsValidId(text, std::wstring());
    }
    if (IsValidId(text, NameExtraCharacters)) return true;
    if (report) MessageWindow(IncorrectCharactersMessage, this);
    return false;
}

void CDialogLevelEdit::OnOk() {
    // A refused id or name keeps the dialog open with the typed text. A box that still has the focus
    // says why here; one that lost it (to the OK button) said so then. Without the level there is
    // nothing to refuse.
    // What the level already holds (a new level's empty id) passes.
    for (const int index : {EditId, EditName}) {
        const Level* level = Edited();
        if (!level || !m_Edits[index]) continue;
        if (m_Edits[index]->GetText() == (index == EditId ? level->Id : level->Name)) continue;
        if (!AcceptsTyped(index, m_Edits[index]->IsFocused())) return;
    }
    CDialog::OnOk();
}

void CDialogLevelEdit::OnSliderChanged(int index) {
    Level* level = Edited();
    if (!level) return;
    CDirectionalLight& light = level->GetData().DirLight;
    if (index == SliderShadowAlpha) {
        light.SetShadowAlpha(ChannelOfSlider(m_Sliders[index]->GetValue()));
        if (m_Edits[EditShadowAlpha])
            m_Edits[EditShadowAlpha]->SetText(std::to_wstring(light.GetShadowAlpha()));
        return;
    }
    int channels[4];
    const brio::graphics::Color old = light.GetColor();
    const int kept[4] = {old.a, old.r, old.g, old.b};
    for (int i = 0; i < 4; ++i)
        channels[i] =
            m_Sliders[SliderAlpha + i] ? ChannelOfSlider(m_Sliders[SliderAlpha + i]->GetValue()) : kept[i];
    light.SetColor(brio::graphics::Color(channels[1], channels[2], channels[3], channels[0]));
    ShowColour();
}

void CDialogLevelEdit::EditBonuses(BonusMap LevelData::*bonuses, const std::wstring& catalog) {
    // The window edits a copy, taken back while the level is still there.
    BonusMap copy = Edited()->GetData().*bonuses;
    const boost::intrusive_ptr<be::CBonusChangeWindow> window(
        new be::CBonusChangeWindow(&copy, GetSettingsRoot().GetChild(catalog)));
    RunModalWindowFromGUI(*window, L"brick_template_editor_bonus_change_window", this);
    if (Level* level = Edited()) level->GetData().*bonuses = copy;
}

void CDialogLevelEdit::EditScript() {
    std::vector<std::string> texts = {Edited()->GetData().Script};
    if (!RunScriptWindow(L"level_script_window", texts, this, {{LevelScriptHead, LevelScriptField}})) return;
    if (Level* level = Edited()) level->GetData().Script = texts[0];
}

void CDialogLevelEdit::OnCancel() {
    m_Cancelling = true;
    CDialog::OnCancel();
    m_Cancelling = false;
    Level* level = Edited();
    if (!level) return;
    const bool background = level->Background != m_Saved.Background;
    m_Saved.WriteTo(*level);
    if (background) ReloadBackground();
}

}  // namespace tarn::le
