// game/world: the running level and its objects, backgrounds, balls, bricks, bonuses and gems.
// The running level: one list per kind of object, a render list ascending by layer, the stage
// machine from the start text through gameplay and the finishing effects to the end, the per-frame
// update of every list in a fixed order with dead objects taken out afterwards, the drawing of
// background, shadows, objects and bonus icons, and the level's lights. One level exists per game
// window and is reused for every level played. Main thread only.
//
//   CLevel level(&gameWindow, &player, false);
//   level.AddBrick(brick);                  // listed, in the render list, level set
//   ... each frame: level.Update(); level.DrawBackground(r); level.Draw(r);
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/matrix.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "game/effects/effect_owner.h"
#include "game/level_data/light.h"
#include "game/level_data/path.h"
#include "game/render/icons_panel.h"
#include "game/render/show_text.h"
#include "game/world/background.h"
#include "game/world/level_script_bounds.h"

namespace brio::core {
class CTimer;
}
namespace brio::gui {
class CLabelWidget;
}
namespace brio::lua {
class CLua;
}

namespace tarn {

class CBall;
class CBoard;
class CBonus;
class CBrick;
class CCompositeParticleSystem;
class ILevelWindowCalls;
class CGem;
class CLevelImage;
class CObjectGroup;
class CPointLight;
class CSpecialObject;
class CTriggerObject;
class CPlayer;
namespace le {
class Level;
struct ObjectGroup;
struct ObjectLists;
}

/// The start text's first line: the one integer placeholder of the translated format filled in
/// ("%%" then reads "%"); a text with another placeholder, or more or none, stays as it is.
std::wstring FormatLevelNumber(const std::wstring& format, int number);

class CLevel : public CEffectOwner {
public:
    using BrickPtr = boost::intrusive_ptr<CBrick>;
    using BallPtr = boost::intrusive_ptr<CBall>;
    using BonusPtr = boost::intrusive_ptr<CBonus>;
    using GemPtr = boost::intrusive_ptr<CGem>;
    using TriggerPtr = boost::intrusive_ptr<CTriggerObject>;
    using LightPtr = boost::intrusive_ptr<CPointLight>;
    using SpecialObjectPtr = boost::intrusive_ptr<CSpecialObject>;
    using ImagePtr = boost::intrusive_ptr<CLevelImage>;
    using GroupPtr = boost::intrusive_ptr<CObjectGroup>;
    using BoardPtr = boost::intrusive_ptr<CBoard>;
    using ParticlePtr = boost::intrusive_ptr<CCompositeParticleSystem>;

    using Bricks = std::list<BrickPtr>;
    using Balls = std::list<BallPtr>;
    using Bonuses = std::list<BonusPtr>;
    using Gems = std::list<GemPtr>;
    using Triggers = std::list<TriggerPtr>;
    using Lights = std::list<LightPtr>;
    using SpecialObjects = std::list<SpecialObjectPtr>;
    using Images = std::list<ImagePtr>;
    using Groups = std::list<GroupPtr>;
    using Paths = std::list<CPath>;
    using ParticleSystems = std::list<ParticlePtr>;
    using RenderList = std::list<CRenderable*>;

    /// Stages of the level; the first five are also script constants.
    enum Stage : std::int32_t {
        StageStartNewLevel = 0,
        StagePreCreation = 1,
        StageGameplay = 2,
        StageStopBalls = 3,
        StageLevelEffects = 4,
        StageCampaignEffects = 5,
        StageFadeOut = 6,
        StageLevelFinished = 7,
    };

    /// Names of the effects that build the level up at its start, and of the nuke effect.
    static const wchar_t* const BricksCreationEffect;
    static const wchar_t* const BoardCreationEffect;
    static const wchar_t* const NukeEffect;

    /// gameWindow and player are not owned and may be null (a level without a game window skips
    /// what it would ask of it).
    CLevel(ILevelWindowCalls* gameWindow, CPlayer* player, bool testPlay);
    ~CLevel() override;

