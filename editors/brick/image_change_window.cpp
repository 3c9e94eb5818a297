#include "editors/brick/image_change_window.h"

#include <algorithm>
#include <cmath>

#include "editors/brick/editor_brick_template.h"
#include "editors/brick/image_list_widget.h"
#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "engine/core/settings_group.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/common/game_utils.h"

namespace tarn::be {

namespace {

constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;
constexpr const wchar_t* SliderIds[4] = {L"alpha_slider", L"red_slider", L"green_slider", L"blue_slider"};

/// The settings' brick image groups: the first "group" of id "bricks" at any depth.
const brio::core::CSettingsGroup* FindBrickGroups() {
    return GetSettingsRoot().GetChildByAttributeRef(L"group", L"id", L"bricks", true);
}

/// The ids an image list of that shape tag shows: holding the tag, something after the last "_",
/// and no normal map ("_nm").
bool IsListed(const std::wstring& id, const std::wstring& tag) {
    if (id.find(tag) == std::wstring::npos) return false;
    const std::size_t last = id.rfind(L'_');
    if (last == std::wstring::npos) return true;
    if (last + 1 >= id.size()) return false;
    return id.compare(last, 3, L"_nm") != 0;
}

template <class T>
void Fetch(boost::intrusive_ptr<T>& out, brio::gui::CBaseWidget& parent, const wchar_t* id) {
    out = dynamic_cast<T*>(parent.GetWidget(id, false).get());
}

}  // namespace


bool UpdateColorChannelFromSlider(int& target, const boost::intrusive_ptr<brio::gui::CSliderWidget>& slider) {
    std::int32_t value = target;
    if (!UpdateIntFromSlider(value, slider, 255)) return false;
    target = value;
    return true;
}

CImageChangeWindow::CImageChangeWindow(CEditorBrickTemplate* brickTemplate)
    : m_Template(brickTemplate), m_Adding(true) {
    if (!m_Template) return;
    const int maxHp = m_Template->GetMaxHp();
    m_Hp = maxHp >= 1 ? 1 : 0;
    const CBrickTemplate::ImageMap& images = m_Template->GetImages();
    if (images.count(m_Hp) == 0) return;
    for (int hp = 1; hp <= maxHp; ++hp)
        if (images.count(hp) == 0) {
            m_Hp = hp;
            return;
        }
}

CImageChangeWindow::CImageChangeWindow(CEditorBrickTemplate* brickTemplate,
                                       const CBrickTemplate::Image& entry, int hp)
    : m_Entry(entry), m_Hp(hp), m_Template(brickTemplate) {}

CImageChangeWindow::~CImageChangeWindow() = default;

void CImageChangeWindow::Load(const brio::core::CSettingsGroup& description,
                              const brio::core::CSettingsGroup& templates) {
    CWindow::Load(description, templates);
    Fetch(m_Groups, *this, L"image_settings_list");
    Fetch(m_Images, *this, L"image_list");
    Fetch(m_Preview, *this, L"image_preview_image_box");
    if (m_Preview) m_Preview->SetStretchMode(brio::gui::CImageWidget::StretchCentre);
    Fetch(m_HpEdit, *this, L"hp_edit");
    for (int i = 0; i < 4; ++i) Fetch(m_Sliders[i], *this, SliderIds[i]);
    Fetch(m_Ok, *this, L"ok_button");
    Fetch(m_Cancel, *this, L"cancel_button");

    if (const brio::core::CSettingsGroup* bricks = FindBrickGroups(); bricks && m_Groups) {
        bool found = false;
        for (const brio::core::CSettingsGroup::Ptr& group : bricks->GetChildren()) {
            if (group->GetId() != L"group") break;
            m_Groups->AddLine(group->GetValue(L"id"));
            if (group->GetChildByAttributeRef(L"image", L"id", m_Entry.GetImageId(), true)) {
                m_Groups->SelectLine(static_cast<int>(m_Groups->EnumLines()) - 1, true);
                found = true;
            }
        }
        if (!found) m_Groups->SelectLine(m_Groups->EnumLines() > 0 ? 0 : -1, true);
    }
    ApplyToPreview();
}

void CImageChangeWindow::OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) {
    if (!sender || IsClosed()) return;
    if (event == L"lost_focus" && sender == m_HpEdit.get()) {
        ApplyHpFromEdit();
    } else if (event == L"value_changed") {
        for (int i = 0; i < 4; ++i)
            if (sender == m_Sliders[i].get()) OnColorSliderChanged(i);
    } else if (event == L"pressed" && sender == m_Ok.get()) {
        OnOk();
    } else if (event == L"pressed" && sender == m_Cancel.get()) {
        EndModal(0);
    } else if (event == L"line_selected" && sender == m_Groups.get()) {
        FillImageList();
    } else if (event == L"image_selected" && sender == m_Images.get()) {
        OnImageSelected(false);
    }
}

bool CImageChangeWindow::OnKeyDown(int key, int keys, int data, bool broadcast) {
    if (IsClosed()) return false;
    if (GetChildWindow()) return CWindow::OnKeyDown(key, keys, data, broadcast);  // a message answers first
    // Escape closes an open drop-down list first, else cancels; Enter answers OK.
    if (!broadcast && key == KeyEscape) {
        if (!CloseOpenDropDowns(*this)) EndModal(0);
        return true;
    }
    if (CWindow::OnKeyDown(key, keys, data, broadcast)) return true;
    if (broadcast || key != KeyEnter) return false;
    OnOk();
    return true;
}

