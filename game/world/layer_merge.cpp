#include "game/world/layer_merge.h"

#include <cstdint>

#include "game/level_data/level_object.h"

namespace tarn {

namespace {

/// The layers of one list, unsigned, in list order.
template <class Record, class LayerOf>
std::vector<std::uint32_t> Layers(const std::vector<Record>& records, LayerOf layerOf) {
    std::vector<std::uint32_t> layers;
    layers.reserve(records.size());
    for (const Record& record : records) layers.push_back(static_cast<std::uint32_t>(layerOf(record)));
    return layers;
}

}  // namespace

std::vector<LayerObjectRef> MergeByLayer(const le::ObjectLists& objects, const std::vector<le::ObjectGroup>& groups,
                                         const LayerTieOrder& ties) {
    const auto own = [](const auto& record) { return record.Layer; };
    // Indexed by kind.
    const std::vector<std::uint32_t> lists[] = {
        Layers(groups, [](const le::ObjectGroup& group) { return group.Object.Layer; }),
        Layers(objects.Bricks, own), Layers(objects.Lights, own), Layers(objects.SpecialObjects, own),
        Layers(objects.Images, own)};
    std::size_t next[5] = {};
    std::vector<LayerObjectRef> order;
    for (;;) {
        int chosen = -1;
        for (const LayerObjectKind kind : ties) {
            const int k = static_cast<int>(kind);
            if (next[k] >= lists[k].size()) continue;
            if (chosen < 0 || lists[k][next[k]] < lists[chosen][next[chosen]]) chosen = k;
        }
        if (chosen < 0) return order;
        order.push_back({static_cast<LayerObjectKind>(chosen), next[chosen]++});
    }
}

}  // namespace tarn