    /// Builds the level from its record: script state and bindings, background, objects layer by
    /// layer, groups, board, level-start effects and the level script. Objects the record describes
    /// badly are left out with a log line; the rest of the level loads. False, the level left empty,
    /// when the record could not be read, makes more work than the bounds of level_bounds.h allow,
    /// or has no brick to break: none can be made, or every one needed to win is immortal or centred
    /// more than a field's width or height (at least 1024 by 768) outside the field (logged).
    bool Load(le::Level& record);

    /// Creates the objects of one layer (with its groups) or of one group (parent given, no groups),
    /// ascending by layer; on equal layers groups come first, then bricks, point lights, special
    /// objects and images. Every created object's animation is started.
    void CreateObjects(const le::ObjectLists& objects, const std::vector<le::ObjectGroup>& groups,
                       CObjectGroup* parent);

    /// Empties the level: every list, the board, the groups, the level's effects, its script state
    /// (the thread holder forgets it), the transform; the physics walls are made anew.
    void Clear();

    // ---- adding (each sets the object's level and puts it into the render list) ----
    /// A brick, bonus or ball is taken once in its life: a dead one, or one listed before (still or
    /// once), is refused with a log line the first time.
    void AddBrick(const BrickPtr& brick);
    /// Then the bonus's OnAddedToLevel.
    void AddBonus(const BonusPtr& bonus);
    void AddGem(const GemPtr& gem);
    /// Refused silently once the balls, hidden ones included, reach Constants/ball/max_balls.
    void AddBall(const BallPtr& ball);
    /// Bullets and the other shots and helpers of the board's weapons.
    void AddBullet(const TriggerPtr& bullet);
    void AddLight(const LightPtr& light);
    void AddSpecialObject(const SpecialObjectPtr& object);
    void AddImage(const ImagePtr& image);
    /// Groups draw through their members; they are updated, not drawn.
    void AddObjectGroup(const GroupPtr& group);
    void AddPath(const CPath& path) { m_Paths.push_back(path); }
    /// Clears the endless flag of every emitter; the level drops the system once it has finished. Left
    /// out (logged once) while the level shows MaxLevelParticleSystems.
    void AddParticleSystem(const ParticlePtr& system);
    /// Only while the level has no board.
    void SetBoard(const BoardPtr& board);
    void RemoveBoard();
    /// From the invisible balls back to the end of the balls and into the render list.
    void ShowBall(const BallPtr& ball);
    /// From the balls and the render list to the invisible balls.
    void HideBall(const BallPtr& ball);

