// tarn.be: the brick-template editor's window and image grid made from a script and used where the
// engine's window and widget classes are expected.
#include "binding/be/brick_editor_bindings.h"

#include <gtest/gtest.h>

#include "tests/binding/script_fixture.h"

namespace tarn::be {
namespace {

class BrickEditorBindingsTest : public brio::test::ScriptStateTest {
protected:
    BrickEditorBindingsTest() {
        brio::lua::RegisterEngineBindings(m_Lua);
        tarn::be::RegisterBindings(m_Lua);
    }
};

TEST_F(BrickEditorBindingsTest, BothClassesAreMadeWithoutArgumentsAndServeAsTheirBases) {
    EXPECT_EQ(Run("window = tarn.be.CMainWindow()\n"
                  "grid = tarn.be.CImageListWidget()\n"
                  "window.AddWidget(grid)\n"
                  "grid.SetSize(30, 20)\n"
                  "window.SetSize(200, 100)\n"
                  "top = brio.gui.CWindow()\n"
                  "top.AddChildWindow(window)"),
              "");
    const Case cases[] = {
        {"window.GetSize().X", "200"},
        {"grid.GetSize().Y", "20"},
        {"top.GetChildWindow().get().GetSize().Y", "100"},
    };
    ExpectAll(cases);
    EXPECT_TRUE(Fails("tarn.be.CMainWindow(1)"));
    EXPECT_TRUE(Fails("tarn.be.CImageListWidget('a')"));
}

}  // namespace
}  // namespace tarn::be
