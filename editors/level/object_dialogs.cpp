#include "editors/level/object_dialogs.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <utility>

#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "editors/level/brick_control.h"
#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/image_table.h"
#include "editors/level/layer.h"
#include "editors/level/light_control.h"
#include "editors/level/simple_dialogs.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/gui/base_window.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/render/info_panel.h"

namespace tarn::le {

namespace {

constexpr const wchar_t* MultipleObjectsText = L"multiple objects";
constexpr const wchar_t* NoPathLine = L"(none)";
/// Degrees and radians convert with this value of pi.
constexpr double Pi = 3.1415;
constexpr float ChannelMax = 255.0f;

enum EditIndex { EditId, EditX, EditY, EditAlpha };
const wchar_t* const EditIds[] = {L"edit_id",  L"edit_x",     L"edit_y",   L"edit_alpha",
                                  L"edit_red", L"edit_green", L"edit_blue"};
const wchar_t* const SliderIds[] = {L"slider_alpha", L"slider_red", L"slider_green", L"slider_blue"};
enum SizeIndex { SizeWidth, SizeHeight, SizeAngle };
const wchar_t* const SizeIds[] = {L"edit_width", L"edit_height", L"edit_angle"};
const wchar_t* const ImageFilterIds[] = {L"filter_setting", L"filter_shape"};

SelectionRefit& InstalledRefit() {
    static SelectionRefit refit;
    return refit;
}

int ChannelOf(const CControl& control, int channel) {
    brio::graphics::Color color = control.GetColor();
    return color.Channel(channel);
}

template <class Widget>
bool Is(const boost::intrusive_ptr<Widget>& widget, const brio::gui::CWidget* sender) {
    return widget && sender == widget.get();
}
/// The place of the sender among the widgets, or -1.
template <class Widget>
int IndexOf(const std::vector<boost::intrusive_ptr<Widget>>& widgets, const brio::gui::CWidget* sender) {
    for (std::size_t i = 0; i < widgets.size(); ++i)
        if (Is(widgets[i], sender)) return static_cast<int>(i);
    return -1;
}

void SetText(const boost::intrusive_ptr<brio::gui::CEditWidget>& edit, const std::wstring& text) {
    if (edit) edit->SetText(text);
}
std::wstring TextOf(const boost::intrusive_ptr<brio::gui::CEditWidget>& edit) {
    return edit ? edit->GetText() : std::wstring();
}
std::wstring Text(const std::optional<float>& value) {
    return value ? FloatText(*value) : std::wstring();
}
std::wstring Text(const std::optional<int>& value) {
    return value ? std::to_wstring(*value) : std::wstring();
}

/// Looks each id up among the window's direct children, in order.
template <class Widget, std::size_t N>
void FindAll(std::vector<boost::intrusive_ptr<Widget>>& widgets, brio::gui::CBaseWidget& window,
             const wchar_t* const (&ids)[N]) {
    widgets.assign(N, nullptr);
    for (std::size_t i = 0; i < N; ++i) GetChildWidget(widgets[i], window, ids[i], false);
}

float Degrees(float radians) {
    return static_cast<float>(radians * 180.0 / Pi);
}
float Radians(float degrees) {
    return static_cast<float>(degrees * Pi / 180.0);
}

// --- saved copies: by value of T; a mixed selection copies and restores each control as its kind ---

/// Members follow their group again: the group's setters place, turn and tint them from their entries.
void PlaceMembers(CControl&) {}
void PlaceMembers(CGroupControl& group) {
    group.SetAngle(group.GetAngle());
    group.SetPos(group.GetPos().x, group.GetPos().y);
    group.SetColor(group.GetColor());
}

template <class T>
boost::intrusive_ptr<T> SavedCopy(const T& control) {
    return boost::intrusive_ptr<T>(new T(control));
}
template <class T>
void Restore(T& control, const T& saved) {
    control = saved;
    PlaceMembers(control);
}

template <class Kind>
bool CopyAs(const CControl& control, ControlPtr& copy) {
    const auto* kind = dynamic_cast<const Kind*>(&control);
    if (kind) copy = SavedCopy(*kind);
    return kind;
}
template <class Kind>
bool RestoreAs(CControl& control, const CControl& saved) {
    auto* kind = dynamic_cast<Kind*>(&control);
    const auto* savedKind = dynamic_cast<const Kind*>(&saved);
    if (!kind || !savedKind) return false;
    Restore(*kind, *savedKind);
    return true;
}

template <>
ControlPtr SavedCopy<CControl>(const CControl& control) {
    ControlPtr copy;
    if (CopyAs<CBrickControl>(control, copy) || CopyAs<CImageControl>(control, copy) ||
        CopyAs<CSpecialObjectControl>(control, copy) || CopyAs<CLightControl>(control, copy) ||
        CopyAs<CGroupControl>(control, copy))
        return copy;
    return ControlPtr(new CControl(control));
}
template <>
void Restore<CControl>(CControl& control, const CControl& saved) {
    if (RestoreAs<CBrickControl>(control, saved) || RestoreAs<CImageControl>(control, saved) ||
        RestoreAs<CSpecialObjectControl>(control, saved) || RestoreAs<CLightControl>(control, saved) ||
        RestoreAs<CGroupControl>(control, saved))
        return;
    control = saved;
}

}  // namespace

std::optional<double> ReadObjectsBox(const std::wstring& text, std::size_t count, NumberKind kind, double low,
                                     double high, brio::gui::CBaseWindow* parent) {
    if (text.empty() && count > 1) return std::nullopt;
    return ReadNumberBox(text, kind, low, high, parent);
}

std::wstring FloatText(float value) {
    std::wostringstream out;
    out << std::setprecision(7) << value;
    return out.str();
}

SelectionRefit SetSelectionRefit(SelectionRefit refit) {
    std::swap(InstalledRefit(), refit);
    return refit;
}

// --- the shared part ---

CObjectDialogBase::CObjectDialogBase(CLevelEditorMainWindow* owner, Controls controls, LayerList* layers,
                                     PathsPtr paths)
    : m_Owner(owner), m_Controls(std::move(controls)), m_Layers(layers), m_Paths(std::move(paths)) {}

CObjectDialogBase::~CObjectDialogBase() = default;

void CObjectDialogBase::Load(const brio::core::CSettingsGroup& description,
                             const brio::core::CSettingsGroup& templates) {
    CPropDialog::Load(description, templates);
    FindAll(m_Edits, *this, EditIds);
    FindAll(m_Sliders, *this, SliderIds);
    GetChildWidget(m_PathList, *this, L"combo_paths", false);
    GetChildWidget(m_Snap, *this, L"check_snap", false);
}

void CObjectDialogBase::LoadSizeFields() {
    FindAll(m_SizeEdits, *this, SizeIds);
}

void CObjectDialogBase::RefitSelection() const {
    if (const SelectionRefit& refit = InstalledRefit()) refit(m_Owner);
}

void CObjectDialogBase::FillLists() {
    if (!m_PathList) return;
    m_PathList->ClearLines();
    // Line 0 follows no path; line i + 1 the path i.
    m_PathList->AddLine(NoPathLine);
    if (!m_Paths) return;
    for (const CPathEditorControl::PathPtr& path : m_Paths->GetPaths())
        m_PathList->AddLine(path->GetPath().GetName());
}

void CObjectDialogBase::ShowPosition() {
    SetText(m_Edits[EditX], Text(CommonValue(m_Controls, [](const CControl& c) { return c.GetPos().x; })));
    SetText(m_Edits[EditY], Text(CommonValue(m_Controls, [](const CControl& c) { return c.GetPos().y; })));
}

void CObjectDialogBase::ShowChannel(int channel) {
    const std::optional<int> common =
        CommonValue(m_Controls, [channel](const CControl& c) { return ChannelOf(c, channel); });
    if (const auto& slider = m_Sliders[channel])
        slider->SetValue(common ? static_cast<float>(*common) * (1.0f / ChannelMax) : 0.0f, false);
    SetText(m_Edits[EditAlpha + channel], Text(common));
}

void CObjectDialogBase::UpdateFields() {
    if (m_Edits.empty() || m_Controls.empty()) return;  // not loaded
    CControl& first = *m_Controls.front();
    if (const auto& id = m_Edits[EditId]) {
        if (m_Controls.size() == 1) {
            id->SetText(first.GetName());
        } else {
            id->SetText(MultipleObjectsText);
            id->AddFlags(brio::gui::FlagDisabled);
        }
    }
    ShowPosition();
    for (int channel = 0; channel < static_cast<int>(m_Sliders.size()); ++channel) ShowChannel(channel);

    const boost::intrusive_ptr<CPathEditor>& path = first.GetPathEditor();
    if (m_PathList) {
        int line = -1;
        const auto same = [&path](const CControl* c) { return c->GetPathEditor() == path; };
        if (std::all_of(m_Controls.begin(), m_Controls.end(), same)) {
            line = 0;
            if (path && m_Paths) {
                const auto& paths = m_Paths->GetPaths();
                const auto at = std::find(paths.begin(), paths.end(), path);
                line = at == paths.end() ? -1 : static_cast<int>(at - paths.begin()) + 1;
            }
        }
        m_PathList->SelectLine(line, false);
    }

    if (m_Snap) {
        const std::optional<bool> snap =
            CommonValue(m_Controls, [](const CControl& c) { return c.IsSnap(); });
        if (snap)
            m_Snap->Check(*snap, false);
        else
            m_Snap->SetUnspecifiedState();
    }
}

void CObjectDialogBase::UpdateSizeFields() {
    if (m_SizeEdits.empty()) return;
    SetText(m_SizeEdits[SizeWidth],
            Text(CommonValue(m_Controls, [](const CControl& c) { return c.GetSize().x; })));
    SetText(m_SizeEdits[SizeHeight],
            Text(CommonValue(m_Controls, [](const CControl& c) { return c.GetSize().y; })));
    const std::optional<float> angle =
        CommonValue(m_Controls, [](const CControl& c) { return c.GetAngle(); });
    SetText(m_SizeEdits[SizeAngle], angle ? FloatText(Degrees(*angle)) : std::wstring());
}

void CObjectDialogBase::ApplyChannel(int channel, std::int32_t value) {
    for (CControl* control : m_Controls) {
        brio::graphics::Color color = control->GetColor();
        color.Channel(channel) = value;
        control->SetColor(color);  // stored clamped to 0..255
    }
}

void CObjectDialogBase::OnIdLostFocus() {
    const auto& edit = m_Edits[EditId];
    if (m_Controls.size() != 1 || !edit) return;
    CControl& control = *m_Controls.front();
    const std::wstring text = edit->GetText();
    if (text == control.GetName()) return;
    bool valid = ValidateId(this, text, IdEmptyMessage, IncorrectCharactersMessage, std::wstring());
    if (valid && m_Layers && !m_Layers->IsNameFree(text)) {
        MessageWindow(IdUsedMessage, this);
        valid = false;
    }
    if (valid) control.SetName(text);
    edit->SetText(control.GetName());
}

void CObjectDialogBase::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    CPropDialog::OnChildAction(event, sender);
    if (!sender || m_Edits.empty()) return;
    if (event == L"lost_focus") {
        const int edit = IndexOf(m_Edits, sender);
        if (edit == EditId) {
            OnIdLostFocus();
        } else if (edit == EditX || edit == EditY) {
            if (const auto typed = ReadObjectsBox(TextOf(m_Edits[edit]), m_Controls.size(), NumberKind::Real,
                                                  -MaxPlacement, MaxPlacement, this)) {
                const float value = static_cast<float>(*typed);
                for (CControl* control : m_Controls)
                    control->SetPos(edit == EditX ? value : control->GetPos().x,
                                    edit == EditY ? value : control->GetPos().y);
            }
            ShowPosition();
            RefitSelection();
        } else if (edit >= EditAlpha) {
            if (const auto value = ReadObjectsBox(TextOf(m_Edits[edit]), m_Controls.size(), NumberKind::Whole, 0,
                                                  ChannelMax, this))
                ApplyChannel(edit - EditAlpha, static_cast<std::int32_t>(*value));
            ShowChannel(edit - EditAlpha);
        }
    } else if (event == L"value_changed") {
        const int channel = IndexOf(m_Sliders, sender);
        if (channel < 0) return;
        ApplyChannel(channel,
                     static_cast<std::int32_t>(std::trunc(m_Sliders[channel]->GetValue() * ChannelMax)));
        ShowChannel(channel);
    } else if (event == L"check_changed" && Is(m_Snap, sender)) {
        const bool snap = m_Snap->IsChecked();
        for (CControl* control : m_Controls) control->SetSnap(snap);
        for (CControl* control : m_Controls) control->SetPos(control->GetPos().x, control->GetPos().y);
        UpdateFields();
        RefitSelection();
    } else if (event == L"line_selected" && Is(m_PathList, sender)) {
        const int line = m_PathList->GetSelectedLine();
        if (line < 0) return;
        CPathEditorControl::PathPtr path;
        if (line > 0 && m_Paths && line <= static_cast<int>(m_Paths->GetPaths().size()))
            path = m_Paths->GetPaths()[static_cast<std::size_t>(line - 1)];
        for (CControl* control : m_Controls) control->SetPathEditor(path);
        for (CControl* control : m_Controls) control->SetPos(control->GetPos().x, control->GetPos().y);
        UpdateFields();
        RefitSelection();
    }
}

