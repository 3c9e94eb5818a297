// Type keys of the game's classes: one static TypeId per class, compared by address. An object
// answers with the key of its most derived class that defines one; the key also tells the physics
// reports which of their rules apply to objects of that class.
#pragma once

namespace tarn {

/// The part an object plays in the physics reports (game/physics/physics_report.h).
enum class ReportRole { None, Ball, Board, Brick, Bonus, Trigger };

struct TypeId {
    const char* Name;
    ReportRole Role;
};

}  // namespace tarn
