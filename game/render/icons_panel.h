// The column of bonus icons at the edge of the playing field. The level owns it, updates it once per
// frame, draws it after its objects and empties it when cleared; the effects that show an icon add it
// while they run and remove it when they end. An added icon slides in from the left of its cell, a
// removed one fades out and then its slot collapses while the newer icons slide down over it. Every
// time is the panel's own clock, a child of the timer `game`, so pausing the game freezes the column.
#pragma once

#include <vector>

#include "game/render/icon_object.h"

namespace brio::core {
class CTimer;
}
namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CIconsPanel {
public:
    /// Reads Constants/icons: delays `hide_delay`, `show_delay` and speeds `move_down_speed`.
    CIconsPanel();
    ~CIconsPanel();
    CIconsPanel(const CIconsPanel&) = delete;
    CIconsPanel& operator=(const CIconsPanel&) = delete;

    /// At the top of the column, stamped with the panel time; an icon already listed stays as it is.
    void AddIcon(const IconPtr& icon);
    /// For an effect whose change stays once made (a size or speed step): the icon shows for `ms`
    /// with the seconds left as its value, then leaves. A shown timed icon of the same bonus gets the
    /// time added instead.
    void AddTimedIcon(const IconPtr& icon, float ms);
    /// Starts the icon's fade-out; it stays listed until the panel drops it.
    void RemoveIcon(const IconPtr& icon);
    /// Drops faded icons at the top of the column and collapses the slot of the oldest faded one.
    void Update();
    /// The column upwards from its bottom-left corner (x, y), at the HUD transparency alpha (0-255).
    void Draw(brio::graphics::CRenderer& renderer, float x, float y, float alpha);
    /// A new level starts without icons.
    void RemoveAllIcons() { m_Icons.clear(); }

    /// Oldest first, leaving ones included.
    const std::vector<IconPtr>& GetIcons() const { return m_Icons; }
    /// The icons not leaving, oldest first.
    std::vector<IconPtr> GetShownIcons() const;
    brio::core::CTimer* GetTimer() const { return m_Timer; }
    float GetHideDelay() const { return m_HideDelay; }
    float GetShowDelay() const { return m_ShowDelay; }
    float GetMoveDownSpeed() const { return m_MoveDownSpeed; }

private:
    float Now() const;
    bool IsExpired(const CIconObject& icon, float now) const;

    std::vector<IconPtr> m_Icons;
    brio::core::CTimer* m_Timer;  // owned
    float m_HideDelay = 0;
    float m_ShowDelay = 0;
    float m_MoveDownSpeed = 0;
};

}  // namespace tarn
