// The board: template loading, size states, level bounds, sink and drawing.
#include "game/world/board.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/animated_texture.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect.h"
#include "game/fx/sound_player.h"
#include "game/level_data/campaign.h"
#include "game/player/player.h"
#include "game/physics/physics_manager.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"

namespace tarn {

namespace {

using brio::core::CSettingsGroup;
using brio::misc::Vector;

const wchar_t* const SizeNames[CBoard::StateCount] = {L"tiny", L"small", L"medium", L"big", L"giant"};
constexpr float Epsilon = 0.001f;

/// Box sizes of the five states, shared by every board and rebuilt by each template load.
Vector<float> g_SizeTable[CBoard::StateCount] = {{50, 40}, {50, 40}, {50, 40}, {50, 40}, {50, 40}};

const CSettingsGroup& BoardConstants() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return CSettingsGroup::GetEmptyGroup();
    return app->GetSettings().GetChild(L"Constants").GetChild(L"board");
}

/// The attribute "value" of a child, or fallback when the child or the value is missing.
float ChildValue(const CSettingsGroup& group, const wchar_t* child, float fallback) {
    const CSettingsGroup* c = group.GetChildRef(child);
    if (!c || !c->IsValue(L"value")) return fallback;
    return c->GetFloatValue(L"value");
}

/// The sound name an attribute of Constants/collisions/sounds gives.
std::wstring CollisionSound(const wchar_t* attribute) {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return {};
    return app->GetSettings().GetChild(L"Constants").GetChild(L"collisions").GetChild(L"sounds").GetValue(attribute);
}

float ImageWidth(const brio::graphics::CImage& image) { return static_cast<float>(image.GetTextureSize().x); }

float ImageDuration(const brio::graphics::CImage& image) {
    return image.GetTexture() ? image.GetTexture()->GetTotalTime() : 0.0f;
}

}  // namespace

CBoard::CBoard(CLevel* level) : CLevelObject(level), m_Body(this), m_Timer(AttachChildOf(L"bonus_main_timer")) {
    m_RenderLayer = RenderLayer;
    for (int i = 0; i < StateCount; ++i) m_States[static_cast<std::size_t>(i)].name = SizeNames[i];
    m_Body.CreateShape(physics::ShapeBox, {50, 50});
    const CSettingsGroup& constants = BoardConstants();
    if (const CSettingsGroup* pos = constants.GetChildRef(L"pos"); pos && pos->IsValue(L"y"))
        m_Pos.y = pos->GetFloatValue(L"y");
    m_BaseY = m_Pos.y;
    m_Body.SetPos(m_Pos.x, m_Pos.y);
    m_Body.RaiseFlag(physics::FlagTrigger);
    m_Body.SetGroup(physics::GroupBoard);
    m_SinkMaxDepth = ChildValue(constants, L"max_down_deep", m_SinkMaxDepth);
    m_SinkDownSpeed = ChildValue(constants, L"down_speed", m_SinkDownSpeed);
    m_SinkUpSpeed = ChildValue(constants, L"up_speed", m_SinkUpSpeed);
}

CBoard::~CBoard() {
    DetachAllEffects();
    if (m_Timer) m_Timer->Destroy();
}

