#include "game/world/level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <set>
#include <utility>
#include <vector>

#include "binding/corvid/corvid.h"
#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/lua/lua.h"
#include "engine/misc/string_table.h"
#include "game/common/game_timers.h"
#include "game/common/game_utils.h"
#include "game/common/script_registrations.h"
#include "game/common/setting_flag.h"
#include "game/effects/level_start_effects.h"
#include "game/effects/start_level_board_effect.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/music_player.h"
#include "game/fx/sound_player.h"
#include "game/level_data/campaign.h"
#include "game/level_data/level.h"
#include "game/level_data/level_bounds.h"
#include "game/physics/physics_manager.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/render/info_panel.h"
#include "game/render/show_text.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/fallback_brick.h"
#include "game/world/falling_object.h"
#include "game/world/gem.h"
#include "game/world/layer_merge.h"
#include "game/world/level_image.h"
#include "game/world/level_window_calls.h"
#include "game/world/object_group.h"
#include "game/world/point_light.h"
#include "game/world/script_syntax.h"
#include "game/world/script_thread_manager.h"
#include "game/world/special/special_objects_factory.h"
#include "game/world/special_object.h"
#include "platform/message_box.h"

namespace tarn {

const wchar_t* const CLevel::BricksCreationEffect = L"brick_creatiion_effect";
const wchar_t* const CLevel::BoardCreationEffect = L"board_creatiion_effect";
const wchar_t* const CLevel::NukeEffect = L"nuke_effect";

namespace {

constexpr std::size_t MaxStartTextLength = 255;
/// A screen of the game, the least a level's field is taken for.
constexpr float ScreenWidth = 1024.0f, ScreenHeight = 768.0f;
constexpr const wchar_t* RandomBonusId = L"random_bonus";
constexpr const wchar_t* BonusBrickBonusId = L"bonus_brick_ball";

const brio::core::CSettingsGroup& Constants() {
    const brio::core::CApplication* app = brio::core::GetApplication();
    return app ? app->GetSettings().GetChild(L"Constants") : brio::core::CSettingsGroup::GetEmptyGroup();
}

/// The integer value of a setting; 0, with a log line, when it is missing or empty.
int ExpectedInt(const brio::core::CSettingsGroup& group, const wchar_t* name) {
    if (group.GetValue(name).empty()) {
        brio::core::GetLog().LogString(brio::core::Warning,
                                       std::wstring(L"Level: the setting \"") + name + L"\" is missing or empty");
        return 0;
    }
    return group.GetIntValue(name);
}

/// A snapshot of a list, so that objects may add to or take from the list while it is walked.
template <class List>
std::vector<typename List::value_type> Snapshot(const List& list) {
    return {list.begin(), list.end()};
}

}  // namespace

// Takes the entries the predicate picks out of the render list and then out of the list.
template <class List, class Pick>
void CLevel::RemoveWhere(List& list, Pick pick) {
    for (auto it = list.begin(); it != list.end();) {
        if (!pick(*it)) {
            ++it;
            continue;
        }
        const auto object = *it;  // keeps the object alive until it has left everything
        RemoveFromRenderList(object.get());
        it = list.erase(it);
        NoteListEdit();
    }
}

template <class List>
void CLevel::Append(List& list, const typename List::value_type& object) {
    list.push_back(object);
    InsertIntoRenderList(object.get());
    object->SetLevel(this);
}

template <class List>
bool CLevel::AppendOnce(List& list, const typename List::value_type& object, const char* kind) {
    if (object->ClaimListing()) {
        Append(list, object);
        return true;
    }
    if (object->TakeRefusalReport())
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level: a %s %s is not added", kind,
                                     object->IsDead() ? "that is dead" : "listed before");
    return false;
}

