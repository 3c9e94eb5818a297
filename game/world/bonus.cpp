#include "game/world/bonus.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/label_widget.h"
#include "binding/corvid/call_lua_function.h"
#include "engine/base/text_conversion.h"
#include "engine/lua/lua.h"
#include "game/common/game_utils.h"
#include "engine/core/application.h"
#include "game/effects/effects_factory.h"
#include "game/effects/float_text_effect.h"
#include "game/fx/sound_player.h"
#include "game/render/bubble_help_window.h"
#include "game/render/info_panel.h"
#include "game/player/player.h"
#include "game/world/brick.h"
#include "game/physics/collision_rules.h"
#include "game/world/falling_object.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/point_light.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

const TypeId CBonus::ClassTypeId{"CBonus", ReportRole::Bonus};

namespace {

constexpr float DegreeInRadians = 0.017452778f;  // 3.1415 / 180
constexpr float DefaultDiameter = 45.0f;

/// The script host the bonus kinds' functions live in.
constexpr const wchar_t* MainScriptId = L"main";

const brio::core::CSettingsGroup* FindKind(const std::wstring& id) {
    return GetSettingsRoot().GetChild(L"Bonuses").GetChildByAttributeRef(L"bonus", L"id", id);
}

const brio::core::CSettingsGroup* FindIconTemplate(const brio::core::CSettingsGroup& kind) {
    return GetSettingsRoot().GetChild(L"GUITemplates").GetChildByAttributeRef(L"bonus_icon_template", L"id",
                                                                              kind.GetValue(L"icon_template"));
}

/// Constants/bonus "score": what every caught bonus adds.
int BonusScore() { return GetConstantsSettings().GetChild(L"bonus").GetIntValue(L"score"); }

/// The kind's name and the points the catch gives, on the info panel in the kind's text colour.
void ShowCatchText(const std::wstring& id, int points) {
    const brio::core::CSettingsGroup* kind = FindKind(id);
    const brio::core::CSettingsGroup* icon = kind ? FindIconTemplate(*kind) : nullptr;
    const std::wstring name = kind ? kind->GetValue(L"bonus_name") : std::wstring();
    ShowInfoPanelText(name + L"\n+" + std::to_wstring(points),
                      brio::graphics::StringToColor(icon ? icon->GetValue(L"text_color") : std::wstring()));
}

/// RandomBonusPossibleEffect/Bonuses of the settings: the kinds a random bonus turns into on a level
/// without a table of its own, by chance.
std::map<std::wstring, float> DefaultRandomBonuses() {
    std::map<std::wstring, float> rows;
    const brio::core::CSettingsGroup* bonuses =
        GetSettingsRoot().GetChild(L"RandomBonusPossibleEffect").GetChildRef(L"Bonuses");
    if (!bonuses) return rows;
    for (const auto& row : bonuses->GetChildren())
        if (row->GetId() == L"Bonus" && row->IsValue(L"id") && row->GetValue(L"id") != CBonus::RandomBonusId)
            rows[row->GetValue(L"id")] = row->GetFloatValue(L"chance");
    return rows;
}

void Centre(brio::graphics::CImage& image) {
    const auto& rect = image.GetRect();
    image.SetTransformationMatrix(brio::misc::MatrixTranslation(-rect.width / 2, -rect.height / 2));
}

}  // namespace

CBonus::CBonus(CLevel* level) : CLevelObject(level), m_Body(this) {
    m_RenderLayer = RenderLayer;
    m_Body.CreateShape(physics::ShapeSphere, {20, 20});
    m_Body.SetGroup(physics::GroupBonuses);
}

CBonus::CBonus(const std::wstring& id, const brio::misc::Vector<float>& pos, float speed, bool thrown)
    : CLevelObject(nullptr), m_Body(this), m_Id(id), m_HintId(id), m_Timer(AttachChildOf(L"game")),
      m_Thrown(thrown),
      m_Light(new CPointLight) {
    m_RenderLayer = RenderLayer;
    if (const brio::core::CSettingsGroup* kind = FindKind(id))
        LoadVisuals(*kind);
    else
        SetDead(true);
    if (m_Body.GetShapeKind() == physics::ShapeNone)
        m_Body.CreateShape(physics::ShapeSphere, {DefaultDiameter, DefaultDiameter});
    m_Body.SetGroup(physics::GroupBonuses);
    m_Body.SetPos(pos.x, pos.y);
    Throw(speed);
    m_Body.RaiseFlag(physics::FlagNoDamping);
}