bool CBoard::Load(const CSettingsGroup& group) {
    m_OffsetPoints.clear();
    m_LeftSideTop.SetTexture(group.GetValue(L"left_side_image_top"), true);
    m_LeftSide.SetTexture(group.GetValue(L"left_side_image"), true);
    m_RightSideTop.SetTexture(group.GetValue(L"right_side_image_top"), true);
    m_RightSide.SetTexture(group.GetValue(L"right_side_image"), true);
    m_LeftSideWidth = ImageWidth(m_LeftSide);
    m_RightSideWidth = ImageWidth(m_RightSide);

    const CSettingsGroup& offsets = group.GetChild(L"offset_points");
    m_CommonOffsetY = 0;
    offsets.ReadValue(L"common_offset_y", m_CommonOffsetY);
    m_CommonOffsetY *= TopHeight + BottomHeight;
    for (const CSettingsGroup::Ptr& point : offsets.GetChildren()) {
        if (point->GetId() != L"point") continue;
        m_OffsetPoints.emplace_back(point->GetFloatValue(L"x") * m_LeftSideWidth,
                                    point->GetFloatValue(L"y") * (TopHeight + BottomHeight) + m_CommonOffsetY);
    }

    const CSettingsGroup& states = group.GetChild(L"states");
    for (int i = StateCount - 1; i >= 0; --i) {
        SizeState& state = GetState(i);
        state.name = SizeNames[i];
        const CSettingsGroup* entry = states.GetChildByAttributeRef(L"state", L"id", state.name);
        if (!entry) continue;
        state.width = 0;
        const std::wstring& image = entry->GetValue(L"image");
        if (image.empty()) continue;
        state.picture.SetTexture(image, true);
        state.topPicture.SetTexture(entry->GetValue(L"image_top"), true);
        state.picture.SetAnimationK(0);
        state.topPicture.SetAnimationK(0);
        const unsigned int frames = state.picture.GetFrameCount();
        if (frames > 0) state.picture.SetFrame(frames - 1);
        float width = -1;
        entry->ReadValue(L"width", width);
        state.width = width > -1 ? width : ImageWidth(state.picture);
        float delay = -1;
        entry->ReadValue(L"to_next_state_delay", delay);
        if (delay > -1) state.delay = delay;
        if (i > 0) {
            SizeState& below = GetState(i - 1);
            const float duration = ImageDuration(state.picture);
            below.frameCount = static_cast<std::int32_t>(frames);
            below.delay = frames >= 2 ? duration - duration / static_cast<float>(frames) : duration;
        }
    }
    GetState(StateCount - 1).delay = 0;
    RebuildSizeTable();

    int start = 2;
    if (group.IsValue(L"size")) {
        for (int i = 0; i < StateCount; ++i)
            if (group.GetValue(L"size") == SizeNames[i]) start = i;
    }
    m_TargetSize = start;
    const Vector<float> box = GetTableSize(start);
    m_Body.SetSize(box.x, box.y);
    m_CurrentState = start;
    m_CurrentWidth = GetState(start).width;
    return true;
}

void CBoard::RebuildSizeTable() {
    for (int i = 0; i < StateCount; ++i)
        g_SizeTable[i] = {GetState(i).width + m_LeftSideWidth + m_RightSideWidth, TopHeight + BottomHeight};
}

Vector<float> CBoard::GetTableSize(int index) {
    if (index < 0 || index >= StateCount) return {};
    return g_SizeTable[index];
}

void CBoard::SetSizeIndex(int index, bool apply) {
    if (index < 0 || index >= StateCount) return;
    m_TargetSize = index;
    if (apply) {
        const Vector<float> box = GetTableSize(index);
        m_Body.SetSize(box.x, box.y);
    }
    if (m_TargetSize < m_CurrentState && m_TransitionTime < Epsilon) {
        --m_CurrentState;
        m_TransitionTime = GetState(m_CurrentState).delay;
    }
}

void CBoard::SetPos(float x, float y) {
    m_Pos = {x, y};
    m_Body.SetPos(x, y, true);
}

void CBoard::DoUpdate() { Advance(m_Timer ? m_Timer->GetFrameDelta() : 0.0f); }

