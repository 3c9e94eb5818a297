// The order in which a level creates the objects of one layer or group: every record list walked at
// once, always taking the head with the smallest layer (compared unsigned); on equal layers groups
// come first, then bricks, point lights, special objects and images. Within a list the records keep
// their order.
#pragma once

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

/// Every record once; an exhausted list is never taken, so records on the largest layer come last.
std::vector<LayerObjectRef> MergeByLayer(const le::ObjectLists& objects, const std::vector<le::ObjectGroup>& groups);

}  // namespace tarn