bool CObjectDialogBase::OnSizeFieldAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (event != L"lost_focus" || !sender) return false;
    const int edit = IndexOf(m_SizeEdits, sender);
    if (edit < 0) return false;
    // Sides take 0 up to the placement bound; an angle MaxTypedAngle degrees either way.
    const bool side = edit == SizeWidth || edit == SizeHeight;
    const auto typed = ReadObjectsBox(TextOf(m_SizeEdits[edit]), m_Controls.size(), NumberKind::Real,
                                      side ? 0.0 : -MaxTypedAngle, side ? MaxPlacement : MaxTypedAngle, this);
    if (typed) {
        const float value = static_cast<float>(*typed);
        for (CControl* control : m_Controls) {
            if (edit == SizeWidth)
                control->SetSize(value, control->GetSize().y);
            else if (edit == SizeHeight)
                control->SetSize(control->GetSize().x, value);
            else
                control->SetAngle(Radians(value));
        }
    }
    UpdateSizeFields();
    RefitSelection();
    return true;
}

// --- the templates ---

template <class T>
CMinimalObjectsChangeDialog<T>::CMinimalObjectsChangeDialog(CLevelEditorMainWindow* owner,
                                                            const Selection& controls, LayerList* layers,
                                                            PathsPtr paths)
    : CObjectDialogBase(owner, Controls(controls.begin(), controls.end()), layers, std::move(paths)),
      m_Selection(controls) {
    for (const T* control : m_Selection) m_Saved.push_back(SavedCopy<T>(*control));
}