void CBoard::AdvanceSize(float dt) {
    const int target = m_TargetSize;
    int c = m_CurrentState;
    if (c < target) {
        const float e = m_TransitionTime + dt;
        float passed = 0;
        while (c < target && c < StateCount - 1 && passed + GetState(c).delay < e) passed += GetState(c++).delay;
        m_CurrentState = c;
        m_TransitionTime = c == target ? 0.0f : e - passed;
    } else if (c > target) {
        const float f = GetState(c).delay - m_TransitionTime + dt;
        float passed = 0;
        int lowest = c + 1;
        for (int i = c; i > target && passed + GetState(i).delay < f; --i) {
            passed += GetState(i).delay;
            lowest = i;
        }
        m_CurrentState = lowest - 1;
        const float t = GetState(m_CurrentState).delay - (f - passed);
        m_TransitionTime = t > 0 ? t : 0.0f;
    } else if (m_TransitionTime > Epsilon) {
        m_TransitionTime -= dt;
        if (m_TransitionTime < Epsilon) m_TransitionTime = 0;
    }
}

void AdvanceSinkCycle(int& state, float& depth, float dt, float maxDepth, float downSpeed, float upSpeed) {
    if (state == CBoard::SinkRest) return;
    if (state == CBoard::SinkDown) {
        depth += dt * downSpeed;
        if (depth < maxDepth) {
            dt = 0;
        } else {
            dt = downSpeed > 0 ? (depth - maxDepth) / downSpeed : 0.0f;
            depth = maxDepth;
            state = CBoard::SinkUp;
        }
    }
    if (state == CBoard::SinkUp) {
        depth -= dt * upSpeed;
        if (depth <= 0) {
            depth = 0;
            state = CBoard::SinkRest;
        }
    }
}

void CBoard::AdvanceSink(float dt) {
    if (m_SinkState == SinkRest) return;
    AdvanceSinkCycle(m_SinkState, m_SinkDepth, dt, m_SinkMaxDepth, m_SinkDownSpeed, m_SinkUpSpeed);
    m_Pos.y = m_BaseY + m_SinkDepth;
    m_Body.SetPos(m_Pos.x, m_Pos.y, true);
}

void CBoard::Advance(float dt) {
    m_Body.SetPos(m_Pos.x, m_Pos.y, true);
    AdvanceSize(dt);

    // The shown width steps with the frames of the next state's picture.
    const SizeState& state = GetState(m_CurrentState);
    const float t = m_TransitionTime;
    float q = t;
    if (state.frameCount == 1) {
        // A single frame has no step: the width changes once, at the end of the delay.
        q = t < state.delay ? 0.0f : state.delay;
    } else if (state.frameCount != 0) {
        const float step = state.delay / static_cast<float>(state.frameCount - 1);
        q = step > 0 ? step * std::floor(t / step) : t;
    }
    m_CurrentWidth = state.width;
    if (q > Epsilon && state.delay > Epsilon && m_CurrentState + 1 < StateCount)
        m_CurrentWidth += (GetState(m_CurrentState + 1).width - state.width) * q / state.delay;

    const float boxWidth = m_CurrentWidth + m_LeftSideWidth + m_RightSideWidth;
    const float half = boxWidth / 2;
    if (const CLevel* level = GetLevel()) {
        const float x = m_Pos.x;
        const float width = level->GetRect().width;
        if (width < x + half) m_Pos.x = width - half;
        if (x - half < 0) m_Pos.x = half;
    }
    m_Body.SetSize(boxWidth, GetTableSize(0).y);
    m_Body.SetPos(m_Pos.x, m_Pos.y, true);

    AdvanceSink(dt);
    const Vector<float> box = GetSize();
    AdvanceSystems(dt, m_Pos.x, m_Pos.y, box.x, box.y, m_SinkDepth);
}

void CBoard::DoDraw(brio::graphics::CRenderer& renderer) {
    m_Body.SetPos(m_Pos.x, m_Pos.y, true);
    if (IsDead()) return;
    ++m_DrawCount;
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.PushState();
    renderer.SetColor(brio::graphics::Color(255, 255, 255, static_cast<int>(m_Alpha)));
    DrawPieces(renderer, m_Pos.x, m_Pos.y, m_SinkDepth);
    DrawFlames(renderer);
    DrawCentral(renderer);
}

