// The ground of the game GUI tests: the widget tests' content folder (solid 8 by 8 pictures, the
// three-glyph font "small", the OpenGL device, a hand-driven clock) and an application whose settings
// ("Effects", "Constants", the GUI descriptions) the game's GUI classes read.
#pragma once

#include <string>

#include "engine/core/application.h"
#include "engine/graphics/image.h"
#include "engine/gui/effect_factory.h"
#include "tests/engine/gui/widget_content.h"

namespace tarn::test {

class GameGuiFixture : public brio::gui::test_content::WidgetContent {
protected:
    /// Adds a document to the application's settings.
    void LoadAppSettings(const std::string& body) {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body;
        EXPECT_TRUE(app.GetSettings().ParseXml(xml.data(), xml.size()));
    }
    /// The clock moves by ms and every timer with it.
    void Advance(double ms) {
        now += ms;
        time.Update();
    }

    brio::core::CApplication app;
};

}  // namespace tarn::test