std::wstring FormatLevelNumber(const std::wstring& format, int number) {
    // The translated text is no format of ours: only one integer placeholder is filled in.
    std::wstring out;
    int placeholders = 0;
    bool integer = true;
    std::size_t at = std::wstring::npos, length = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') continue;
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && std::wcschr(L"-+ #0123456789", format[j])) ++j;
        ++placeholders;
        integer = integer && j < format.size() && (format[j] == L'd' || format[j] == L'i');
        at = i;
        length = j + 1 - i;
        i = j;
    }
    if (placeholders != 1 || !integer) return format;
    std::wstring conversion = format.substr(at, length);
    conversion.back() = L'd';
    wchar_t buffer[64];
    // A width beyond the buffer (a broken translation) gets the plain number.
    const std::wstring numberText =
        std::swprintf(buffer, 64, conversion.c_str(), number) >= 0 ? std::wstring(buffer) : std::to_wstring(number);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (i == at) {
            out += numberText;
            i += length - 1;
        } else if (format[i] == L'%' && i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

namespace {

/// Never destroyed: objects ask it until the end of the program.
std::set<const CLevel*>& LiveLevels() {
    static auto* levels = new std::set<const CLevel*>;
    return *levels;
}

}  // namespace

bool CLevel::FindLive(const CLevel* level) {
    if (LiveLevels().count(level) == 0) return false;
    s_LastLive = level;
    return true;
}

CLevel::CLevel(ILevelWindowCalls* gameWindow, CPlayer* player, bool testPlay)
    : m_Player(player),
      m_Background(FindGameTimer(L"background_timer")),
      m_TestPlay(testPlay),
      m_BrickGroups(100),
      m_LevelTimer(AttachChildOf(L"game")),
      m_GameWindow(gameWindow) {
    LiveLevels().insert(this);
    s_LastLive = nullptr;
    m_FinishEffect = IsSettingOn(L"enable_finish_level_effect");
    const brio::core::CSettingsGroup& offsets = Constants().GetChild(L"icons").GetChild(L"offsets");
    if (offsets.IsValue(L"bonus_list_offset"))
        std::swscanf(offsets.GetValue(L"bonus_list_offset").c_str(), L"%f %f", &m_BonusListOffset.x,
                     &m_BonusListOffset.y);
    if (const brio::core::CSettingsGroup* finish = Constants().GetChild(L"level").GetChildRef(L"finish_level_effect")) {
        if (finish->IsValue(L"ball_stop_delay")) m_BallStopDelay = finish->GetFloatValue(L"ball_stop_delay");
        if (finish->IsValue(L"final_effect_main_delay"))
            m_FinalEffectDelay = finish->GetFloatValue(L"final_effect_main_delay");
        if (finish->IsValue(L"final_effect_main_camp_delay"))
            m_FinalCampaignEffectDelay = finish->GetFloatValue(L"final_effect_main_camp_delay");
    }
}

CLevel::~CLevel() {
    Clear();
    LiveLevels().erase(this);  // objects held elsewhere no longer reach this level
    s_LastLive = nullptr;
    m_StartText.reset();
    m_LevelEndText.reset();
    m_CampaignEndText.reset();
    if (m_LevelTimer) m_LevelTimer->Destroy();
}

CBrick& CLevel::GetFallbackBrick() {
    if (!m_FallbackBrick) m_FallbackBrick = MakeFallbackBrick(this);
    return *m_FallbackBrick;
}

void CLevel::Clear() {
    NoteListEdit();
    ClearRenderList();
    m_Board.reset();
    m_Bricks.clear();
    m_DyingBricks.clear();
    m_Balls.clear();
    m_InvisibleBalls.clear();
    m_Bonuses.clear();
    m_Lights.clear();
    m_Bullets.clear();
    m_SpecialObjects.clear();
    m_Gems.clear();
    m_Images.clear();
    m_Paths.clear();
    m_ParticleSystems.clear();
    m_Groups.clear();
    m_BrickGroups.clear();
    m_IconsPanel.RemoveAllIcons();
    m_BrickBonuses.clear();
    m_RandomBonuses.clear();
    DetachAllEffects();
    m_Board.reset();  // a board creation finished by a click, not yet gone, makes its board as it leaves
    m_BallSpeedAtWin = 1.0f;
    m_Completed = false;
    m_OnlyBoardShadow = false;
    if (CScriptThreadManager::Instance().GetLua() == m_Lua.get()) CScriptThreadManager::Instance().Reset();
    m_Lua.reset();
    m_FallbackBrick.reset();
    ForgetLevelBricks();
    m_Transform = brio::misc::MatrixIdentity();
    ClearRenderList();  // objects destroyed above may have put themselves in again
    physics::CPhysicsManager::Instance().CreateWalls();
    m_Background.Clear();
    // The pictures loaded on demand give their device surfaces back; they load again when drawn.
    if (brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent())
        resources->UnloadOnDemandSurfaces();
}

void CLevel::SetScript(std::unique_ptr<brio::lua::CLua> lua) {
    CBrick::ScriptCounter = 0;  // a new level numbers its brick scripts from 0
    CBrick::ReportedScriptErrors.clear();
    CScriptThreadManager& threads = CScriptThreadManager::Instance();
    if (threads.GetLua() == m_Lua.get()) threads.Reset();
    m_Lua = std::move(lua);
    // Script errors of the level, its bricks and their threads follow the quiet flag.
    if (m_Lua)
        m_Lua->SetStateReportSink(
            [](const std::string& text) { CScriptThreadManager::Instance().ReportError(text); });
    threads.SetLua(m_Lua.get());
    threads.SetQuiet(!m_TestPlay);
}

// ---- adding ----

void CLevel::AddBrick(const BrickPtr& brick) {
    if (brick) AppendOnce(m_Bricks, brick, "brick");
}

void CLevel::AddBonus(const BonusPtr& bonus) {
    if (bonus && AppendOnce(m_Bonuses, bonus, "bonus")) bonus->OnAddedToLevel();
}

void CLevel::AddGem(const GemPtr& gem) {
    if (!gem) return;
    Append(m_Gems, gem);
    gem->OnAddedToLevel();
}

void CLevel::AddBall(const BallPtr& ball) {
    if (!ball) return;
    int limit = 0;
    Constants().GetChild(L"ball").GetChild(L"max_balls").ReadValue(L"value", limit);
    const int count = static_cast<int>(m_Balls.size() + m_InvisibleBalls.size());
    if (limit > 0 && count >= limit) return;
    if (!AppendOnce(m_Balls, ball, "ball")) return;
    if (limit > 0 && count + 1 == limit) GrantMaxBallsReward();
}

namespace {

/// Shows the reward's info-panel message and adds its score; the reward is Constants/ball/<name>.
void GrantReward(CPlayer* player, const wchar_t* name) {
    const brio::core::CSettingsGroup& reward = Constants().GetChild(L"ball").GetChild(name);
    ShowInfoPanelMessageWithValue(reward.GetValue(L"information_text"), reward.GetValue(L"score"));
    int score = 0;
    reward.ReadValue(L"score", score);
    if (player) player->AddScore(score);
}

}  // namespace

void CLevel::GrantMaxBallsReward() {
    if (m_MaxBallsRewardGiven) return;
    m_MaxBallsRewardGiven = true;
    GrantReward(m_Player, L"max_balls");
}

void CLevel::GrantMaxSpeedReward() {
    if (m_MaxSpeedRewardGiven) return;
    m_MaxSpeedRewardGiven = true;
    GrantReward(m_Player, L"max_speed");
}

bool CLevel::IsBallLost() const {
    return m_Board && m_Balls.empty() && m_InvisibleBalls.empty() &&
           !m_Board->FindEffect(CStartLevelBoardEffect::Name);
}

void CLevel::CheckBallLost() {
    if (!IsBallLost() || m_Stage != StageGameplay || !m_Player || m_Player->GetLives() < 0) return;
    if (!IsSettingOn(L"immortal")) {
        if (m_Player->GetLives() > 0)
            CSoundPlayer::Instance().Play(Constants().GetChild(L"live").GetChild(L"sounds").GetValue(L"lose"));
        m_Player->SetLives(m_Player->GetLives() - 1);
        if (m_Player->GetLives() < 0) return;
        RemoveBoard();
    }
    CreateBoard();
}

void CLevel::CreateBoard() {
    if (m_Board) RemoveBoard();
    BoardPtr board(new CBoard());
    const std::wstring id = m_Player && m_Player->GetCampaign() ? m_Player->GetCampaign()->GetBoardTemplate()
                                                                : std::wstring(L"standard");
    if (const brio::core::CSettingsGroup* group = FindPlayerTemplate(this, L"board_template"))
        board->Load(*group);
    else
        GetLuaLogChannel().LogFormat(brio::core::Error, "Cannot load board template \"%s\"!",
                                     brio::misc::WideToUtf8(id).c_str());
    // The level is set either way: a board without one would follow a null level later.
    SetBoard(board);
    board->AddBoardEffect(new CStartLevelBoardEffect(true));
}

void CLevel::CreateLevelTexts(brio::gui::CLabelWidget* start, brio::gui::CLabelWidget* levelEnd,
                              brio::gui::CLabelWidget* campaignEnd) {
    const brio::core::CSettingsGroup& level = Constants().GetChild(L"level");
    const std::pair<ShowTextPtr*, brio::gui::CLabelWidget*> texts[] = {
        {&m_StartText, start}, {&m_LevelEndText, levelEnd}, {&m_CampaignEndText, campaignEnd}};
    const wchar_t* const groups[] = {L"start_level_text_delay", L"finish_level_text_delay", L"finish_camp_text_delay"};
    for (int i = 0; i < 3; ++i) {
        *texts[i].first = new CShowText(texts[i].second);
        (*texts[i].first)->Reset();
        (*texts[i].first)->Load(level.GetChildRef(groups[i]));
    }
}

void CLevel::AddBullet(const TriggerPtr& bullet) {
    if (bullet) Append(m_Bullets, bullet);
}

void CLevel::AddLight(const LightPtr& light) {
    if (light) Append(m_Lights, light);
}

void CLevel::AddSpecialObject(const SpecialObjectPtr& object) {
    if (object) Append(m_SpecialObjects, object);
}

void CLevel::AddImage(const ImagePtr& image) {
    if (image) Append(m_Images, image);
}

void CLevel::AddObjectGroup(const GroupPtr& group) {
    if (!group) return;
    group->SetLevel(this);
    m_Groups.push_back(group);
}

void CLevel::AddParticleSystem(const ParticlePtr& system) {
    if (!system || !HasRoomForParticles(*this)) return;
    system->SetEndless(false);
    InsertIntoRenderList(system.get());
    m_ParticleSystems.push_back(system);
}

void CLevel::SetBoard(const BoardPtr& board) {
    if (m_Board || !board) return;
    m_Board = board;
    m_Board->SetLevel(this);
    InsertIntoRenderList(m_Board.get());
}

void CLevel::RemoveBoard() {
    if (!m_Board) return;
    RemoveFromRenderList(m_Board.get());
    m_Board.reset();
}

void CLevel::ShowBall(const BallPtr& ball) {
    if (!ball) return;
    NoteListEdit();
    m_InvisibleBalls.remove(ball);
    m_Balls.push_back(ball);
    ball->SetLevel(this);
    InsertIntoRenderList(ball.get());
}

void CLevel::HideBall(const BallPtr& ball) {
    if (!ball) return;
    m_InvisibleBalls.push_back(ball);
    RemoveFromRenderList(ball.get());
    NoteListEdit();
    m_Balls.remove(ball);
}

// ---- queries ----

CPath* CLevel::FindPath(const std::wstring& name) {
    for (CPath& path : m_Paths)
        if (path.GetName() == name) return &path;
    return nullptr;
}

CLevel::Bricks* CLevel::FindBrickGroup(const std::wstring& name) {
    auto it = m_BrickGroups.find(name);
    return it == m_BrickGroups.end() ? nullptr : &it->second;
}

CLevel::Bricks* CLevel::FindBrickUnion(const std::string& name) {
    return FindBrickGroup(brio::misc::ToWideString(name));
}

void CLevel::AddToBrickGroup(const std::wstring& name, const BrickPtr& brick) {
    if (brick) m_BrickGroups[name].push_back(brick);
}

void CLevel::SetRect(const brio::misc::Rect<float>& rect) {
    m_Rect = rect;
    physics::CPhysicsManager::Instance().SetLevelRect(rect);
}

// ---- render list ----

void CLevel::InsertIntoRenderList(CRenderable* object) {
    if (!object) return;
    RemoveFromRenderList(object);
    const std::int32_t layer = object->GetRenderLayer();
    const auto next = m_RenderLayerFronts.lower_bound(layer);
    const auto at = m_RenderList.insert(next == m_RenderLayerFronts.end() ? m_RenderList.end() : next->second, object);
    m_RenderLayerFronts[layer] = at;
    m_RenderEntries[object] = {at, layer};
}

void CLevel::RemoveFromRenderList(const CRenderable* object) {
    const auto entry = m_RenderEntries.find(object);
    if (entry == m_RenderEntries.end()) return;
    const auto [at, layer] = entry->second;
    const auto front = m_RenderLayerFronts.find(layer);
    if (front->second == at) {
        const auto next = std::next(at);
        if (next != m_RenderList.end() && m_RenderEntries.at(*next).Layer == layer)
            front->second = next;
        else
            m_RenderLayerFronts.erase(front);
    }
    m_RenderList.erase(at);
    m_RenderEntries.erase(entry);
}

void CLevel::ClearRenderList() {
    m_RenderList.clear();
    m_RenderEntries.clear();
    m_RenderLayerFronts.clear();
}

// ---- update and stages ----

bool CLevel::IsComplete() const { return m_Stage == StageLevelFinished && !m_TestPlay; }

namespace {

/// One line for each picture and bonus kind that the level names and the game lacks.
void LogUnknownIds(const le::Level& record) {
    const le::LevelData& data = record.Data;
    std::set<std::pair<std::string, std::wstring>> logged;
    auto unknown = [&](const char* what, const std::wstring& id) {
        if (!logged.emplace(what, id).second) return;
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level \"%s\": unknown %s id \"%s\"",
                                     brio::misc::WideToUtf8(record.Name).c_str(), what,
                                     brio::misc::WideToUtf8(id).c_str());
    };
    const brio::core::CSettingsGroup& kinds = GetSettingsRoot().GetChild(L"Bonuses");
    auto checkBonuses = [&](const le::BonusMap& chances) {
        for (const auto& [id, chance] : chances)
            if (!kinds.GetChildByAttributeRef(L"bonus", L"id", id)) unknown("bonus", id);
    };
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    auto checkObjects = [&](const le::ObjectLists& objects) {
        for (const le::Image& image : objects.Images) {
            const std::wstring& id = image.image.GetImageId();
            if (resources && !id.empty() && !resources->GetTexture(id)) unknown("image", id);
        }
        for (const le::Brick& brick : objects.Bricks) checkBonuses(brick.Bonuses);
    };
    checkBonuses(data.BrickBonuses);
    checkBonuses(data.RandomBonuses);
    for (const le::Layer& layer : data.Layers) {
        checkObjects(layer.Objects);
        for (const le::ObjectGroup& group : layer.Groups) checkObjects(group.Objects);
    }
}

}  // namespace