void CBoard::DoDrawShadow(brio::graphics::CRenderer& renderer) {
    if (IsDead()) return;
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.PushState();
    DrawPiecesShadow(renderer, m_Pos.x, m_Pos.y, m_SinkDepth);
}

void CBoard::DrawPieces(brio::graphics::CRenderer& renderer, float x, float y, float depth) {
    DrawAll(renderer, x, y, depth, false);
}

void CBoard::DrawPiecesShadow(brio::graphics::CRenderer& renderer, float x, float y, float depth) {
    DrawAll(renderer, x, y, depth, true);
}

void CBoard::DrawPicture(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image, float x, float y,
                         bool shadow) {
    const brio::misc::Vector<int> size = image.GetTextureSize();
    image.SetRect({x, y, static_cast<float>(size.x), static_cast<float>(size.y)});
    if (shadow)
        CastShadow(renderer, image, brio::misc::MatrixInvert(brio::misc::MatrixTranslation(x, y)));
    else
        image.Draw(&renderer);
}

void CBoard::DrawAll(brio::graphics::CRenderer& renderer, float x, float y, float depth, bool shadow) {
    const float top = y - (TopHeight + BottomHeight) / 2;
    const float lower = top + TopHeight - depth;
    int shown = m_CurrentState;
    float time = 0;
    if (m_TransitionTime > 0.0001f) {
        shown = m_CurrentState < StateCount - 1 ? m_CurrentState + 1 : StateCount - 1;
        time = m_TransitionTime;
    } else {
        time = ImageDuration(GetState(shown).picture) - Epsilon;
    }
    SizeState& state = GetState(shown);
    state.picture.SetTime(time);
    state.topPicture.SetTime(time);
    const float w = ImageWidth(state.picture);
    DrawPicture(renderer, state.picture, x - w / 2, lower, shadow);
    DrawPicture(renderer, state.topPicture, x - w / 2, top, shadow);
    const float left = x - m_CurrentWidth / 2 - m_LeftSideWidth;
    DrawPicture(renderer, m_LeftSide, left, lower, shadow);
    DrawPicture(renderer, m_LeftSideTop, left, top, shadow);
    const float right = x + m_CurrentWidth / 2;
    DrawPicture(renderer, m_RightSide, right, lower, shadow);
    DrawPicture(renderer, m_RightSideTop, right, top, shadow);
}

const CSettingsGroup* FindPlayerTemplate(const CLevel* level, const std::wstring& element) {
    const brio::core::CApplication* app = brio::core::GetApplication();
    if (!app) return nullptr;
    std::wstring id = L"standard";
    if (const CPlayer* player = level ? level->GetPlayer() : nullptr; player && player->GetCampaign())
        id = element == L"board_template" ? player->GetCampaign()->GetBoardTemplate()
                                          : player->GetCampaign()->GetBallTemplate();
    return app->GetSettings().GetChild(L"Templates").GetChildByAttributeRef(element, L"id", id, true);
}

void CBoard::MoveTo(const Vector<float>& mouse) {
    const CLevel* level = GetLevel();
    if (!level) return;
    const float width = level->GetRect().width;
    const float c = m_SideMargin + GetSize().x / 2;
    const float m = std::clamp(mouse.x, 0.0f, width);
    const float x = width > 0 ? std::clamp(m / width * (width - 2 * c) + c, c, width - c) : c;
    if ((x <= c + 1 && m_Pos.x > c + 1) || (x >= width - c - 1 && m_Pos.x < width - c - 1))
        CSoundPlayer::Instance().PlayAt(CollisionSound(L"collision_board_side"), {x, mouse.y});
    m_Pos.x = x;
}

void CBoard::DropFinishedBoardEffects() {
    m_BoardEffects.remove_if([](const BoardEffectPtr& effect) { return effect->IsFinished(); });
}

void CBoard::OnMouseMove(const Vector<float>& position) {
    MoveTo(position);
    DropFinishedBoardEffects();
    ForEachBoardEffect([&](CBoardEffect& effect) { effect.OnMouseMove(position); });
}

