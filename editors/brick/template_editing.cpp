#include "editors/brick/template_editing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editors/common/label_text_window.h"
#include "editors/common/widget_helpers.h"
#include "engine/core/log.h"
#include "engine/gui/base_window.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "engine/misc/xml_writer.h"
#include "engine/sound/audio_manager.h"
#include "game/common/game_utils.h"
#include "game/level_data/campaigns.h"

namespace tarn {

bool UpdateFloatFromSlider(float& target, const boost::intrusive_ptr<brio::gui::CSliderWidget>& slider,
                           float factor) {
    if (!slider) return false;
    const float value = slider->GetValue() * factor;
    if (!(std::fabs(static_cast<double>(value) - static_cast<double>(target)) >= static_cast<double>(0.001f)))
        return false;
    target = value;
    return true;
}

}  // namespace tarn

namespace tarn::be {

namespace {

/// The size a shape change gives before SetShapeSize fits it to the shape.
constexpr float ShapeWidth = 50.0f;
constexpr float RectangleHeight = 26.0f;
constexpr float TriangleHeight = 44.0f;

/// The pictures of a new template.
constexpr const wchar_t* BlankRectangle = L"bricks_rect_blank";
constexpr const wchar_t* BlankTriangle = L"bricks_tri_blank";
constexpr const wchar_t* BlankCircle = L"bricks_circ_blank";

/// The next number a new template id is tried with; shared by every editor of the process.
int g_NewIdCounter = 0;

/// Runs set for a stored number; true when the form is to be refilled.
template <class Set>
bool Refill(TypedNumber typed, const Set& set) {
    if (typed == TypedNumber::Stored) set();
    return typed != TypedNumber::Same;
}

bool UsesTemplate(const le::ObjectLists& objects, const std::wstring& id) {
    return std::any_of(objects.Bricks.begin(), objects.Bricks.end(), [&id](const le::Brick& brick) {
        return brick.Template && brick.Template->GetId() == id;
    });
}

}  // namespace

std::wstring MakeNumberedId(const std::wstring& base, std::int32_t n) {
    // The digits of the common logarithm, truncated; 0 (and n = 0, whose logarithm is minus infinity)
    // counts as 1.
    int digits = 0;
    if (n > 0) digits = static_cast<int>(static_cast<float>(std::log10(static_cast<double>(n))));
    if (digits == 0) digits = 1;
    const int zeros = digits < 4 ? 4 - digits : 0;
    return base + L"_" + std::wstring(static_cast<std::size_t>(zeros), L'0') + std::to_wstring(n);
}

float AngleInDegrees(float radians) {
    return static_cast<float>(static_cast<double>(radians) * 180.0 / static_cast<double>(3.1415f));
}

bool IsTemplateUsedByLevels(le::CCampaigns& campaigns, const std::wstring& id) {
    for (int c = 0; c < campaigns.EnumCampaigns(); ++c) {
        le::CCampaign* campaign = campaigns.GetCampaign(c);
        if (!campaign) continue;
        for (int l = 0; l < campaign->EnumLevels(); ++l) {
            le::Level* level = campaign->GetLevel(l);
            if (!level) continue;
            for (const le::Layer& layer : level->GetLayers()) {
                if (UsesTemplate(layer.Objects, id)) return true;
                for (const le::ObjectGroup& group : layer.Groups)
                    if (UsesTemplate(group.Objects, id)) return true;
            }
        }
    }
    return false;
}

bool IsBonusBrickTemplate(le::CCampaigns& campaigns, const std::wstring& id) {
    for (int c = 0; c < campaigns.EnumCampaigns(); ++c) {
        const le::CCampaign* campaign = campaigns.GetCampaign(c);
        if (campaign && campaign->GetBonusBrickTemplate() == id) return true;
    }
    return false;
}

CTemplateEditing::CTemplateEditing(CBrickTemplateSets& sets, le::CCampaigns& campaigns)
    : m_Sets(sets),
      m_Campaigns(campaigns),
      m_ShowMessage(
          [](const std::wstring& windowId) { tarn::MessageWindow(windowId, GetTopWindow().get()); }),
      m_Ask([](const std::wstring& windowId, const std::vector<std::wstring>& names) {
          return RunLabelNamesWindow(windowId, names, GetTopWindow().get());
      }),
      m_Audio(brio::sound::GetApplicationAudioManager()) {}

void CTemplateEditing::Select(const BrickTemplatePtr& registered) {
    m_Selected = registered;
    m_Edited.reset();
    if (!registered) return;
    EditorBrickTemplatePtr& copy = m_Copies[registered];
    if (!copy) copy = new CEditorBrickTemplate(*registered);
    m_Edited = copy;
}

brio::gui::CBaseWindow* CTemplateEditing::RangeParent() const {
    return m_RangeParent ? m_RangeParent : GetTopWindow().get();
}

bool CTemplateEditing::ApplyMass(const EditPtr& edit) {
    if (!m_Edited) return false;
    float mass = m_Edited->GetMass();
    return Refill(UpdateFloatInRange(mass, edit, 1.0f, 0.0, MaxMass, RangeParent()),
                  [&] { m_Edited->SetMass(mass); });
}

bool CTemplateEditing::ApplyWidth(const EditPtr& edit) {
    if (!m_Edited) return false;
    float width = m_Edited->GetShapeSize().x;
    return Refill(UpdateFloatInRange(width, edit, 1.0f, MinSide, MaxPlacement, RangeParent()),
                  [&] { m_Edited->SetShapeSize(width, m_Edited->GetShapeSize().y); });
}

bool CTemplateEditing::ApplyHeight(const EditPtr& edit) {
    if (!m_Edited) return false;
    float height = m_Edited->GetShapeSize().y;
    return Refill(UpdateFloatInRange(height, edit, 1.0f, MinSide, MaxPlacement, RangeParent()),
                  [&] { m_Edited->SetShapeSize(m_Edited->GetShapeSize().x, height); });
}

bool CTemplateEditing::ApplyAngle(const EditPtr& edit) {
    if (!m_Edited) return false;
    float angle = m_Edited->GetAngle();
    return Refill(UpdateFloatInRange(angle, edit, DegreesToRadians, -MaxAngle, MaxAngle, RangeParent()),
                  [&] { m_Edited->SetAngle(angle); });
}

bool CTemplateEditing::ApplyMaxHp(const EditPtr& edit) {
    if (!m_Edited) return false;
    std::int32_t maxHp = m_Edited->GetMaxHp();
    return Refill(UpdateIntInRange(maxHp, edit, 1.0, MaxHitPoints, RangeParent()),
                  [&] { m_Edited->SetMaxHp(maxHp); });
}

bool CTemplateEditing::ApplyScore(const EditPtr& edit) {
    if (!m_Edited) return false;
    std::int32_t score = m_Edited->GetScore();
    return Refill(UpdateIntInRange(score, edit, 0.0, MaxScore, RangeParent()),
                  [&] { m_Edited->SetScore(score); });
}

bool CTemplateEditing::ApplyRestrainX(const EditPtr& edit) {
    if (!m_Edited) return false;
    brio::misc::Vector<float> direction = m_Edited->GetRestrainDirection();
    return Refill(UpdateFloatInRange(direction.x, edit, 1.0f, -MaxPlacement, MaxPlacement, RangeParent()),
                  [&] { m_Edited->SetRestrainDirection(direction); });
}

bool CTemplateEditing::ApplyRestrainY(const EditPtr& edit) {
    if (!m_Edited) return false;
    brio::misc::Vector<float> direction = m_Edited->GetRestrainDirection();
    return Refill(UpdateFloatInRange(direction.y, edit, 1.0f, -MaxPlacement, MaxPlacement, RangeParent()),
                  [&] { m_Edited->SetRestrainDirection(direction); });
}

bool CTemplateEditing::ApplyHpFromHardSide(const EditPtr& edit) {
    if (!m_Edited) return false;
    std::int32_t hp = m_Edited->GetHpFromHardSide();
    return Refill(UpdateIntInRange(hp, edit, 1.0, MaxHitPoints, RangeParent()),
                  [&] { m_Edited->SetHpFromHardSide(hp); });
}

bool CTemplateEditing::ApplyLightK(const SliderPtr& slider) {
    if (!m_Edited) return false;
    float k = m_Edited->GetLightCoefficient();
    if (!UpdateFloatFromSlider(k, slider, 1.0f)) return false;
    m_Edited->SetLightCoefficient(std::clamp(k, 0.0f, 1.0f));
    return true;
}

CTemplateEditing::Use CTemplateEditing::FindUse(const std::wstring& id) const {
    if (m_CanvasUse && m_CanvasUse(id)) return Use::Level;
    if (IsTemplateUsedByLevels(m_Campaigns, id)) return Use::Level;
    if (IsBonusBrickTemplate(m_Campaigns, id)) return Use::BonusBrick;
    return Use::None;
}

bool CTemplateEditing::ApplyId(const std::wstring& id) {
    if (!m_Edited || id == m_Edited->GetId()) return false;
    if (id.empty() || !IsIdFreeForEdited(id)) {
        ShowMessage(id.empty() ? IdEmptyWindowId : IdTakenWindowId);
        return false;
    }
    m_Edited->SetId(id);
    m_Edited->SetIdTyped();
    return true;
}

bool CTemplateEditing::IsIdFreeForEdited(const std::wstring& id) const {
    // The selected template and its own copy do not hold the id against it.
    const BrickTemplatePtr holder = m_Sets.FindTemplate(id);
    if (holder && holder != m_Selected) return false;
    return std::none_of(m_Copies.begin(), m_Copies.end(), [this, &id](const CopyMap::value_type& entry) {
        return entry.second != m_Edited && entry.second->GetId() == id;
    });
}

bool CTemplateEditing::ApplyShape(int line) {
    if (!m_Edited || line == m_Edited->GetShape()) return false;
    switch (line) {
        case CBrickTemplate::ShapeRectangle:
            m_Edited->SetShape(CBrickTemplate::ShapeRectangle);
            m_Edited->SetShapeSize(ShapeWidth, RectangleHeight);
            break;
        case CBrickTemplate::ShapeTriangle:
            m_Edited->SetShape(CBrickTemplate::ShapeTriangle);
            m_Edited->SetShapeSize(ShapeWidth, TriangleHeight);
            break;
        default:
            m_Edited->SetShape(CBrickTemplate::ShapeCircle);
            m_Edited->SetShapeSize(ShapeWidth, ShapeWidth);
            break;
    }
    return true;
}

bool CTemplateEditing::ApplyPhysicalState(int line) {
    if (!m_Edited || line == m_Edited->GetPhysicalState()) return false;
    m_Edited->SetPhysicalState(static_cast<CBrickTemplate::PhysicalStates>(line));
    return true;
}

bool CTemplateEditing::ApplySetting(const std::wstring& setting) {
    if (!m_Edited || setting == m_Edited->GetSetting()) return false;
    m_Edited->SetSetting(setting);
    return true;
}

bool CTemplateEditing::ApplyChoice(const std::wstring& (CBrickTemplate::*get)() const,
                                   void (CBrickTemplate::*set)(const std::wstring&), int line,
                                   const std::wstring& text) {
    if (!m_Edited) return false;
    const std::wstring& field = (m_Edited.get()->*get)();
    if (text == field || (field.empty() && line == 0)) return false;
    (m_Edited.get()->*set)(line == 0 ? std::wstring() : text);
    return true;
}

bool CTemplateEditing::ApplySound(int line, const std::wstring& text) {
    return ApplyChoice(&CBrickTemplate::GetSound, &CBrickTemplate::SetSound, line, text);
}

bool CTemplateEditing::ApplyHardSideSound(int line, const std::wstring& text) {
    return ApplyChoice(&CBrickTemplate::GetInvulnerableSound, &CBrickTemplate::SetInvulnerableSound, line,
                       text);
}

bool CTemplateEditing::ApplyFeedBack(int line, const std::wstring& text) {
    return ApplyChoice(&CBrickTemplate::GetFeedBack, &CBrickTemplate::SetFeedBack, line, text);
}

bool CTemplateEditing::ApplyFlag(bool checked, std::uint32_t bit) {
    if (!m_Edited) return false;
    const std::uint32_t flags = m_Edited->GetFlags();
    if (checked == ((flags & bit) != 0)) return false;
    m_Edited->SetFlags(checked ? flags | bit : flags & ~bit);
    return true;
}

bool CTemplateEditing::OnImageLineSelected(int line) {
    if (!m_Edited) return false;
    const int hp = m_Edited->GetHpAtIndex(line);
    if (hp == m_Edited->GetCurrentHp()) return false;
    m_Edited->SetCurrentHp(hp);
    return true;
}

namespace {

/// The template as the sets write it.
std::string SavedText(const CBrickTemplate& brick) {
    brio::misc::CXmlWriter writer(false);
    {
        brio::misc::CXmlElement root(writer, "t");
        brick.Save(root);
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    if (!writer.GetBuffer(buffer, size)) return std::string();
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

}  // namespace

std::vector<std::wstring> CTemplateEditing::UnkeptIds() const {
    std::vector<std::wstring> ids;
    for (const CopyMap::value_type& entry : m_Copies)
        if (entry.first && entry.second && SavedText(*entry.first) != SavedText(*entry.second))
            ids.push_back(entry.second->GetId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool CTemplateEditing::MayClose() const {
    const std::vector<std::wstring> ids = UnkeptIds();
    if (ids.empty()) return true;
    return m_Ask && m_Ask(UnkeptWindowId, ids) == 1;
}

bool CTemplateEditing::TakeTopImageId() {
    if (!m_Edited || m_Edited->GetImages().empty() || m_Edited->IsIdTyped()) return false;
    const std::wstring& id = m_Edited->GetImages().rbegin()->second.GetImageId();
    if (id == m_Edited->GetId() || id.empty() || !IsIdFreeForEdited(id)) return false;
    // A template in use keeps its id: the levels, the canvas or a campaign name it.
    if (m_Selected && FindUse(m_Selected->GetId()) != Use::None) return false;
    m_Edited->SetId(id);
    return true;
}

void CTemplateEditing::PlaySound(int line, const std::wstring& soundId) {
    if (!m_Audio) return;
    if (m_SoundHandle != 0) {
        m_Audio->Stop(m_SoundHandle, 0.0f);
        m_SoundHandle = 0;
    }
    // -2 leaves the definition's balance, volume, priority and speed; one play.
    if (line != 0) m_SoundHandle = m_Audio->Play(soundId, std::wstring(), -2.0f, -2.0f, -2, 1, -2.0f);
}

bool CTemplateEditing::IsIdFree(const std::wstring& id) const {
    if (m_Sets.FindTemplate(id)) return false;
    return std::none_of(m_Copies.begin(), m_Copies.end(),
                        [&id](const CopyMap::value_type& entry) { return entry.second->GetId() == id; });
}

BrickTemplatePtr CTemplateEditing::NewTemplate(const std::wstring& setting, int shapeLine) {
    const auto set = m_Sets.FindSetting(setting);
    if (set == m_Sets.end()) {
        GetLuaLogChannel().LogString(brio::core::Warning,
                                     L"No template set \"" + setting + L"\" for a new brick template");
        return nullptr;
    }
    std::wstring id = MakeNumberedId(NewTemplateIdBase, g_NewIdCounter);
    while (!IsIdFree(id)) id = MakeNumberedId(NewTemplateIdBase, ++g_NewIdCounter);

    const BrickTemplatePtr made(new CBrickTemplate());
    made->SetId(id);
    made->SetSetting(setting);
    const wchar_t* image = BlankRectangle;
    if (shapeLine == 2) {
        made->SetShape(CBrickTemplate::ShapeTriangle);
        image = BlankTriangle;
    } else if (shapeLine == 3) {
        made->SetShape(CBrickTemplate::ShapeCircle);
        image = BlankCircle;
    }
    made->SetHpImage(1, CBrickTemplate::Image(image));
    set->templates.emplace(id, made);
    Select(made);
    return made;
}

void CTemplateEditing::ResetNewIdCounter() {
    g_NewIdCounter = 0;
}

CTemplateEditing::CommitResult CTemplateEditing::CommitTemplate() {
    if (!m_Edited) return CommitResult::NoTemplate;
    if (m_Edited->GetImages().empty()) return CommitResult::NoImages;
    if (m_Edited->GetId().empty()) {
        ShowMessage(IdEmptyWindowId);
        return CommitResult::IdTaken;
    }
    if (m_Edited->GetId() == m_Selected->GetId() && m_Edited->GetSetting() == m_Selected->GetSetting()) {
        *m_Selected = *m_Edited;
    } else {
        // Every refusal comes before the template leaves its set, so none loses it.
        const auto target = m_Sets.FindSetting(m_Edited->GetSetting());
        if (target == m_Sets.end()) {
            GetLuaLogChannel().LogString(brio::core::Warning,
                                         L"Cannot commit the brick template \"" + m_Edited->GetId() +
                                             L"\": no template set \"" + m_Edited->GetSetting() + L"\"");
            return CommitResult::NoSet;
        }
        const auto taken = target->templates.find(m_Edited->GetId());
        if (taken != target->templates.end() && taken->second != m_Selected) {
            ShowMessage(IdTakenWindowId);
            return CommitResult::IdTaken;
        }
        if (m_Edited->GetId() != m_Selected->GetId()) {
            const Use use = FindUse(m_Selected->GetId());
            if (use == Use::Level) {
                ShowMessage(RenameRefusedWindowId);
                return CommitResult::UsedByLevel;
            }
            if (use == Use::BonusBrick) {
                ShowMessage(BonusBrickRefusedWindowId);
                return CommitResult::UsedAsBonusBrick;
            }
        }
        const auto source = m_Sets.FindSetting(m_Selected->GetSetting());
        if (source != m_Sets.end()) {
            const auto old = source->templates.find(m_Selected->GetId());
            if (old != source->templates.end() && old->second == m_Selected) source->templates.erase(old);
        }
        // The committed object takes the old one's place as the copy's key, so a later commit of the
        // same copy updates it.
        const BrickTemplatePtr committed(new CBrickTemplate(*m_Edited));
        target->templates.emplace(committed->GetId(), committed);
        m_Copies.erase(m_Selected);
        m_Copies.emplace(committed, m_Edited);
        m_Selected = committed;
    }
    if (m_OnCommit) m_OnCommit();
    return CommitResult::Committed;
}

CTemplateEditing::DeleteResult CTemplateEditing::DeleteTemplate() {
    if (!m_Edited) return DeleteResult::NoTemplate;
    const auto set = m_Sets.FindSetting(m_Selected->GetSetting());
    if (set == m_Sets.end()) return DeleteResult::NoSet;
    const Use use = FindUse(m_Selected->GetId());
    if (use == Use::Level) {
        ShowMessage(DeleteRefusedWindowId);
        return DeleteResult::UsedByLevel;
    }
    if (use == Use::BonusBrick) {
        ShowMessage(BonusBrickRefusedWindowId);
        return DeleteResult::UsedAsBonusBrick;
    }
    set->templates.erase(m_Selected->GetId());
    m_Copies.erase(m_Selected);
    Select(nullptr);
    return DeleteResult::Deleted;
}

}  // namespace tarn::be