// A level the loader takes starts with fewer moving bricks than the scene moves, and the scene holds
// balls last: no level starts with its ball held.
static_assert(le::MaxMovingBricks < physics::MaxMovingBodies);

bool CLevel::Load(le::Level& record) {
    m_Overrun.Reset();
    const std::chrono::nanoseconds loadStart = WorkNow();
    Clear();
    SetRect(m_Rect);
    m_FallbackBrick = MakeFallbackBrick(this);  // the clear dropped the previous one
    CreateScriptState();

    const le::LevelData& data = record.GetData();
    if (record.LoadFailed) return false;  // logged by the record
    const std::string past = le::FindWorkPastBounds(data);
    if (!past.empty()) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level \"%s\" %s", brio::misc::WideToUtf8(record.Name).c_str(),
                                     past.c_str());
        return false;
    }
    const brio::core::CApplication* app = brio::core::GetApplication();
    const brio::core::CSettingsGroup* background =
        app ? app->GetSettings().GetChildByAttributeRef(L"background", L"name", record.Background, true) : nullptr;
    if (!background && !record.Background.empty())  // one naming none plays on black, as chosen
        GetLuaLogChannel().LogFormat(brio::core::Warning, "Level: no background \"%s\"",
                                     brio::misc::WideToUtf8(record.Background).c_str());
    m_Background.Load(background);
    m_Background.Play();
    m_OnlyBoardShadow = data.OnlyBoardShadow;
    m_DirectionalLight = data.DirLight;
    for (const CPath& path : data.Paths) m_Paths.push_back(path);
    for (const le::Layer& layer : data.Layers) CreateObjects(layer.Objects, layer.Groups, nullptr);
    LogUnknownIds(record);
    if (!HasBrickToBreak()) {
        GetLuaLogChannel().LogFormat(brio::core::Error, "Level \"%s\" has no brick to break",
                                     brio::misc::WideToUtf8(record.Name).c_str());
        Clear();
        return false;
    }

    if (!data.Script.empty() && m_Lua) {
        // A script that does not compile is reported by its own lines; the level plays without it.
        if (const std::string error = FindScriptSyntaxError(data.Script, LevelScriptHead); !error.empty()) {
            m_Lua->ReportError("Level \"%s\", %s script, %s", brio::misc::WideToUtf8(record.Name).c_str(),
                               brio::misc::WideToUtf8(LevelScriptField).c_str(), error.c_str());
        } else if (m_Lua->Run("function level_init" + std::string(LevelScriptHead) + data.Script + "\nend")) {
            if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua())
                lua->CallLuaFunction("CreateScript", std::string("level_init"));
        }
    }
    m_Name = record.Name;
    AddLevelStartEffects(*this, data.ChangeEffect, data.ChangeEffectRandom);
    m_BrickBonuses = data.BrickBonuses;
    m_RandomBonuses = data.RandomBonuses;
    m_Stage = StageStartNewLevel;
    SetElapsed(0);
    if (m_GameWindow) {
        const le::CCampaign* campaign = m_Player ? m_Player->GetCampaign() : nullptr;
        const bool last = campaign && m_Player->GetLevelIndex() == campaign->EnumLevels() - 1;
        m_GameWindow->LoadFinalEffects(m_Background.GetSettingId(), last);
        m_GameWindow->StopFinalEffect();
    }
    Restart();
    m_MinBricksForWarp = data.MinBricksForWarp;
    CheckBonuses();
    // The load is the level's work as an update is: one far past its time ends the level.
    NoteWork(WorkNow() - loadStart);
    return true;
}