    // ---- queries ----
    /// A list taken for change may lose elements: it counts as an edit (see GetListEdition).
    Bricks& GetBricks() {
        NoteListEdit();
        return m_Bricks;
    }
    const Bricks& GetBricks() const { return m_Bricks; }
    const Bricks& GetDyingBricks() const { return m_DyingBricks; }
    Balls& GetBalls() {
        NoteListEdit();
        return m_Balls;
    }
    const Balls& GetBalls() const { return m_Balls; }
    Balls& GetInvisibleBalls() {
        NoteListEdit();
        return m_InvisibleBalls;
    }
    const Balls& GetInvisibleBalls() const { return m_InvisibleBalls; }
    const Bonuses& GetBonuses() const { return m_Bonuses; }
    /// The level's updates ran far past their time (CLevelOverrun): it has been cleared and cannot be
    /// played here (logged); the next Load plays again.
    bool IsOverrun() const { return m_Overrun.IsOverrun(); }
    /// The clock an update's work is measured by (the main thread's processor time when empty).
    using WorkClock = std::function<std::chrono::nanoseconds()>;
    void SetWorkClock(WorkClock clock) { m_WorkClock = std::move(clock); }
    /// The work of the last update, as the backstop counted it.
    std::chrono::nanoseconds GetLastWorkTime() const { return m_LastWork; }
    /// What the level's scripts may still make and move (kept per script state).
    CLevelScriptBounds& GetScriptBounds() const { return m_ScriptBounds; }
    const Lights& GetLights() const { return m_Lights; }
    /// The most of the lights (the first ones) that light one drawn object in this frame.
    std::size_t GetLightsPerObject() const { return m_LightsPerObject; }
    const Triggers& GetBullets() const { return m_Bullets; }
    const SpecialObjects& GetSpecialObjects() const { return m_SpecialObjects; }
    const Gems& GetGems() const { return m_Gems; }
    const Images& GetImages() const { return m_Images; }
    const Groups& GetObjectGroups() const { return m_Groups; }
    const ParticleSystems& GetParticleSystems() const { return m_ParticleSystems; }
    int EnumBalls() const { return static_cast<int>(m_Balls.size()); }
    int EnumInvisibleBalls() const { return static_cast<int>(m_InvisibleBalls.size()); }
    int EnumBricks() const { return static_cast<int>(m_Bricks.size()); }
    int EnumBonuses() const { return static_cast<int>(m_Bonuses.size()); }
    CBoard* GetBoard() const { return m_Board.get(); }
    const BoardPtr& GetBoardPtr() const { return m_Board; }
    /// The first path of that name; null when none.
    CPath* FindPath(const std::wstring& name);
    /// The bricks of the group of that name; null when none.
    Bricks* FindBrickGroup(const std::wstring& name);
    /// The same for a name in the system code page (the script binding's form).
    Bricks* FindBrickUnion(const std::string& name);
    /// Appends the brick to the named group, made on first use.
    void AddToBrickGroup(const std::wstring& name, const BrickPtr& brick);
    /// The one-time rewards of a level: the first time the balls reach their limit, and the first
    /// time a ball reaches its maximum speed. Each shows its info-panel message and adds its score.
    void GrantMaxBallsReward();
    void GrantMaxSpeedReward();
    bool IsMaxBallsRewardGiven() const { return m_MaxBallsRewardGiven; }
    bool IsMaxSpeedRewardGiven() const { return m_MaxSpeedRewardGiven; }
    /// A board, no ball in play or hidden, and no start effect holding the next one.
    bool IsBallLost() const;
    /// Once per frame (the game window): a lost ball in gameplay costs a life (none when the
    /// "immortal" setting is on) and brings a new board, unless that was the last life.
    void CheckBallLost();
    /// A new board from the campaign's board template, with the start effect that brings its ball.
    void CreateBoard();
    /// The three timed texts on the game window's labels, timed by Constants/level.
    void CreateLevelTexts(brio::gui::CLabelWidget* start, brio::gui::CLabelWidget* levelEnd,
                          brio::gui::CLabelWidget* campaignEnd);
    /// The stand-by brick of the level's safe brick handles (fallback_brick.h), made at the load or on
    /// first use; the clear drops it.
    CBrick& GetFallbackBrick();
    /// The level is not yet destroyed: level objects check their level pointer, which holds no count.
    static bool IsLive(const CLevel* level) { return level && (level == s_LastLive || FindLive(level)); }
    /// Changes (to a value no level had before) whenever an element may have left one of the level's
    /// lists: positions in them kept from before are to be found again, never followed.
    std::uint64_t GetListEdition() const { return m_ListEdition; }
    void NoteListEdit() { m_ListEdition = ++s_ListEditions; }
    const brio::misc::Rect<float>& GetRect() const { return m_Rect; }
    /// Also hands the rectangle to the physics manager, which places its walls around it.
    void SetRect(const brio::misc::Rect<float>& rect);
    /// The matrix applied to the background and the level's drawing (level effects shake with it).
    void SetTransform(const brio::misc::Matrix<float>& matrix) { m_Transform = matrix; }
    const brio::misc::Matrix<float>& GetTransform() const { return m_Transform; }
    std::int32_t GetCurrentStage() const { return m_Stage; }
    int GetMinBricksForWarp() const { return m_MinBricksForWarp; }
    void SetMinBricksForWarp(int count) { m_MinBricksForWarp = count; }
    ILevelWindowCalls* GetGameWindow() const { return m_GameWindow; }
    /// The record's chances of the bonus-brick bonus and of the random bonus, by bonus id.
    const std::map<std::wstring, float>& GetBrickBonuses() const { return m_BrickBonuses; }
    const std::map<std::wstring, float>& GetRandomBonuses() const { return m_RandomBonuses; }
    CPlayer* GetPlayer() const { return m_Player; }
    bool IsTestPlay() const { return m_TestPlay; }
    /// The chances (bonus id -> percentage) a "random_bonus" is resolved by when it enters the level.
    std::map<std::wstring, float>& GetRandomBonuses() { return m_RandomBonuses; }
    const std::wstring& GetName() const { return m_Name; }
    void SetName(const std::wstring& name) { m_Name = name; }

