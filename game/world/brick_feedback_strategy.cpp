#include "game/world/brick_feedback_strategy.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/base/matrix.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/world/brick.h"
#include "game/world/dead_time_feedback.h"
#include "game/common/game_timers.h"
#include "game/world/pos_feedback.h"
#include "game/world/size_feedback.h"
#include "game/world/world_random.h"

namespace tarn {

namespace {

brio::misc::Vector<float> ReadPair(const brio::core::CSettingsGroup& group, const wchar_t* name) {
    brio::misc::Vector<float> value;
    if (std::swscanf(group.GetValue(name).c_str(), L"%f %f", &value.x, &value.y) != 2) return {};
    return value;
}

}  // namespace

void CBrickFeedbackStrategy::Update() {
    if (!m_Timer) return;
    const float delta = m_Timer->GetFrameDelta();
    m_Elapsed += delta;
    Step(delta);
}

void CBrickFeedbackStrategy::Refresh() { m_Brick->RefreshImage(); }

std::shared_ptr<CBrickFeedbackStrategy> CBrickFeedbackStrategy::Create(CBrick& brick, const std::wstring& id) {
    brio::core::CTimer* timer = FindGameTimer(L"brick_feedback_timer");
    if (!timer) return nullptr;
    const brio::core::CSettingsGroup* element = GetSettingsRoot()
                                                    .GetChild(L"Templates")
                                                    .GetChild(L"feed_back_templates")
                                                    .GetChildByAttributeRef(L"feed_back_template", L"id", id);
    if (!element) {
        static std::set<std::wstring> reported;
        if (reported.insert(id).second)
            GetLuaLogChannel().LogFormat(brio::core::Warning, L"Unknown brick feedback template \"%ls\".", id.c_str());
        return nullptr;
    }
    const std::wstring& type = element->GetValue(L"type");
    if (type == L"resize")
        return std::make_shared<CSizeFeedback>(
            brick, timer, element->GetFloatValue(L"awaking_time"), element->GetFloatValue(L"sleeping_time"),
            brio::misc::Vector<float>(element->GetFloatValue(L"resize_x"), element->GetFloatValue(L"resize_y")));
    if (type == L"random_shake")
        return std::make_shared<CPosFeedback>(brick, timer, element->GetFloatValue(L"shake_time"),
                                              element->GetFloatValue(L"new_pos_time"),
                                              ReadPair(*element, L"random_offset_interval"),
                                              ReadPair(*element, L"random_min_limit"));
    return nullptr;
}

void CSizeFeedback::Start() {
    if (m_State == FirstPhase) {
        Refresh();
    } else if (m_State == SecondPhase) {
        Refresh();
        const float t = std::min(m_Elapsed, m_SleepingTime);
        const float k = m_SleepingTime > 0.001f ? t / m_SleepingTime : 0.0f;
        m_State = FirstPhase;
        m_Elapsed = (1.0f - k) * m_AwakingTime;
    } else {
        m_State = FirstPhase;
        m_Elapsed = 0;
    }
}

void CSizeFeedback::Step(float /*delta*/) {
    if (m_State == FirstPhase) {
        const float k = m_AwakingTime != 0 ? m_Elapsed / m_AwakingTime : 1.0f;
        m_Extra = {k * m_Resize.x, k * m_Resize.y};
        if (m_AwakingTime < m_Elapsed) {
            m_State = SecondPhase;
            m_Elapsed = 0;
        }
    } else if (m_State == SecondPhase) {
        const float k = m_SleepingTime != 0 ? 1.0f - m_Elapsed / m_SleepingTime : 0.0f;
        m_Extra = {k * m_Resize.x, k * m_Resize.y};
        if (m_SleepingTime < m_Elapsed) {
            Refresh();
            m_Elapsed = 0;
            m_State = Idle;
        }
    }
}

void CSizeFeedback::ApplyTransform(brio::graphics::CRenderer& renderer) {
    if (m_State == Idle) return;
    const float w = m_Brick->GetBody().GetWidth();
    const float h = m_Brick->GetBody().GetHeight();
    // Row vectors: the rightmost factor acts last.
    renderer.ApplyMatrix(brio::misc::MatrixTranslation(-w / 2, -h / 2) *
                         brio::misc::MatrixScale(1 + m_Extra.x, 1 + m_Extra.y) *
                         brio::misc::MatrixTranslation(w / 2, h / 2));
}

void CPosFeedback::Start() {
    if (m_State == FirstPhase) {
        m_Elapsed = 0;
        m_PosTimer = 0;
    } else {
        m_Elapsed = 0;
        m_State = FirstPhase;
    }
}

void CPosFeedback::Step(float delta) {
    m_PosTimer += delta;
    if (m_State != FirstPhase) return;
    if (m_NewPosTime < m_PosTimer) {
        auto axis = [](float interval, float minimum) {
            const float r = 0.5f - DrawUnit();
            const float sign = r > 0 ? 1.0f : (r < 0 ? -1.0f : 0.0f);
            return sign * minimum + r * (interval - minimum);
        };
        m_Offset = {axis(m_Interval.x, m_Minimum.x), axis(m_Interval.y, m_Minimum.y)};
        m_PosTimer = 0;
    }
    if (m_ShakeTime < m_Elapsed) {
        Refresh();
        m_Elapsed = 0;
        m_State = Idle;
    }
}

void CPosFeedback::ApplyTransform(brio::graphics::CRenderer& renderer) {
    if (m_State != Idle) renderer.ApplyMatrix(brio::misc::MatrixTranslation(m_Offset.x, m_Offset.y));
}

void CDeadTimeFeedback::Start() {
    if (m_State == FirstPhase) return;
    m_State = FirstPhase;
    m_Elapsed = 0;
}

void CDeadTimeFeedback::Step(float /*delta*/) {
    if (m_State != FirstPhase) return;
    if (m_Brick->IsDead() && !(m_PreDeadDelay < m_Elapsed)) return;
    Refresh();
    m_State = Idle;
    m_Elapsed = 0;
}

}  // namespace tarn
