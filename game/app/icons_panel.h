// The column of bonus icons beside the playing field, in least form: the level updates it, draws it
// after its objects and empties it on clear; board effects add their icons while they are attached.
// The icons' fading and drawing come with the icons panel's work.
#pragma once

#include <algorithm>
#include <vector>

#include "game/app/icon_object.h"

namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CIconsPanel {
public:
    /// One frame of the icons' animation.
    void Update() {}
    /// The icons from (x, y) upwards.
    void Draw(brio::graphics::CRenderer& /*renderer*/, float /*x*/, float /*y*/) {}
    void RemoveAllIcons() { m_Icons.clear(); }
    /// The panel holds its own reference; an icon already shown is not added twice.
    void AddIcon(const IconPtr& icon) {
        if (icon && std::find(m_Icons.begin(), m_Icons.end(), icon) == m_Icons.end()) m_Icons.push_back(icon);
    }
    void RemoveIcon(const IconPtr& icon) { m_Icons.erase(std::remove(m_Icons.begin(), m_Icons.end(), icon), m_Icons.end()); }
    const std::vector<IconPtr>& GetIcons() const { return m_Icons; }

private:
    std::vector<IconPtr> m_Icons;
};

}  // namespace tarn
