// The order of the objects of one layer or group by their layer numbers: every record list walked at
// once, always taking the head with the smallest layer (compared unsigned); on equal layers the tie
// order decides (the game creates special objects before images, the level editor builds images
// first). Within a list the records keep their order.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace tarn {

namespace le {
struct ObjectGroup;
struct ObjectLists;
}  // namespace le

enum class LayerObjectKind { Group, Brick, Light, SpecialObject, Image };

struct LayerObjectRef {
    LayerObjectKind kind;
    /// Position in its own list.
    std::size_t index;

    bool operator==(const LayerObjectRef& other) const { return kind == other.kind && index == other.index; }
};

/// Every kind once, the one that wins a tie first.
using LayerTieOrder = std::array<LayerObjectKind, 5>;
constexpr LayerTieOrder GameTieOrder{LayerObjectKind::Group, LayerObjectKind::Brick, LayerObjectKind::Light,
                                     LayerObjectKind::SpecialObject, LayerObjectKind::Image};
constexpr LayerTieOrder EditorTieOrder{LayerObjectKind::Group, LayerObjectKind::Brick, LayerObjectKind::Light,
                                       LayerObjectKind::Image, LayerObjectKind::SpecialObject};

/// Every record once; an exhausted list is never taken, so records on the largest layer come last.
std::vector<LayerObjectRef> MergeByLayer(const le::ObjectLists& objects, const std::vector<le::ObjectGroup>& groups,
                                         const LayerTieOrder& ties);

}  // namespace tarn