void CBoard::OnButtonDown(const Vector<float>& position) {
    DropFinishedBoardEffects();
    ForEachBoardEffect([&](CBoardEffect& effect) { effect.OnButtonDown(position); });
}

void CBoard::OnButtonUp(const Vector<float>& position) {
    DropFinishedBoardEffects();
    ForEachBoardEffect([&](CBoardEffect& effect) { effect.OnButtonUp(position); });
}

void CBoard::OnLevelFinished() {
    ForEachBoardEffect([&](CBoardEffect& effect) { effect.OnLevelFinished(); });
}

bool CBoard::AddBoardEffect(const BoardEffectPtr& effect) {
    if (!AddEffectByOrder(effect)) return false;
    m_BoardEffects.push_back(effect);
    return true;
}

void CBoard::RelistBoardEffect(CBoardEffect* effect) {
    if (!effect || effect->GetOwner() != this) return;
    for (const BoardEffectPtr& listed : m_BoardEffects)
        if (listed.get() == effect) return;
    m_BoardEffects.push_back(effect);
}

void CBoard::OnBallHit(physics::IPhysicsOwner& ball) {
    DropFinishedBoardEffects();
    if (&ball.GetTypeId() == &CBall::ClassTypeId) {
        CBall& hit = static_cast<CBall&>(ball);
        ForEachBoardEffect([&](CBoardEffect& effect) { effect.OnBallHitBoard(hit); });
    }
    CSoundPlayer::Instance().PlayAt(CollisionSound(L"collision_ball_board"), ball.GetPos());
    m_SinkState = SinkDown;
}

Vector<float> CBoard::GetBounceDirection(const Vector<float>& ballPos, const Vector<float>& boardPos) const {
    const float w = GetSize().x;
    const float offset = std::clamp(ballPos.x - boardPos.x, -w / 2, w / 2);
    const float k = w > 0 ? 1 - (offset / w + 0.5f) : 0.5f;
    float minAngle = 0;
    if (const CSettingsGroup* bounce = BoardConstants().GetChildRef(L"bounce"); bounce && bounce->IsValue(L"min_angle"))
        minAngle = bounce->GetFloatValue(L"min_angle");
    const float angle = (minAngle + (180 - 2 * minAngle) * k) * 3.1415f / 180;
    return {std::cos(angle), -std::sin(angle)};
}

float CBoard::GetSurfaceOffset(float r) const {
    const std::vector<Vector<float>>& p = m_OffsetPoints;
    if (p.empty()) return 0;
    if (p.size() < 3) return p.front().y;
    float h = (m_CurrentWidth + m_LeftSideWidth + m_RightSideWidth) * (r + 1) / 2;
    const float centreEnd = m_LeftSideWidth + m_CurrentWidth;
    if (h >= m_LeftSideWidth && h <= centreEnd) return m_CommonOffsetY;
    if (h > centreEnd) h = m_LeftSideWidth - (h - centreEnd);
    std::size_t i = 0;
    if (h < p.front().x) {
        i = 0;
    } else if (h > p.back().x) {
        i = p.size() - 2;
    } else {
        while (i + 2 < p.size() && !(p[i].x <= h && h <= p[i + 1].x)) ++i;
    }
    const Vector<float>& a = p[i];
    const Vector<float>& b = p[i + 1];
    if (b.x - a.x < Epsilon) return (a.y + b.y) / 2;
    return a.y + (h - a.x) / (b.x - a.x) * (b.y - a.y);
}

void CBoard::SetIgnorePhysObjects(bool ignore) {
    const int mode = ignore ? physics::GroupModeIgnore : physics::GroupModeTable;
    for (const int group : {physics::GroupBalls, physics::GroupBoard, physics::GroupBonuses, physics::GroupGems})
        physics::CPhysicsManager::Instance().SetActorGroupMode(m_Body, group, mode);
}

}  // namespace tarn
