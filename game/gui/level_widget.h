// game/gui: the game's GUI effects and widgets, the level widget among them.
// The widget the running level is seen and played through (widget type "tarn_level_widget"). It keeps
// the level's rectangle and the sound player's balance rectangle equal to its own, draws the level's
// background and the level, and hands the mouse to the level. With the gameplay setting
// "allow_element_grab" on, presses pick up point lights, bricks and balls for testing: a left press
// carries them, another button pulls a brick or aims a ball, and a right press removes a brick.
#pragma once

#include "engine/gui/widget.h"

namespace tarn {

class CLevel;

class CLevelWidget : public brio::gui::CWidget {
public:
    /// Id "tarn_level_widget", layer 0, broadcast of key down, mouse move, down and up; no level.
    CLevelWidget();
    ~CLevelWidget() override;

    /// Not owned; given the widget's rectangle at the next placement.
    void SetLevel(CLevel* level) { m_Level = level; }
    CLevel* GetLevel() const { return m_Level; }

    void SetOffset(float x, float y) override;
    void SetSize(float width, float height) override;
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnDoubleClick(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

    /// Drops whatever is grabbed (the grab is shared by every level widget).
    static void ReleaseGrab();

private:
    void PlaceLevel();
    /// True when a light, brick or ball took the press.
    bool Pick(const brio::misc::Vector<float>& mouse, MouseButtons button);
    void Drag(const brio::misc::Vector<float>& mouse);
    void Release();

    CLevel* m_Level = nullptr;
};

/// Registers "tarn_level_widget" with the widget factory when constructed.
struct RegisterLevelWidget {
    RegisterLevelWidget();
};

}  // namespace tarn