template <class T>
CMinimalObjectsChangeDialog<T>::~CMinimalObjectsChangeDialog() = default;

template <class T>
void CMinimalObjectsChangeDialog<T>::OnCancel() {
    CObjectDialogBase::OnCancel();
    for (std::size_t i = 0; i < m_Selection.size(); ++i) Restore<T>(*m_Selection[i], *m_Saved[i]);
    RefitSelection();
}

template <class T>
void CObjectsChangeDialog<T>::Load(const brio::core::CSettingsGroup& description,
                                   const brio::core::CSettingsGroup& templates) {
    CMinimalObjectsChangeDialog<T>::Load(description, templates);
    this->LoadSizeFields();
}

template <class T>
void CObjectsChangeDialog<T>::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (this->IsClosed()) return;  // kept past its run: what it edits may be gone
    CMinimalObjectsChangeDialog<T>::OnChildAction(event, sender);
    this->OnSizeFieldAction(event, sender);
}

template <class T>
void CObjectsChangeDialog<T>::UpdateFields() {
    CMinimalObjectsChangeDialog<T>::UpdateFields();
    this->UpdateSizeFields();
}

template class CMinimalObjectsChangeDialog<CControl>;
template class CMinimalObjectsChangeDialog<CGroupControl>;
template class CMinimalObjectsChangeDialog<CSpecialObjectControl>;
template class CMinimalObjectsChangeDialog<CBrickControl>;
template class CMinimalObjectsChangeDialog<CImageControl>;
template class CMinimalObjectsChangeDialog<CLightControl>;
template class CObjectsChangeDialog<CControl>;
template class CObjectsChangeDialog<CGroupControl>;
template class CObjectsChangeDialog<CSpecialObjectControl>;
template class CObjectsChangeDialog<CBrickControl>;
template class CObjectsChangeDialog<CImageControl>;

