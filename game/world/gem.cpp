#include "game/world/gem.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/label_widget.h"
#include "game/common/game_utils.h"
#include "engine/core/application.h"
#include "game/effects/effects_factory.h"
#include "game/effects/float_text_effect.h"
#include "game/render/bubble_help_window.h"
#include "game/player/difficulty.h"
#include "game/world/level_window_calls.h"
#include "game/render/info_panel.h"
#include "game/fx/sound_player.h"
#include "game/physics/collision_rules.h"
#include "game/player/player.h"
#include "game/world/falling_object.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/point_light.h"

namespace tarn {

namespace {

const brio::core::CSettingsGroup& GemSettings(const wchar_t* child) {
    return GetConstantsSettings().GetChild(L"gems").GetChild(child);
}

}  // namespace

CGem::CGem(const std::wstring& imageId, float size)
    : m_Timer(AttachChildOf(L"game")),
      m_TrailDescription(GetSettingsRoot().GetChild(L"Effects").GetChildByAttributeRef(L"composite_particle", L"id",
                                                                                         L"GemTrail")),
      m_CatchParticlesId(GemSettings(L"effects").GetValue(L"apply_effect")),
      m_Image(imageId),
      m_Light(new CPointLight) {
    m_RenderLayer = RenderLayer;
    if (m_Timer) {
        m_Timer->SetTime(0);
        m_Timer->Pause(false);
    }
    m_Gravity = GemSettings(L"accelerations").GetFloatValue(L"grav_force");
    m_StandardSize = GemSettings(L"sizes").GetFloatValue(L"def_size");
    m_SizeDelay = GemSettings(L"delays").GetFloatValue(L"to_def_size_transform_delay");
    const brio::core::CSettingsGroup& light = GemSettings(L"light");
    if (light.IsValue(L"color")) m_Light->SetColor(brio::graphics::StringToColor(light.GetValue(L"color")));
    const float inner = light.GetFloatValue(L"inner_circle");
    m_Light->SetCircles(inner, std::max(inner, light.GetFloatValue(L"outer_circle")));
    m_StartSize = size > 0 ? size : m_StandardSize;
    Resize(m_StartSize);
    m_Body.RaiseFlag(physics::FlagNoDamping);
    m_Body.SetGroup(physics::GroupGems);
}

CGem::~CGem() {
    if (m_Light && GetLevel()) m_Light->SetDead(true);
    if (m_Timer) m_Timer->Destroy();
}

void CGem::Resize(float size) {
    m_Size = size;
    const brio::misc::Vector<float> pos = m_Body.GetPos();
    const brio::misc::Vector<float> velocity = m_Body.GetVelocity();
    m_Body.CreateShape(physics::ShapeSphere, {size, size});
    m_Body.SetPos(pos.x, pos.y);
    m_Body.SetVelocity(velocity.x, velocity.y);
    m_Image.SetRect({0, 0, size, size});
}

void CGem::SetCompositeParticle(const brio::core::CSettingsGroup* description) {
    if (!description) description = m_TrailDescription;
    if (!description) return;
    m_Trail.Load(*description);
    m_Trail.SetPosition(GetPos());
    m_Trail.AttachTimers(AttachChildOf(L"game"));
}

void CGem::OnRemove() { LeaveTrailToLevel(m_Trail, *this); }

void CGem::OnAddedToLevel() {
    if (GetLevel() && m_Light) GetLevel()->AddLight(m_Light);
}

void CGem::DoUpdate() {
    const float t = m_Timer ? m_Timer->GetTime() : 0.0f;
    float size = m_StandardSize;
    if (m_SizeDelay > t && m_SizeDelay > 0.001f) size = m_StartSize + (m_StandardSize - m_StartSize) * t / m_SizeDelay;
    Resize(size);

    const float delta = m_Timer ? m_Timer->GetFrameDelta() : 0.0f;
    m_Body.AddForceAtPos({0, m_Gravity * delta / 1000}, GetPos());

    const brio::misc::Rect<float> rect = GetLevel() ? GetLevel()->GetRect() : brio::misc::Rect<float>();
    if (GetLevel()) BounceOffFieldSides(m_Body, rect);
    if (m_Body.GetVelocity().y > 0 && !m_HintTried) {
        m_HintTried = true;
        if (TakeFirstAction(L"first_gem")) OpenHint();
    }
    if (GetLevel() && IsBelowField(m_Body, rect)) {
        SetDead(true);
        return;
    }
    m_Trail.SetPosition(GetPos());
    m_Trail.Update();
    if (m_Light) m_Light->SetPos(GetPos().x, GetPos().y);
}

std::wstring CGem::FormatHintText(const std::wstring& text, int value) {
    for (std::size_t at = text.find(L'%'); at != std::wstring::npos && at + 1 < text.size();
         at = text.find(L'%', at + 1)) {
        if (text[at + 1] == L'i' || text[at + 1] == L'd')
            return text.substr(0, at) + std::to_wstring(value) + text.substr(at + 2);
    }
    return text;
}

void CGem::OpenHint() {
    const brio::core::CApplication::WindowPtr top = GetTopWindow();
    if (!top) return;
    const boost::intrusive_ptr<CBubbleHelpWindow> window = MakeHintWindow(*top, GetPos(), {m_Size, m_Size});
    const brio::core::CSettingsGroup& settings = GetSettingsRoot();
    window->Load(brio::gui::description::FindWindow(settings, L"tarn_gem_info_window"),
                 brio::gui::description::GetTemplates(settings));
    if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(window->GetWidget(L"bonus_info_label", true).get()))
        label->SetText(BreakToLabelWidth(
            *label, FormatHintText(label->GetText(), CDifficulty::Instance().GetIntValue(L"gems_for_getting_life"))));
    top->AddChildWindow(window);
}

void CGem::OnBoardTrigger(physics::IPhysicsOwner& board) {
    if (IsDead()) return;
    const int score = GemSettings(L"score").GetIntValue(L"for_catch");
    if (CLevel* level = GetLevel()) {
        if (level->GetGameWindow()) level->GetGameWindow()->PlayGemCaughtEffect();
        ShowInfoPanelMessageWithValue(GemSettings(L"information_effect").GetValue(L"text"),
                                      GemSettings(L"score").GetValue(L"for_catch"));
        if (CPlayer* player = level->GetPlayer()) {
            player->SetGems(player->GetGems() + 1, true);
            player->AddScore(score);
        }
        CSoundPlayer::Instance().PlayAt(GemSettings(L"sounds").GetValue(L"sound_on_catch"), board.GetPos());
        BurstAtObject(m_CatchParticlesId, *this);
        const brio::core::CSettingsGroup& text = GemSettings(L"text_effect");
        AddFloatText(*level, text.GetValue(L"text"), GetPos(), brio::graphics::StringToColor(text.GetValue(L"color")));
    }
    SetDead(true);
}

void CGem::DoDraw(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    const brio::misc::Matrix<float> placement = m_Body.GetDrawTransform();
    renderer.ApplyMatrix(placement);
    m_Image.Draw(&renderer);
    ApplyLights(renderer, m_Image, brio::misc::MatrixInvert(placement), 1.0f);
    renderer.PopState();
    m_Trail.Draw(renderer);
}

void CGem::DoDrawShadow(brio::graphics::CRenderer& renderer) {
    renderer.PushState();
    const brio::misc::Matrix<float> placement = m_Body.GetDrawTransform();
    renderer.ApplyMatrix(placement);
    CastShadow(renderer, m_Image, brio::misc::MatrixInvert(placement));
    renderer.PopState();
}

}  // namespace tarn