bool CLevel::HasBrickToBreak() const {
    // Played, a level with nothing needed to win would be won at once, and one whose needed bricks no
    // ball can break never: immortal ones, ones balls pass through (not physical is read as that), and
    // ones out of their reach. A static brick stays where it stands, so it must reach into the walls; a
    // moving one is brought back in from beside or above them while within a field of them (a field
    // is the level's rectangle, at least a screen of 1024 by 768; a level not yet placed has a screen
    // for walls). A brick whose shape physics refused is not made.
    constexpr std::uint32_t NeverBroken =
        CBrick::FlagNotNeedToWin | CBrick::FlagImmortal | CBrick::FlagNotPhysicalObject | CBrick::FlagIgnoreBalls;
    const brio::misc::Rect<float> walls = m_Rect.width > 0 && m_Rect.height > 0
                                              ? m_Rect
                                              : brio::misc::Rect<float>(m_Rect.x, m_Rect.y, ScreenWidth, ScreenHeight);
    const float fieldWidth = std::max(walls.width, ScreenWidth);
    const float fieldHeight = std::max(walls.height, ScreenHeight);
    const brio::misc::Rect<float> reach(walls.x - fieldWidth, walls.y - fieldHeight, walls.width + 2 * fieldWidth,
                                        walls.height + fieldHeight);
    return std::any_of(m_Bricks.begin(), m_Bricks.end(), [&](const BrickPtr& brick) {
        if (brick->GetFlags() & NeverBroken) return false;
        const brio::misc::Vector<float> pos = brick->GetPos();
        if (brick->GetPhysicalState() != CBrick::PhysicalStatic)
            return pos.x >= reach.x && pos.x <= reach.x + reach.width && pos.y >= reach.y &&
                   pos.y <= reach.y + reach.height;
        const physics::CPhysicsBody& body = brick->GetBody();
        const float half = std::max(body.GetWidth(), body.GetHeight()) / 2;
        return pos.x + half > walls.x && pos.x - half < walls.x + walls.width && pos.y + half > walls.y &&
               pos.y - half < walls.y + walls.height;
    });
}