    // ---- render list ----
    /// Before the first entry whose layer is at least the newcomer's, so equal layers put the newer
    /// object first; at the back when every layer is smaller. The layer is read once, here; an object
    /// already in the list moves. Neither this nor the removal walks the list, so that a chain of
    /// thousands of dying bricks costs its bricks only.
    void InsertIntoRenderList(CRenderable* object);
    void RemoveFromRenderList(const CRenderable* object);
    const RenderList& GetRenderList() const { return m_RenderList; }

    // ---- update and stages ----
    /// Stage 7 outside test play.
    bool IsComplete() const;
    /// The gameplay stage then ends the level, as a warp while needed bricks are left.
    void SetComplete() { m_Completed = true; }
    /// SetComplete was called (the F5 key or a script): the level ends as warped.
    bool IsWarped() const { return m_Completed; }
    /// A new level begins: stage 0 and the level timer at 0, the texts reset, the rewards and the
    /// ball-particle mark cleared.
    void Restart();
    void OnMouseMove(const brio::misc::Vector<float>& position);
    void OnMouseDown(const brio::misc::Vector<float>& position, int button);
    void OnMouseUp(const brio::misc::Vector<float>& position, int button);
    void OnDoubleClick() { m_Clicked = true; }
    /// The three timed texts (the game window makes them; null ones are skipped).
    void SetLevelTexts(const ShowTextPtr& start, const ShowTextPtr& levelEnd, const ShowTextPtr& campaignEnd);
    CShowText* GetStartText() const { return m_StartText.get(); }

    // ---- drawing ----
    /// Pushes a renderer state with the level transform and draws the background; the state stays
    /// pushed until the level's own drawing ends.
    void DrawBackground(brio::graphics::CRenderer& renderer);
    /// The shadows, the render list, the physics debug outlines, the bonus icons and the debug text;
    /// with the background, the work of the frame the next update's backstop notes.
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    /// Bit 0 shows the debug text.
    void SetDebugFlags(std::uint32_t flags) { m_DebugFlags = flags; }
    std::uint32_t GetDebugFlags() const { return m_DebugFlags; }
    void SetOnlyBoardShadow(bool only) { m_OnlyBoardShadow = only; }
    /// The debug text's lines, first line first.
    std::wstring GetDebugText() const;

    // ---- lights ----
    CDirectionalLight& GetDirectionalLight() { return m_DirectionalLight; }
    const CDirectionalLight& GetDirectionalLight() const { return m_DirectionalLight; }

    CBackground& GetBackground() { return m_Background; }
    CIconsPanel& GetIconsPanel() { return m_IconsPanel; }
    /// The bottom-left corner of the bonus icon column, in level coordinates.
    brio::misc::Vector<float> GetIconsPanelCorner() const {
        return {m_BonusListOffset.x, m_BonusListOffset.y + m_Rect.height};
    }
    brio::core::CTimer* GetLevelTimer() const { return m_LevelTimer; }
    float GetBallSpeedAtWin() const { return m_BallSpeedAtWin; }
    /// The level's own script state (owned); the thread holder is given it, not quiet in test play.
    void SetScript(std::unique_ptr<brio::lua::CLua> lua);

protected:
    void DoUpdate() override;
    /// The update's work, its effects' and the last physics step's, to the backstop.
    void DidUpdate() override;
    /// Notes an update's or the load's work with the backstop; past it the level is cleared (logged).
    void NoteWork(std::chrono::nanoseconds work);
    void DrawObjects(brio::graphics::CRenderer& renderer);

private:
    void RunStage();
    void StageStart();
    void RunGameplay();
    void RunStopBalls();
    void StageWait(float delay, bool withDifficultyMenu);
    void Win(bool warp);
    void RemoveDeadObjects();
    void ClearRenderList();
    /// Balls, and moving bricks needed to win, that physics carried past the field's walls come back in.
    void BringBackIntoField();
    template <class List, class Pick>
    void RemoveWhere(List& list, Pick pick);
    /// At the back of the list, into the render list, the level set.
    template <class List>
    void Append(List& list, const typename List::value_type& object);
    /// Appends an object the list takes once in its life (ClaimListing); false, reported once per
    /// object, for a dead one or one listed before.
    template <class List>
    bool AppendOnce(List& list, const typename List::value_type& object, const char* kind);
    void RemoveFromBrickGroups(const CBrick* brick);
    void SetElapsed(float ms);
    float GetElapsed() const;
    bool IsLastLevel() const;
    void CreateScriptState();
    /// Whether a needed brick of the loaded level can be broken by a ball (the load refuses one without).
    bool HasBrickToBreak() const;
    std::chrono::nanoseconds WorkNow() const;
    /// The error box when a brick uses the random or the bonus-brick bonus the level does not set up.
    void CheckBonuses() const;

