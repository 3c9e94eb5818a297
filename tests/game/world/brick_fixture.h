// Bricks under test: a level on the test clock with the bricks' named timers, templates with one
// image id per hit-point level ("hp0" .. "hp3") and records made from them.
#pragma once

#include <string>

#include "game/level_data/level_object.h"
#include "game/world/brick.h"
#include "tests/game/world/level_fixture.h"
#include "tests/game/world/xml_fixture.h"

namespace tarn::test {

class BrickFixture : public LevelFixture {
protected:
    explicit BrickFixture(bool feedbackTimer = true) {
        m_Time.AttachTimer(L"visual_effects_timer");
        if (feedbackTimer) m_Time.AttachTimer(L"brick_feedback_timer");
    }

    /// A rectangle template of 3 hit points with an image for each level; extra attributes go in
    /// as they stand (flag="2", feed_back="grow", sound="hit", ...).
    static BrickTemplatePtr Template(const std::string& attributes = "") {
        const std::string xml = "<brick_template id=\"t\" max_hp=\"3\" " + attributes +
                                "><image hp=\"0\" image_id=\"hp0\"/><image hp=\"1\" image_id=\"hp1\"/>"
                                "<image hp=\"2\" image_id=\"hp2\"/><image hp=\"3\" image_id=\"hp3\"/>"
                                "</brick_template>";
        return new CBrickTemplate(Parse(xml)->GetFirstChild());
    }
    static le::Brick Record(const BrickTemplatePtr& brickTemplate, int hp = 3) {
        le::Brick record;
        record.Template = brickTemplate;
        record.Pos = {100, 100};
        record.Size = {50, 26};
        record.Hp = hp;
        return record;
    }
    /// A brick of the level set up from the record.
    boost::intrusive_ptr<CBrick> Make(const le::Brick& record) {
        boost::intrusive_ptr<CBrick> brick(new CBrick(m_Level.get()));
        EXPECT_TRUE(brick->InitFromTemplate(record));
        return brick;
    }
    static std::wstring Shown(const CBrick& brick) { return brick.GetPicture().GetImageId(); }
};

}  // namespace tarn::test
