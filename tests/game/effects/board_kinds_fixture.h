// A level in play for the board effect kinds: the game's timers on the test clock, a board at (512,
// 700) of 100 by 40 (sizes 60 to 140 wide), one needed brick so the level keeps playing, balls of diameter 20 that keep their
// speed, effects made from a few lines of Effects XML, and frames of the whole level.
#pragma once

#include <string>

#include "engine/core/settings_group.h"
#include "game/effects/effects_factory.h"
#include "game/physics/physics_manager.h"
#include "game/common/timer_names.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {

class BoardKindsFixture : public LevelFixture {
protected:
    BoardKindsFixture() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
        LoadSettings(R"(<?xml version="1.0"?><Constants><board><pos y="700"/><bounce min_angle="20"/></board>
            <ball><sizes tiny="10" small="15" medium="20" big="30" giant="40"/><mass medium="1"/><max_balls value="10"/></ball>
            <difficulty_levels><ball_start_speed normal="300"/><ball_acceleration normal="0"/>
            <ball_min_speed normal="5"/><ball_max_speed normal="1000"/><green_bonuses_koef normal="2"/>
            </difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates><board_template id="test_board"><states>
            <state id="tiny" image="no_picture" width="60"/><state id="small" image="no_picture" width="80"/>
            <state id="medium" image="no_picture" width="100"/><state id="big" image="no_picture" width="120"/>
            <state id="giant" image="no_picture" width="140"/></states></board_template></Templates>)");
        RegisterEffectTypes();
        MakeLevel().SetRect({0, 0, 1024, 768});
        m_Board = new CBoard();
        m_Level->SetBoard(m_Board);
        m_Board->Load(m_App.GetSettings().GetChild(L"Templates").GetChild(L"board_template"));
        m_Board->SetPos(512, 700);
        m_Brick = new FakeBrick();
        m_Brick->GetBody().SetPos(100, 100);
        m_Level->AddBrick(m_Brick);
    }
    ~BoardKindsFixture() override {
        if (m_Level) m_Level->Clear();
        m_Board.reset();
        m_Brick.reset();
    }

    /// Adds the effect elements (inside <Effects>) to the settings.
    void Effects(const std::string& elements) {
        LoadSettings(R"(<?xml version="1.0"?><Effects>)" + elements + "</Effects>");
    }
    /// The effect of that id through the factory, as a script makes it.
    template <class T>
    boost::intrusive_ptr<T> Make(const std::wstring& id) {
        EffectPtr made = CEffectsFactory::Instance().CreateAndLoadEffect(id);
        return boost::intrusive_ptr<T>(dynamic_cast<T*>(made.get()));
    }
    /// A ball of diameter 20 in play at (x, y) flying at (vx, vy).
    boost::intrusive_ptr<CBall> Ball(float x, float y, float vx, float vy) {
        boost::intrusive_ptr<CBall> ball(new CBall(m_Level.get()));
        ball->SetDiameter(20);
        ball->SetPos(x, y);
        const float speed = std::hypot(vx, vy);
        ball->SetSpeed(speed);
        if (speed > 0) ball->SetDirection(vx, vy);
        m_Level->AddBall(ball);
        return ball;
    }
    /// One game frame: the clock, the level with every object and effect, the physics step.
    void Frame(double ms = 20) {
        Advance(ms);
        m_Level->Update();
        physics::CPhysicsManager::Instance().Simulate(static_cast<float>(ms));
        physics::CPhysicsManager::Instance().FetchResults();
    }
    /// The signed angle from a to b, radians.
    static float Turn(const brio::misc::Vector<float>& a, const brio::misc::Vector<float>& b) {
        return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    }

    boost::intrusive_ptr<CBoard> m_Board;
    boost::intrusive_ptr<FakeBrick> m_Brick;
};

}  // namespace tarn::test
