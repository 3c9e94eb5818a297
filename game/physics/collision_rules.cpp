#include "game/physics/collision_rules.h"

namespace tarn::physics {

namespace {

constexpr CollisionRule I = CollisionRule::Ignore;
constexpr CollisionRule C = CollisionRule::Collide;
constexpr CollisionRule R = CollisionRule::Report;

// Rows and columns by group: none, walls, floor, bricks, balls, board, bonuses, bricks ignoring
// bricks, destroyed bricks, gems. Balls bounce off bricks and walls and fall through the floor;
// bricks stack on bricks (reported only on a brick's own request) and report walls and the floor;
// the board's trigger overlaps balls, bricks, bonuses and gems; bonuses, gems and destroyed bricks
// meet nothing else (bonuses and gems keep to the field in their own code); trigger objects see
// bricks, balls and the board.
constexpr CollisionRule Table[GroupCount][GroupCount] = {
    //       none walls floor bricks balls board bonus bricks7 dead gems
    /*none*/ {I, I, I, R, R, R, I, R, I, I},
    /*walls*/ {I, I, I, R, R, I, I, R, I, I},
    /*floor*/ {I, I, I, R, I, I, I, R, I, I},
    /*bricks*/ {R, R, R, C, R, R, I, I, I, I},
    /*balls*/ {R, R, I, R, I, R, I, R, I, I},
    /*board*/ {R, I, I, R, R, I, R, R, I, R},
    /*bonus*/ {I, I, I, I, I, R, I, I, I, I},
    /*bricks7*/ {R, R, R, I, R, R, I, I, I, I},
    /*dead*/ {I, I, I, I, I, I, I, I, I, I},
    /*gems*/ {I, I, I, I, I, R, I, I, I, I},
};

bool IsGroup(int group) { return group >= 0 && group < GroupCount; }

}  // namespace

CollisionRule GetTableRule(int groupA, int groupB) {
    if (!IsGroup(groupA) || !IsGroup(groupB)) return CollisionRule::Ignore;
    return Table[groupA][groupB];
}

CollisionRule ResolveRule(int groupA, int modeA, int groupB, int modeB) {
    if (modeA == GroupModeIgnore || modeB == GroupModeIgnore) return CollisionRule::Ignore;
    if (modeA == GroupModeReport || modeB == GroupModeReport) return CollisionRule::Report;
    return GetTableRule(groupA, groupB);
}

}  // namespace tarn::physics