void CLevel::CreateScriptState() {
    // Level and brick scripts come with campaigns from anyone: a sandbox with what a level plays with.
    auto lua = std::make_unique<brio::lua::CLua>(L"", false, LevelScriptOptions());
    m_ScriptBounds.Reset();
    brio::lua::RegisterLevelEngineBindings(*lua);
    RunScriptRegistrations(*lua, ScriptTable::LevelState);
    lua->Insert(corvid::Namespace("")->AddConstant(corvid::Constant("g_Level", this)));
    lua->LoadScript(L"scripts/helpers.lua");
    SetScript(std::move(lua));
}

void CLevel::CreateObjects(const le::ObjectLists& objects, const std::vector<le::ObjectGroup>& groups,
                           CObjectGroup* parent) {
    for (const LayerObjectRef& ref : MergeByLayer(objects, groups, GameTieOrder)) {
        switch (ref.kind) {
            case LayerObjectKind::Group: {
                const le::ObjectGroup& record = groups[ref.index];
                GroupPtr group(new CObjectGroup(this));
                AddObjectGroup(group);
                group->Load(record, this);
                CreateObjects(record.Objects, {}, group.get());  // groups do not nest
                group->PlayAnimation();
                break;
            }
            case LayerObjectKind::Brick: {
                const le::Brick& record = objects.Bricks[ref.index];
                BrickPtr brick(new CBrick(this));
                brick->SetLevel(this);
                if (!brick->InitFromTemplate(record)) break;  // logged
                AddBrick(brick);
                if (!record.Group.empty()) AddToBrickGroup(record.Group, brick);
                if (parent) parent->AddBrick(brick.get());
                brick->PlayAnimation();
                break;
            }
            case LayerObjectKind::Light: {
                LightPtr light(new CPointLight(this));
                light->SetFromRecord(objects.Lights[ref.index]);
                AddLight(light);
                if (parent) parent->AddLight(light.get());
                light->PlayAnimation();
                break;
            }
            case LayerObjectKind::SpecialObject: {
                const le::CSpecialObject& record = objects.SpecialObjects[ref.index];
                SpecialObjectPtr object = CSpecialObjectsFactory::Instance().CreateAndLoadSpecialObject(record.Template);
                if (!object) break;  // logged by the factory
                object->SetLevel(this);
                if (!object->InitFromRecord(record)) break;  // logged
                AddSpecialObject(object);
                if (parent) parent->AddSpecialObject(object.get());
                break;
            }
            case LayerObjectKind::Image: {
                ImagePtr image(new CLevelImage(this));
                image->Load(objects.Images[ref.index]);
                AddImage(image);
                if (parent) parent->AddImage(image.get());
                image->PlayAnimation();
                break;
            }
        }
    }
}

void CLevel::CheckBonuses() const {
    bool random = false, bonusBrick = false;
    for (const BrickPtr& brick : m_Bricks) {
        const auto& chances = brick->GetBonusChances();
        const bool listsRandom = chances.count(RandomBonusId) > 0;
        const bool listsBonusBrick = chances.count(BonusBrickBonusId) > 0;
        random = random || listsRandom || (listsBonusBrick && m_BrickBonuses.count(RandomBonusId));
        bonusBrick = bonusBrick || listsBonusBrick || (listsRandom && m_RandomBonuses.count(BonusBrickBonusId));
    }
    if ((random && m_RandomBonuses.empty()) || (bonusBrick && m_BrickBonuses.empty()))
        brio::platform::ShowMessageBox(L"Error!",
                                       L"\"Random bonus\" or \"Bonus bricks bonus\" used, but not initialized!");
}

