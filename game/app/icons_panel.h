// The column of bonus icons beside the playing field, in least form: the level updates it, draws it
// after its objects and empties it on clear. The icons themselves come with the bonus effects' work.
#pragma once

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
    void RemoveAllIcons() {}
};

}  // namespace tarn