// --- images ---

CDialogImageEdit::~CDialogImageEdit() = default;

void CDialogImageEdit::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    CObjectsChangeDialog<CImageControl>::Load(description, templates);
    FindAll(m_Filters, *this, ImageFilterIds);
    GetChildWidget(m_Table, *this, L"image_list", true);
}

void CDialogImageEdit::FillTable() {
    FillImageTable(m_Table.get(), m_Filters[0].get(), m_Filters[1].get());
}

void CDialogImageEdit::FillLists() {
    CObjectsChangeDialog<CImageControl>::FillLists();
    if (m_Filters.empty()) return;  // not loaded
    if (const auto& sets = m_Filters.front())
        for (const GameSetting& setting : GetSettingIdList()) sets->AddLine(setting.id);
    FillTable();
}

void CDialogImageEdit::UpdateFields() {
    CObjectsChangeDialog<CImageControl>::UpdateFields();
    const std::optional<std::wstring> image =
        CommonValue(m_Selection, [](const CImageControl& c) { return c.GetImageId(); });
    if (!m_Table || !image || image->empty()) return;
    const brio::misc::Vector<int> size = m_Table->GetSizeInCells();  // (columns, rows)
    for (int row = 0; row < size.y; ++row)
        for (int column = 0; column < size.x; ++column) {
            const brio::gui::CWidget* cell = m_Table->GetCell(row, column);
            if (!cell || cell->GetChildren().empty()) return;
            if (m_Table->GetHintOfCell(row, column) != *image) continue;
            if (m_Table->GetSelectedCell() != brio::misc::Vector<int>(column, row))
                m_Table->SetSelectedCell(row, column, false);
            return;
        }
}

