// A group of level objects moved together (declared here with its type key; its behaviour comes later).
#pragma once

#include "game/world/level_object.h"

namespace tarn {

class CObjectGroup : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    explicit CObjectGroup(CLevel* level = nullptr) : CLevelObject(level) {}
    const TypeId& GetTypeId() const override { return ClassTypeId; }
    /// The level's per-frame step of the group.
    virtual void UpdateGroup() { Update(); }
};

}  // namespace tarn