    CPlayer* m_Player;
    std::unique_ptr<brio::lua::CLua> m_Lua;
    mutable CLevelScriptBounds m_ScriptBounds;
    CLevelOverrun m_Overrun;
    WorkClock m_WorkClock;
    std::chrono::nanoseconds m_UpdateStart{0};
    std::chrono::nanoseconds m_LastWork{0};
    std::chrono::nanoseconds m_DrawStart{0};
    bool m_DrawStarted = false;              ///< the frame's background is drawn, its objects not yet
    std::chrono::nanoseconds m_DrawWork{0};  ///< the last frame's drawing, noted with the next update
    std::size_t m_LightsPerObject = le::MaxLevelLights;
    BrickPtr m_FallbackBrick;
    CBackground m_Background;
    std::int32_t m_Stage = StageStartNewLevel;
    bool m_TestPlay;

    static inline std::uint64_t s_ListEditions = 0;
    /// The level last found live, cleared whenever a level is made or destroyed (main thread only).
    static inline const CLevel* s_LastLive = nullptr;
    static bool FindLive(const CLevel* level);
    std::uint64_t m_ListEdition = ++s_ListEditions;
    Bricks m_Bricks;
    Bricks m_DyingBricks;
    Balls m_Balls;
    Balls m_InvisibleBalls;
    Bonuses m_Bonuses;
    Lights m_Lights;
    Triggers m_Bullets;
    SpecialObjects m_SpecialObjects;
    Gems m_Gems;
    Images m_Images;
    Paths m_Paths;
    ParticleSystems m_ParticleSystems;
    BoardPtr m_Board;
    CDirectionalLight m_DirectionalLight;
    Groups m_Groups;
    std::unordered_map<std::wstring, Bricks> m_BrickGroups;  // 100 buckets from the start
    CIconsPanel m_IconsPanel;
    brio::misc::Rect<float> m_Rect;
    bool m_Completed = false;
    bool m_OnlyBoardShadow = false;
    brio::misc::Matrix<float> m_Transform = brio::misc::MatrixIdentity();
    RenderList m_RenderList;
    struct RenderEntry {
        RenderList::iterator At;
        std::int32_t Layer;
    };
    std::unordered_map<const CRenderable*, RenderEntry> m_RenderEntries;
    std::map<std::int32_t, RenderList::iterator> m_RenderLayerFronts;  // the first entry of each layer
    brio::misc::Vector<float> m_BonusListOffset;
    brio::core::CTimer* m_LevelTimer;  // owned
    float m_BallStopDelay = 1000.0f;
    float m_BallSpeedAtWin = 1.0f;
    bool m_Clicked = false;
    ShowTextPtr m_StartText;
    ShowTextPtr m_LevelEndText;
    ShowTextPtr m_CampaignEndText;
    bool m_FinishEffect = false;
    bool m_MaxBallsRewardGiven = false;
    bool m_MaxSpeedRewardGiven = false;
    int m_MinBricksForWarp = 3;
    std::uint32_t m_DebugFlags = 0;
    ILevelWindowCalls* m_GameWindow;
    bool m_BallParticlesStopped = false;
    float m_FinalEffectDelay = 20000.0f;
    float m_FinalCampaignEffectDelay = 20000.0f;
    std::wstring m_Name;
    std::map<std::wstring, float> m_BrickBonuses;
    std::map<std::wstring, float> m_RandomBonuses;
};

}  // namespace tarn