void CDialogImageEdit::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    CObjectsChangeDialog<CImageControl>::OnChildAction(event, sender);
    if (!sender) return;
    if (event == L"line_selected" && IndexOf(m_Filters, sender) >= 0) {
        FillTable();
    } else if (event == L"cell_selected" && Is(m_Table, sender)) {
        const brio::misc::Vector<int> selected = m_Table->GetSelectedCell();  // (column, row)
        const brio::gui::CWidget* cell = m_Table->GetCell(selected.y, selected.x);
        if (!cell || cell->GetChildren().empty()) return;
        const std::wstring image = m_Table->GetHintOfCell(selected.y, selected.x);
        bool changed = false;
        for (CImageControl* control : m_Selection)
            if (control->GetImageId() != image) {
                control->SetImage(image);
                changed = true;
            }
        if (!changed) return;
        UpdateFields();
        RefitSelection();
    }
}

// --- lights ---

CDialogLightEdit::~CDialogLightEdit() = default;

void CDialogLightEdit::Load(const brio::core::CSettingsGroup& description,
                            const brio::core::CSettingsGroup& templates) {
    CMinimalObjectsChangeDialog<CLightControl>::Load(description, templates);
    GetChildWidget(m_Inner, *this, L"inner_radius", false);
    GetChildWidget(m_Outer, *this, L"outer_radius", false);
}

void CDialogLightEdit::UpdateFields() {
    CMinimalObjectsChangeDialog<CLightControl>::UpdateFields();
    SetText(m_Inner,
            Text(CommonValue(m_Selection, [](const CLightControl& c) { return c.GetInnerCircle(); })));
    SetText(m_Outer,
            Text(CommonValue(m_Selection, [](const CLightControl& c) { return c.GetOuterCircle(); })));
}

void CDialogLightEdit::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (IsClosed()) return;  // kept past its run: what it edits may be gone
    CMinimalObjectsChangeDialog<CLightControl>::OnChildAction(event, sender);
    if (event != L"lost_focus" || !sender) return;
    const bool inner = Is(m_Inner, sender);
    if (!inner && !Is(m_Outer, sender)) return;
    if (const auto typed = ReadObjectsBox(TextOf(inner ? m_Inner : m_Outer), m_Selection.size(), NumberKind::Real,
                                          0.0, MaxPlacement, this)) {
        const float value = static_cast<float>(*typed);
        for (CLightControl* light : m_Selection) {
            if (inner) light->SetInnerCircle(value);
            light->SetOuterCircle(std::max(inner ? light->GetOuterCircle() : value, light->GetInnerCircle()));
        }
    }
    if (inner)
        SetText(m_Inner,
                Text(CommonValue(m_Selection, [](const CLightControl& c) { return c.GetInnerCircle(); })));
    else
        SetText(m_Outer,
                Text(CommonValue(m_Selection, [](const CLightControl& c) { return c.GetOuterCircle(); })));
    RefitSelection();
}

// --- opening ---

bool LoadObjectDialog(brio::gui::CWindow& dialog, const std::wstring& id) {
    const brio::core::CSettingsGroup* description =
        GetGUISettings().GetChildByAttributeRef(L"window", L"id", id, true);
    if (!description)
        GetLuaLogChannel().LogString(brio::core::Error, L"Cannot find window with id=\"" + id + L"\"");
    dialog.Load(description ? *description : brio::core::CSettingsGroup::GetEmptyGroup(),
                GetGUITemplatesSettings());
    return description;
}

int RunObjectDialog(CObjectDialogBase& dialog, brio::gui::CBaseWindow& parent) {
    dialog.FillLists();
    dialog.UpdateFields();
    dialog.UpdateLayout();
    const brio::misc::Vector<float> room = parent.GetSize(), size = dialog.GetSize();
    dialog.SetOffset((room.x - size.x) * 0.5f, (room.y - size.y) * 0.5f);
    return parent.DoModal(brio::gui::CBaseWindow::WindowPtr(&dialog));
}

}  // namespace tarn::le
