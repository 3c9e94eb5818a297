// A picture placed in the level (declared here with its type key; its drawing comes with the level's images).
#pragma once

#include "game/world/level_object.h"

namespace tarn {

class CLevelImage : public CLevelObject {
public:
    static const TypeId ClassTypeId;

    explicit CLevelImage(CLevel* level = nullptr) : CLevelObject(level) {}
    const TypeId& GetTypeId() const override { return ClassTypeId; }
};

}  // namespace tarn