void CLevel::Restart() {
    m_Stage = StageStartNewLevel;
    SetElapsed(0);
    for (const ShowTextPtr& text : {m_StartText, m_LevelEndText, m_CampaignEndText})
        if (text) text->Reset();
    m_MaxBallsRewardGiven = m_MaxSpeedRewardGiven = m_BallParticlesStopped = false;
}

void CLevel::SetLevelTexts(const ShowTextPtr& start, const ShowTextPtr& levelEnd, const ShowTextPtr& campaignEnd) {
    m_StartText = start;
    m_LevelEndText = levelEnd;
    m_CampaignEndText = campaignEnd;
}

std::chrono::nanoseconds CLevel::WorkNow() const {
    if (m_WorkClock) return m_WorkClock();
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void CLevel::DidUpdate() {
    if (m_Overrun.IsOverrun()) return;
    m_LastWork = WorkNow() - m_UpdateStart + physics::CPhysicsManager::Instance().TakeStepTime() +
                 std::exchange(m_DrawWork, std::chrono::nanoseconds{0});
    NoteWork(m_LastWork);
}

void CLevel::NoteWork(std::chrono::nanoseconds work) {
    if (!m_Overrun.Note(work)) return;
    GetLuaLogChannel().LogFormat(brio::core::Error,
                                 "Level \"%s\" cannot be played here: its updates ran past %d ms for %d s",
                                 brio::misc::WideToUtf8(m_Name).c_str(), static_cast<int>(SlowUpdate.count()),
                                 static_cast<int>(OverrunTime.count() / 1000));
    Clear();  // after every object's update and every effect's: nothing of the level runs now
}

void CLevel::DoUpdate() {
    if (m_Overrun.IsOverrun()) return;  // cleared at the load that overran
    m_UpdateStart = WorkNow();
    if (m_Lua) m_Lua->BeginUpdate();
    brio::graphics::UpdateParticleStatistics();
    RunStage();
    for (const ShowTextPtr& text : {m_StartText, m_LevelEndText, m_CampaignEndText})
        if (text && text->GetState() != CShowText::Idle) text->Update();
    if (CGameOptions::Instance().GetBackType() == BackTypeAnimated) m_Background.Update();

    for (const auto& brick : Snapshot(m_Bricks)) brick->UpdateFrame();
    for (const auto& brick : Snapshot(m_DyingBricks)) brick->UpdateFrame();
    for (const auto& ball : Snapshot(m_Balls)) ball->Update();
    for (const auto& gem : Snapshot(m_Gems)) gem->Update();
    for (const auto& bullet : Snapshot(m_Bullets)) bullet->Update();
    for (const auto& object : Snapshot(m_SpecialObjects)) object->UpdateFrame();
    for (const auto& group : Snapshot(m_Groups)) group->UpdateGroup();
    for (const auto& light : Snapshot(m_Lights)) light->UpdateFrame();
    for (const auto& image : Snapshot(m_Images)) image->UpdateFrame();
    for (const auto& bonus : Snapshot(m_Bonuses)) bonus->Update();
    if (const BoardPtr board = m_Board) board->Update();
    for (const auto& system : Snapshot(m_ParticleSystems)) system->Update();

    m_ScriptBounds.BeginUpdate();
    CScriptThreadManager::Instance().ManageThreads();
    if (m_Stage == StageGameplay) BringBackIntoField();
    RemoveDeadObjects();
    m_IconsPanel.Update();
}

void CLevel::RunStage() {
    switch (m_Stage) {
        case StageStartNewLevel:
            StageStart();
            break;
        case StagePreCreation:
            if (!FindEffect(BricksCreationEffect) && !FindEffect(BoardCreationEffect)) m_Stage = StageGameplay;
            break;
        case StageGameplay:
            RunGameplay();
            break;
        case StageStopBalls:
            if (!m_TestPlay) RunStopBalls();
            break;
        case StageLevelEffects:
            StageWait(m_FinalEffectDelay, true);
            break;
        case StageCampaignEffects:
            StageWait(m_FinalCampaignEffectDelay, false);
            break;
        case StageFadeOut:
            if (!m_GameWindow || m_GameWindow->GetFadeState() == ILevelWindowCalls::FadeDark) m_Stage = StageLevelFinished;
            break;
        default:
            break;
    }
}

void CLevel::StageStart() {
    const brio::misc::CStringTable& strings = brio::misc::CStringTable::Instance();
    std::wstring text = FormatLevelNumber(strings.FormatByStringsID(L"$168"), (m_Player ? m_Player->GetLevelIndex() : 0) + 1);
    text += L"\n";
    text += strings.FormatByStringsID(m_Name);
    if (text.size() > MaxStartTextLength) text.resize(MaxStartTextLength);
    CMusicPlayer::Instance().Play(m_Background.GetSettingId());
    if (m_StartText) {
        m_StartText->SetText(text);
        m_StartText->Show();
    }
    m_Stage = StagePreCreation;
}

void CLevel::RunGameplay() {
    if (m_Player && m_Player->GetLives() < 0) return;  // lost: one outcome a level, and a loss came first
    const bool neededLeft = std::any_of(m_Bricks.begin(), m_Bricks.end(), [](const BrickPtr& brick) {
        return (brick->GetFlags() & CBrick::FlagNotNeedToWin) == 0;
    });
    if (neededLeft && !m_Completed) return;
    Win(neededLeft);
}

void CLevel::Win(bool warp) {
    const brio::core::CSettingsGroup& info = Constants().GetChild(L"level").GetChild(L"finish_info");
    if (warp) {
        ShowInfoPanelMessage(info.GetValue(L"warp_text"));
    } else {
        ShowInfoPanelMessageWithValue(info.GetValue(L"win_text"), info.GetValue(L"win_score"));
        const int score = ExpectedInt(info, L"win_score");
        if (m_Player) m_Player->AddScore(score);
    }
    if (!m_TestPlay) {
        SetElapsed(0);
        if (CEffect* nuke = FindEffect(NukeEffect)) {
            nuke->SetFinished();
            // Without a ball in play the balls slow down from full speed.
            if (!m_Balls.empty()) m_BallSpeedAtWin = m_Balls.front()->GetSpeedFactor();
        }
    }
    m_Stage = m_FinishEffect ? StageStopBalls : StageLevelFinished;
}

void CLevel::RunStopBalls() {
    const float t = GetElapsed();
    const float k = m_BallStopDelay > 0 ? std::clamp(t / m_BallStopDelay, 0.0f, 1.0f) : 1.0f;
    if (brio::core::CTimer* animation = FindGameTimer(L"level_object_animation_timer")) animation->SetK(1 - k);
    const float factor = m_BallSpeedAtWin * (1 - k);
    for (const Balls* list : {&m_Balls, &m_InvisibleBalls})
        for (const BallPtr& ball : Snapshot(*list)) ball->SetSpeedFactor(factor);
    if (factor < 0.1f && !m_BallParticlesStopped) {
        m_BallParticlesStopped = true;
        for (const Balls* list : {&m_Balls, &m_InvisibleBalls})
            for (const BallPtr& ball : Snapshot(*list)) ball->StopParticleEmission(true);
    }
    // A capsule or gem held by the scene's bound would keep the level waiting for ever: only the falling
    // ones are waited for.
    const auto falling = [](const auto& object) { return !object->GetBody().IsHeld(); };
    if (t <= m_BallStopDelay || std::any_of(m_Bonuses.begin(), m_Bonuses.end(), falling) ||
        std::any_of(m_Gems.begin(), m_Gems.end(), falling))
        return;
    m_Clicked = false;
    m_Stage = StageLevelEffects;
    SetElapsed(0);
    if (m_Board) m_Board->OnLevelFinished();
    if (m_GameWindow) m_GameWindow->PlayFinalEffect();
    if (IsLastLevel()) {
        if (m_CampaignEndText) m_CampaignEndText->Show();
        if (m_StartText) m_StartText->Reset();
        m_Stage = StageCampaignEffects;
    } else {
        if (m_LevelEndText) m_LevelEndText->Show();
        if (m_StartText) m_StartText->Reset();
    }
}

void CLevel::StageWait(float delay, bool withDifficultyMenu) {
    if (GetElapsed() <= delay && !m_Clicked) return;
    m_Stage = StageFadeOut;
    SetElapsed(0);
    if (!m_GameWindow) return;
    m_GameWindow->StartFadeOut();
    if (!withDifficultyMenu) return;
    const int after = ExpectedInt(Constants().GetChild(L"level").GetChild(L"difficulty_dialog"), L"after_level_number");
    if (m_Player && m_Player->GetLevelIndex() == after - 1) m_GameWindow->ShowDifficultyMenu();
}

bool CLevel::IsLastLevel() const {
    return m_Player && m_GameWindow && m_Player->GetLevelIndex() == m_GameWindow->GetCampaignLevelCount() - 1;
}

void CLevel::SetElapsed(float ms) {
    if (m_LevelTimer) m_LevelTimer->SetTime(ms);
}

float CLevel::GetElapsed() const { return m_LevelTimer ? m_LevelTimer->GetTime() : 0.0f; }

void CLevel::RemoveDeadObjects() {
    if (m_Board && m_Board->IsDead()) RemoveBoard();

    // A brick's death (its score, destroy script, bonus and destruction effects) is carried out once
    // it is ready, at most MaxBrickDeathsPerUpdate an update: the rest wait among the dying, so that a
    // chain that kills thousands of bricks at once spreads over updates.
    for (auto it = m_Bricks.begin(); it != m_Bricks.end();) {
        if (!(*it)->IsDead()) {
            ++it;
            continue;
        }
        m_DyingBricks.push_back(*it);
        it = m_Bricks.erase(it);
        NoteListEdit();
    }
    std::size_t deaths = 0;
    for (auto it = m_DyingBricks.begin(); it != m_DyingBricks.end() && deaths < MaxBrickDeathsPerUpdate;) {
        if (!(*it)->IsReadyToDestroy()) {
            ++it;
            continue;
        }
        const BrickPtr brick = *it;
        brick->Destroy();
        RemoveFromRenderList(brick.get());
        RemoveFromBrickGroups(brick.get());
        it = m_DyingBricks.erase(it);
        NoteListEdit();
        ++deaths;
    }

    auto deadAfterOnRemove = [](const auto& object) {
        if (!object->IsDead()) return false;
        object->OnRemove();
        return true;
    };
    auto dead = [](const auto& object) { return object->IsDead(); };
    RemoveWhere(m_Balls, deadAfterOnRemove);
    RemoveWhere(m_Bonuses, deadAfterOnRemove);
    RemoveWhere(m_Gems, deadAfterOnRemove);
    RemoveWhere(m_Bullets, deadAfterOnRemove);
    RemoveWhere(m_SpecialObjects, dead);
    RemoveWhere(m_Lights, dead);
    // Finished at its last update and neither restarted nor triggered since.
    RemoveWhere(m_ParticleSystems, [](const ParticlePtr& system) { return system->IsFinished() && !system->IsStarted(); });
    RemoveWhere(m_Images, [](const ImagePtr& image) { return image->IsRemoved(); });
}

void CLevel::BringBackIntoField() {
    for (const BallPtr& ball : m_Balls)
        if (!ball->IsDead() && !ball->IsFrozen()) tarn::BringBackIntoField(ball->GetBody(), m_Rect);
    for (const BrickPtr& brick : m_Bricks)
        if (!brick->IsDead() && !brick->IsFlag(CBrick::FlagNotNeedToWin) &&
            brick->GetPhysicalState() != CBrick::PhysicalStatic)
            tarn::BringBackIntoField(brick->GetBody(), m_Rect);
}

void CLevel::RemoveFromBrickGroups(const CBrick* brick) {
    for (auto& [name, bricks] : m_BrickGroups)
        bricks.remove_if([brick](const BrickPtr& member) { return member.get() == brick; });
}

void CLevel::OnMouseMove(const brio::misc::Vector<float>& position) {
    if (m_Stage >= StageGameplay && m_Board) m_Board->OnMouseMove(position);
}

void CLevel::OnMouseDown(const brio::misc::Vector<float>& position, int button) {
    if (m_Stage <= StagePreCreation) {
        for (const wchar_t* name : {BricksCreationEffect, BoardCreationEffect})
            if (CEffect* effect = FindEffect(name)) effect->SetFinished();
        if (m_StartText && m_StartText->GetState() != CShowText::Hiding) m_StartText->Hide();
    }
    m_Clicked = true;
    if (m_Stage <= StageStopBalls && button == 0 && m_Board) m_Board->OnButtonDown(position);
}

void CLevel::OnMouseUp(const brio::misc::Vector<float>& position, int button) {
    if (button == 0 && m_Board) m_Board->OnButtonUp(position);
}

// ---- drawing ----

void CLevel::DrawBackground(brio::graphics::CRenderer& renderer) {
    // A frame's drawing, from here to the end of DoDraw, is work of the level's next update: the
    // last frame's, not every frame's since.
    m_DrawStart = WorkNow();
    m_DrawStarted = true;
    // Each drawn object is lit by as many lights as keep a frame within the loader's bound of light
    // passes.
    m_LightsPerObject =
        std::min(le::MaxLevelLights, le::MaxLightPasses / std::max<std::size_t>(1, m_RenderList.size()));
    renderer.PushState();
    renderer.ApplyMatrix(m_Transform);
    const int type = CGameOptions::Instance().GetBackType();
    if (type == BackTypeAnimated)
        m_Background.Draw(renderer);
    else if (type == BackTypeStill)
        m_Background.DrawSimple(renderer);
}

void CLevel::DoDraw(brio::graphics::CRenderer& renderer) {
    if (!std::exchange(m_DrawStarted, false)) m_DrawStart = WorkNow();  // drawn without its background
    DrawObjects(renderer);
    m_DrawWork = WorkNow() - m_DrawStart;
}

void CLevel::DrawObjects(brio::graphics::CRenderer& renderer) {
    if (CGameOptions::Instance().GetShowShadows()) {
        if (!m_OnlyBoardShadow) {
            for (CRenderable* entry : m_RenderList) entry->DrawShadow(renderer);
        } else if (m_Board) {
            m_Board->DrawShadow(renderer);
        }
    }
    for (CRenderable* entry : m_RenderList) entry->Draw(renderer);
    physics::CPhysicsManager::Instance().DebugRender(renderer);
    const brio::misc::Vector<float> corner = GetIconsPanelCorner();
    m_IconsPanel.Draw(renderer, corner.x, corner.y, CGameOptions::Instance().GetTransparencyHUD());
    renderer.PopState();  // the state of DrawBackground stays until the effect owner's Draw ends

    if (!(m_DebugFlags & 1)) return;
    const std::wstring fontName = Constants().GetChild(L"icons").GetChild(L"fonts").GetValue(L"icon_value_font");
    const brio::core::CResourceManager* resources = brio::core::CResourceManager::GetCurrent();
    const brio::graphics::CFont* font = resources && !fontName.empty() ? resources->GetFont(fontName) : nullptr;
    if (!font) {
        static bool logged = false;
        if (!logged)
            brio::core::GetLog().LogString(brio::core::Warning,
                                           L"Level: no debug font (Constants/icons/fonts/icon_value_font)");
        logged = true;
    }
    const brio::graphics::Color white(255, 255, 255, 255), none(0, 0, 0, 0);
    const std::wstring text = GetDebugText();
    float y = m_Balls.empty() ? 40.0f : 20.0f;
    for (std::size_t start = 0; start < text.size(); y += 20.0f) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        renderer.RenderString(font, text.substr(start, end - start), 40.0f, y, 2, 2, 1.0f, white, none);
        start = end + 1;
    }
}

std::wstring CLevel::GetDebugText() const {
    std::wstring text;
    if (!m_Balls.empty())
        text += L"ball speed = " +
                std::to_wstring(static_cast<int>(std::sqrt(m_Balls.front()->GetVelocity().ModSqr()))) + L"\n";
    text += L" LP = " + std::to_wstring(static_cast<int>(brio::graphics::GetEmittedParticles())) + L"\n";
    text += L" LP max = " + std::to_wstring(static_cast<int>(brio::graphics::GetMaxEmittedParticles())) + L"\n";
    text += L" ICP = " + std::to_wstring(static_cast<int>(brio::graphics::GetLiveParticles())) + L"\n";
    text += L" ICP max = " + std::to_wstring(static_cast<int>(brio::graphics::GetMaxLiveParticles()));
    return text;
}

}  // namespace tarn
