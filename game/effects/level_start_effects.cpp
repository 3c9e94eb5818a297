#include "game/effects/level_start_effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/common/game_utils.h"
#include "game/common/xml_value_reader.h"
#include "game/effects/start_level_board_effect.h"
#include "game/fx/sound_player.h"
#include "game/world/board.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/level_image.h"
#include "game/world/special_object.h"
#include "game/world/world_random.h"

namespace tarn {

namespace {

constexpr const wchar_t* AnimationTimerId = L"level_object_animation_timer";
constexpr const wchar_t* BuildTemplate = L"level_build_template";

const brio::core::CSettingsGroup& Templates() { return GetSettingsRoot().GetChild(L"Templates"); }

/// The id of a build template drawn at random; empty when there is none.
std::wstring DrawTemplateId() {
    std::vector<std::wstring> ids;
    for (const auto& child : Templates().GetChildren())
        if (child->GetId() == BuildTemplate) ids.push_back(child->GetValue(L"id"));
    if (ids.empty()) return std::wstring();
    const std::size_t n = ids.size();
    const std::size_t index = static_cast<std::size_t>(static_cast<float>(n) * DrawUnit());
    return ids[std::min(index, n - 1)];
}

/// A "%f %f" pair; (0, 0) when missing.
brio::misc::Vector<float> ReadPair(const brio::core::CSettingsGroup& group, const wchar_t* key) {
    return StringToFloatVector(group.GetValue(key));
}

/// Creates a timer under `game` that runs from now on.
brio::core::CTimer* RunningGameTimer() {
    brio::core::CTimer* timer = AttachChildOf(L"game");
    if (timer) timer->SetTime(0);
    return timer;
}

float TimeOf(const brio::core::CTimer* timer) { return timer ? timer->GetTime() : 0.0f; }

void ResetTime(brio::core::CTimer* timer) {
    if (timer) timer->SetTime(0);
}

}  // namespace

// ---- bricks ----

CBricksCreationEffect::CBricksCreationEffect(bool randomTemplate, const std::wstring& templateId,
                                             const std::wstring& name)
    : CEffect(name), m_Timer(RunningGameTimer()), m_TemplateId(templateId), m_RandomTemplate(randomTemplate) {}

CBricksCreationEffect::~CBricksCreationEffect() {
    if (m_Timer) m_Timer->Destroy();
}

void CBricksCreationEffect::SetAnimationSpeed(float k) const {
    if (brio::core::CTimer* timer = FindGameTimer(AnimationTimerId)) timer->SetK(k);
}

bool CBricksCreationEffect::OnAttach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (m_RandomTemplate) m_TemplateId = DrawTemplateId();
    const brio::core::CSettingsGroup* chosen = Templates().GetChildByAttributeRef(BuildTemplate, L"id", m_TemplateId);
    if (!level || !chosen) return true;
    m_TemplateFound = true;
    CSoundPlayer::Instance().Play(
        GetConstantsSettings().GetChild(L"level").GetChild(L"sounds").GetValue(L"start_effect"));

    // Counted while scheduling.
    std::vector<LevelObjectPtr> objects;
    for (const auto& brick : level->GetBricks()) objects.emplace_back(brick);
    for (const auto& object : level->GetSpecialObjects()) objects.emplace_back(object);
    for (const auto& image : level->GetImages()) objects.emplace_back(image);

    chosen->ReadValue(L"start_animation_time", m_StartAnimationTime);
    chosen->ReadValue(L"bricks_app_time", m_AppearanceTime);
    chosen->ReadValue(L"brick_go_visible_time", m_FadeTime);
    bool invert = false;
    chosen->ReadValue(L"invert", invert);
    const std::wstring& type = chosen->GetValue(L"type");

    auto schedule = [&](auto key) {
        for (const LevelObjectPtr& object : objects) {
            boost::intrusive_ptr<CBrickOccurrenceEffect> fade(new CBrickOccurrenceEffect(OccurrenceDelay, m_FadeTime));
            object->AddEffectFront(fade);
            m_Occurrences.emplace_back(key(object->GetPos()), fade);
        }
    };
    if (type == L"vector") {
        const brio::misc::Vector<float> v = ReadPair(*chosen, L"vector");
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        if (length > 0.01f)
            schedule([&](const brio::misc::Vector<float>& p) { return (p.x * v.x + p.y * v.y) / length + 3000 * length; });
    } else if (type == L"point") {
        const brio::misc::Vector<float> c = ReadPair(*chosen, L"point");
        m_Occurrences.clear();
        schedule([&](const brio::misc::Vector<float>& p) { return std::hypot(p.x - c.x, p.y - c.y); });
    }
    if (!m_Occurrences.empty()) {
        const auto [low, high] = std::minmax_element(m_Occurrences.begin(), m_Occurrences.end(),
                                                     [](const auto& a, const auto& b) { return a.first < b.first; });
        const float smallest = low->first;
        const float range = std::fabs(high->first - smallest);
        for (auto& [key, fade] : m_Occurrences) {
            // All at one distance: all at once.
            const float ratio = range > 0 ? std::fabs(key - smallest) / range : 0.0f;
            fade->SetDelay((invert ? 1 - ratio : ratio) * m_AppearanceTime);
        }
    }
    SetAnimationSpeed(0);
    return true;
}