void CImageChangeWindow::FillImageList() {
    if (!m_Images) return;
    m_Images->Clear();
    const brio::core::CSettingsGroup* bricks = FindBrickGroups();
    const int line = m_Groups ? m_Groups->GetSelectedLine() : -1;
    const std::wstring name = line >= 0 ? m_Groups->GetLine(static_cast<unsigned int>(line)) : std::wstring();
    const brio::core::CSettingsGroup* group =
        bricks ? bricks->GetChildByAttributeRef(L"group", L"id", name, true) : nullptr;
    if (!group) return;
    std::wstring tag;
    if (m_Template) {
        switch (m_Template->GetShape()) {
            case CBrickTemplate::ShapeCircle:
                tag = L"_circ_";
                break;
            case CBrickTemplate::ShapeTriangle:
                tag = L"_tri_";
                break;
            default:
                tag = L"_rect_";
                break;
        }
    }
    bool hit = false;
    for (const brio::core::CSettingsGroup::Ptr& child : group->GetChildren()) {
        const std::wstring id = child->GetValue(L"id");
        if (!IsListed(id, tag)) continue;
        m_Images->AddImage(brio::graphics::CImage(id), id);
        if (id == m_Entry.GetImageId()) {
            m_Images->SetSelected(m_Images->GetImageCount() - 1, false);
            hit = true;
        }
    }
    if (!hit) {
        if (m_Images->GetImageCount() > 0)
            m_Images->SetSelected(0, true);
        else
            m_Images->SetSelected(-1, false);
    }
}

void CImageChangeWindow::OnImageSelected(bool force) {
    const CImageListWidget::Item* item =
        m_Images ? m_Images->GetItemAt(m_Images->GetSelectedIndex()) : nullptr;
    if (!item) {
        m_Entry.SetImage(std::wstring());
        ApplyToPreview();
        return;
    }
    // The picture being edited keeps its image and colour until another one is picked.
    if (!force && item->imageId == m_Entry.GetImageId()) return;
    m_Entry.SetImage(item->imageId);
    ApplyToPreview();
}

void CImageChangeWindow::ApplyToPreview() {
    if (m_Preview) {
        m_Preview->SetImage(m_Entry.GetImage());
        if (m_Template) {
            const brio::misc::Vector<float>& size = m_Preview->GetSize();
            m_Preview->SetRotation(
                brio::misc::MatrixRotation(m_Template->GetAngle(), size.x * 0.5f, size.y * 0.5f));
        }
    }
    UpdateControls();
}

void CImageChangeWindow::UpdateControls() {
    if (m_HpEdit) m_HpEdit->SetText(std::to_wstring(m_Hp));
    brio::graphics::Color color = m_Entry.GetImage().GetColor();
    // The sliders' own events would read back channel / 255 x 255, which truncation can lower by one.
    m_UpdatingControls = true;
    for (int i = 0; i < 4; ++i)
        if (m_Sliders[i]) m_Sliders[i]->SetValue(static_cast<float>(color.Channel(i)) / 255.0f, true);
    m_UpdatingControls = false;
}

void CImageChangeWindow::SetHp(int hp) {
    if (!m_Template) return;
    const int maxHp = m_Template->GetMaxHp();
    const int value = std::clamp(hp, std::min(1, maxHp), std::max(1, maxHp));
    const CBrickTemplate::ImageMap& images = m_Template->GetImages();
    if (images.count(value) == 0 || (!m_Adding && value == m_Template->GetCurrentHp())) {
        m_Hp = value;
        return;
    }
    for (int free = 1; free <= maxHp; ++free)
        if (images.count(free) == 0) {
            m_Hp = free;
            return;
        }
    m_Hp = value;
}

bool CImageChangeWindow::ApplyHpFromEdit() {
    if (!m_Template) return true;
    std::int32_t hp = m_Hp;
    const double maxHp = std::max(1, m_Template->GetMaxHp());
    const TypedNumber typed = UpdateIntInRange(hp, m_HpEdit, 1.0, maxHp, this);
    if (typed == TypedNumber::Stored) SetHp(hp);
    if (typed != TypedNumber::Same) UpdateControls();
    return typed != TypedNumber::Refused;
}

void CImageChangeWindow::OnColorSliderChanged(int channel) {
    if (m_UpdatingControls) return;
    brio::graphics::Color color = m_Entry.GetImage().GetColor();
    int value = color.Channel(channel);
    if (!UpdateColorChannelFromSlider(value, m_Sliders[channel])) return;
    color.Channel(channel) = std::clamp(value, 0, 255);
    m_Entry.GetImage().SetColor(color);
    ApplyToPreview();
}

void CImageChangeWindow::OnOk() {
    if (m_HpEdit && m_HpEdit->IsFocused() && !ApplyHpFromEdit()) return;  // refused: the window stays
    if (m_Adding && m_Template && !m_Entry.GetImageId().empty() && m_Template->GetImages().count(m_Hp) > 0) {
        if (m_ShowMessage)
            m_ShowMessage(HpTakenWindowId);
        else
            tarn::MessageWindow(HpTakenWindowId, this);
        return;
    }
    EndModal(m_Entry.GetImageId().empty() ? 0 : 1);
}

}  // namespace tarn::be