CBonus::~CBonus() {
    if (m_Light && GetLevel()) m_Light->SetDead(true);
    if (m_Timer) m_Timer->Destroy();
}

void CBonus::LoadVisuals(const brio::core::CSettingsGroup& kind) {
    if (kind.IsValue(L"script")) m_Script = kind.GetValue(L"script");
    m_Picture = brio::graphics::CImage(kind.GetValue(L"image"));
    m_GlarePicture = brio::graphics::CImage(GetConstantsSettings().GetChild(L"bonus").GetValue(L"glare_image"));
    Centre(m_GlarePicture);
    std::wstring backId;
    std::wstring trailId;
    if (const brio::core::CSettingsGroup* icon = FindIconTemplate(kind)) {
        backId = icon->GetValue(L"bonus_back_image");
        trailId = icon->GetValue(L"trail_particle_system");
        if (icon->IsValue(L"light_effect_color"))
            m_Light->SetColor(brio::graphics::StringToColor(icon->GetValue(L"light_effect_color")));
        const float inner = icon->GetFloatValue(L"inner_circle");
        m_Light->SetCircles(inner, std::max(icon->GetFloatValue(L"out_circle"), inner));
        m_ApplyBurstId = icon->GetValue(L"apply_particle_system");
    }
    m_BackPicture = brio::graphics::CImage(backId);
    const float width = m_BackPicture.GetRect().width;
    const float diameter = width < 0.0001f ? DefaultDiameter : width;
    m_Body.CreateShape(physics::ShapeSphere, {diameter, diameter});
    Centre(m_Picture);
    Centre(m_BackPicture);
    if (const brio::core::CSettingsGroup* trail =
            GetSettingsRoot().GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id", trailId)) {
        m_Trail.Load(*trail);
        m_Trail.AttachTimers(AttachChildOf(VisualEffectsTimerId));
    }
}

void CBonus::Throw(float speed) {
    if (!m_Thrown) {
        m_Body.SetVelocity(0, speed);
        return;
    }
    const brio::core::CSettingsGroup& constants = GetConstantsSettings().GetChild(L"bonus");
    const float minimum = constants.GetChild(L"speeds").GetFloatValue(L"min_start_speed");
    const float maximum = constants.GetChild(L"speeds").GetFloatValue(L"max_start_speed");
    const float direction = constants.GetChild(L"direction").GetFloatValue(L"direction") * DegreeInRadians;
    const float spread = constants.GetChild(L"direction").GetFloatValue(L"spread") * DegreeInRadians;
    m_Pull = constants.GetChild(L"accelerations").GetFloatValue(L"grav_force");
    const float u1 = DrawUnit();
    const float u2 = DrawUnit();
    const float u3 = DrawUnit();
    const float start = minimum + u1 * (maximum - minimum);
    const float base = u2 < 0.5f ? direction + spread / 2 : (3.1415f - direction) + spread / 2;
    const float angle = base - u3 * spread;
    m_Body.SetVelocity(std::cos(angle) * start, std::sin(angle) * start);
}

brio::misc::Vector<float> CBonus::GetImageSize() const {
    brio::misc::Vector<float> size;
    // The back picture is the glow around the capsule, larger than what the player sees as the capsule.
    for (const brio::graphics::CImage* image : {&m_GlarePicture, &m_Picture}) {
        size.x = std::max(size.x, image->GetRect().width);
        size.y = std::max(size.y, image->GetRect().height);
    }
    return size;
}

void CBonus::OnRemove() { LeaveTrailToLevel(m_Trail, *this); }

void CBonus::OnAddedToLevel() {
    CLevel* level = GetLevel();
    if (level && m_Light) level->AddLight(m_Light);
    if (m_Id != RandomBonusId || !level) return;
    // The level's own table, else the content's default one.
    const std::map<std::wstring, float> table =
        level->GetRandomBonuses().empty() ? DefaultRandomBonuses() : level->GetRandomBonuses();
    if (table.empty()) return;
    m_Id = CBrick::ChooseBonus(table, static_cast<float>(DrawRandom() % 10000) / 100.0f);
    if (const brio::core::CSettingsGroup* kind = FindKind(m_Id))
        if (kind->IsValue(L"script")) m_Script = kind->GetValue(L"script");
}

bool CBonus::IsHeldBack() const {
    const CLevel* level = GetLevel();
    return level && !level->IsTestPlay() && level->GetCurrentStage() >= CLevel::StageStopBalls &&
           m_Id != ExtraLifeId && m_Id != ExtraPointsId;
}