void CBricksCreationEffect::Update() {
    const float t = TimeOf(m_Timer);
    if (m_Stage == StageAppearing && t > m_AppearanceTime) {
        m_Stage = StageSpeedingUp;
        ResetTime(m_Timer);
    }
    if (m_Stage != StageSpeedingUp) return;
    const float elapsed = TimeOf(m_Timer);
    // A start animation time of 0 or less gives full speed at once.
    const float k = m_StartAnimationTime > 0 ? std::min(elapsed / m_StartAnimationTime, 1.0f) : 1.0f;
    if (m_TemplateFound) SetAnimationSpeed(k);
    if (elapsed > m_StartAnimationTime) {
        if (m_TemplateFound) SetAnimationSpeed(1);
        m_Stage = StageDone;
        SetFinished();
    }
}

void CBricksCreationEffect::OnDetach() {
    for (auto& [key, fade] : m_Occurrences) fade->SetFinished();
    SetAnimationSpeed(1);
    m_Stage = StageDone;
}

// ---- board ----

CBoardCreationEffect::CBoardCreationEffect(const std::wstring& name) : CEffect(name), m_Timer(RunningGameTimer()) {
    m_BallDelay = GetXmlFloat(GetConstantsSettings().GetChild(L"board"), L"pre_creation_ball_delay");
}

CBoardCreationEffect::~CBoardCreationEffect() {
    m_Board.reset();
    if (m_Timer) m_Timer->Destroy();
}

bool CBoardCreationEffect::OnAttach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    GetConstantsSettings().GetChild(L"board").GetChild(L"pos").ReadValue(L"y", m_Target.y);
    m_Target.x = level ? level->GetRect().width / 2 : 0.0f;
    m_Board = new CBoard();
    const brio::core::CSettingsGroup* group = FindPlayerTemplate(level, L"board_template");
    m_Board->Load(group ? *group : brio::core::CSettingsGroup::GetEmptyGroup());
    return true;
}

void CBoardCreationEffect::PlaceBoard(float k) {
    m_Board->SetPos(m_Target.x + (1 - k) * m_StartOffset.x, m_Target.y + (1 - k) * m_StartOffset.y);
}

void CBoardCreationEffect::StartBall(bool fadeIn, float delay) {
    boost::intrusive_ptr<CStartLevelBoardEffect> start(new CStartLevelBoardEffect(fadeIn));
    start->SetAppearDelay(delay);
    m_Board->AddBoardEffect(start);
}

void CBoardCreationEffect::Update() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level || !m_Board) {
        SetFinished();
        return;
    }
    const float t = TimeOf(m_Timer);
    switch (m_Stage) {
        case StageWaiting:
            if (t <= m_AppearDelay) return;
            m_Stage = StageSliding;
            ResetTime(m_Timer);
            level->SetBoard(m_Board);
            PlaceBoard(0);
            return;
        case StageSliding:
            PlaceBoard(m_SlideTime > 0 ? std::clamp(t / m_SlideTime, 0.0f, 1.0f) : 1.0f);
            if (t <= m_SlideTime) return;
            m_Stage = StageSettling;
            ResetTime(m_Timer);
            PlaceBoard(1);
            return;
        case StageSettling:
            if (t <= m_SettleDelay) return;
            m_Stage = StageDone;
            ResetTime(m_Timer);
            StartBall(true, m_BallDelay);
            SetFinished();
            return;
        default:
            return;
    }
}

void CBoardCreationEffect::OnDetach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    // Unfinished means taken off by the level's clearing: the board must not enter a cleared level.
    if (m_Stage != StageDone && IsFinished() && level && m_Board) {
        if (m_Stage == StageWaiting) level->SetBoard(m_Board);
        StartBall(false, 0);
        PlaceBoard(1);
    }
    m_Stage = StageDone;
}

void AddLevelStartEffects(CLevel& level, const std::wstring& changeEffect, bool changeEffectRandom) {
    level.AddEffect(new CBricksCreationEffect(changeEffectRandom, changeEffect, CLevel::BricksCreationEffect));
    level.AddEffect(new CBoardCreationEffect(CLevel::BoardCreationEffect));
}

}  // namespace tarn