void CBonus::OnCaught(physics::IPhysicsOwner& /*board*/) {
    if (IsDead() || m_Caught) return;
    m_Caught = true;
    CLevel* level = GetLevel();
    BurstAtObject(m_ApplyBurstId, *this);
    const brio::core::CSettingsGroup* kind = FindKind(m_Id);
    const brio::core::CSettingsGroup* icon = kind ? FindIconTemplate(*kind) : nullptr;
    const std::wstring name = kind ? kind->GetValue(L"bonus_name") : std::wstring();
    ShowCatchText(m_Id, BonusScore());
    if (kind) CSoundPlayer::Instance().PlayAt(kind->GetValue(L"sound"), GetPos());
    if (m_Id == RandomBonusId || IsHeldBack() || !level) return;
    AddFloatText(*level, name, GetPos(),
                 brio::graphics::StringToColor(icon ? icon->GetValue(L"text_effect_color") : std::wstring()));
}

void CBonus::Apply() {
    CLevel* level = GetLevel();
    CPlayer* player = level ? level->GetPlayer() : nullptr;
    const int before = player ? player->GetScore() : 0;
    if (player) player->AddScore(BonusScore());
    if (!IsHeldBack() && !m_Script.empty())
        if (brio::lua::CLua* lua = brio::lua::CLua::GetLua(MainScriptId))
            corvid::CallLuaFunction<void>(lua->GetLuaState(), brio::misc::ToNarrowString(m_Script), m_Id);
    // The info panel says what the player got: the kind's own points (extra points) come on top.
    const int gained = player ? player->GetScore() - before : BonusScore();
    if (gained != BonusScore()) ShowCatchText(m_Id, gained);
    SetDead(true);
}

void CBonus::OpenHelp() {
    const brio::core::CApplication::WindowPtr top = GetTopWindow();
    if (!top) return;
    const boost::intrusive_ptr<CBubbleHelpWindow> window = MakeHintWindow(*top, GetPos(), GetImageSize());
    if (brio::lua::CLua* lua = brio::lua::CLua::GetLua(MainScriptId))
        // As the window class it derives from, which scripts know: its own Load runs all the same.
        corvid::CallLuaFunction<void>(lua->GetLuaState(), "help_window.fill_bonus_info_window",
                                      static_cast<brio::gui::CWindow*>(window.get()), m_HintId);
    // The kind's name and what it does, in lines that fit the label.
    if (auto* text = dynamic_cast<brio::gui::CLabelWidget*>(window->GetWidget(L"text", true).get()))
        text->SetText(BreakToLabelWidth(*text, text->GetText()));
    top->AddChildWindow(window);
}

void CBonus::DoUpdate() {
    if (m_Caught) {
        if (!IsDead()) Apply();
        return;
    }
    const brio::misc::Rect<float> rect = GetLevel() ? GetLevel()->GetRect() : brio::misc::Rect<float>();
    if (m_Thrown) {
        const float delta = m_Timer ? m_Timer->GetFrameDelta() : 0.0f;
        m_Body.AddForceAtPos({0, m_Pull * delta / 1000}, GetPos());
        if (GetLevel()) BounceOffFieldSides(m_Body, rect);
        if (m_Body.GetVelocity().y > 0 && !m_HelpShown) {
            m_HelpShown = true;
            if (TakeFirstAction(m_HintId)) OpenHelp();
        }
    }
    if (GetLevel() && IsBelowField(m_Body, rect)) {
        SetDead(true);
        return;
    }
    if (m_Light) m_Light->SetPos(GetPos().x, GetPos().y);
    m_Trail.SetPosition(GetPos());
    m_Trail.Update();
}

void CBonus::DoDraw(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    m_Trail.Draw(renderer);
    renderer.ApplyMatrix(brio::misc::MatrixTranslation(GetPos().x, GetPos().y));
    m_BackPicture.Draw(&renderer);
    m_Picture.Draw(&renderer);
    renderer.SetBlendMode(brio::graphics::CRenderer::BlendAdditive);
    m_GlarePicture.Draw(&renderer);
    renderer.PopState();
}

void CBonus::DoDrawShadow(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    const brio::misc::Matrix<float> placement = brio::misc::MatrixTranslation(GetPos().x, GetPos().y);
    renderer.ApplyMatrix(placement);
    CastShadow(renderer, m_BackPicture, brio::misc::MatrixInvert(placement));
    CastShadow(renderer, m_Picture, brio::misc::MatrixInvert(placement));
    renderer.PopState();
}

}  // namespace tarn
