// Names shared by the content generators and the property files: the bonus kinds, the brick
// colours and shapes, and the size names of balls and boards.
#pragma once

#include <cstdint>

namespace tarn::content {

/// Whether a bonus helps the player, hurts, or neither; decides the colour of its capsule.
enum class BonusKind { Good, Bad, Neutral };

struct BonusName {
    const char* name;
    BonusKind kind;
};

/// Every bonus kind the game knows, in the order of its cheat keys.
inline constexpr BonusName kBonuses[] = {
    {"random_bonus", BonusKind::Neutral},
    {"fast_ball", BonusKind::Bad},
    {"slow_ball", BonusKind::Good},
    {"shrink_ball", BonusKind::Bad},
    {"grow_ball", BonusKind::Good},
    {"shrink_board", BonusKind::Bad},
    {"expand_board", BonusKind::Good},
    {"balloons", BonusKind::Neutral},
    {"three_ball_split", BonusKind::Good},
    {"eight_ball_split", BonusKind::Good},
    {"super_three_ball_split", BonusKind::Good},
    {"gravitation_ball", BonusKind::Neutral},
    {"anti_gravitation_ball", BonusKind::Neutral},
    {"barrier", BonusKind::Good},
    {"crazy_ball", BonusKind::Bad},
    {"rail_ball", BonusKind::Good},
    {"fire_ball", BonusKind::Good},
    {"vacuum_ball", BonusKind::Good},
    {"detonate_ball", BonusKind::Good},
    {"gold_ball", BonusKind::Good},
    {"bonus_brick_ball", BonusKind::Good},
    {"bonus_magnet", BonusKind::Good},
    {"indestructible_explosion", BonusKind::Good},
    {"air_ball", BonusKind::Neutral},
    {"aim_ball", BonusKind::Good},
    {"horizontal_lighting", BonusKind::Good},
    {"vertical_lighting", BonusKind::Good},
    {"balls_magnet", BonusKind::Good},
    {"ball_catcher", BonusKind::Good},
    {"chain_lighting_gun", BonusKind::Good},
    {"angry_ball", BonusKind::Bad},
    {"extra_points", BonusKind::Good},
    {"extra_life", BonusKind::Good},
    {"life_loss", BonusKind::Bad},
    {"rockets", BonusKind::Good},
    {"warp_level", BonusKind::Good},
    {"laser_gun", BonusKind::Good},
    {"mine", BonusKind::Bad},
    {"laser_shock", BonusKind::Good},
    {"cannon", BonusKind::Good},
    {"plasma_ball", BonusKind::Good},
    {"nuke", BonusKind::Good},
    {"flame_thrower", BonusKind::Good},
    {"droid", BonusKind::Good},
    {"force_field", BonusKind::Good},
};

struct BrickColour {
    const char* name;
    std::uint32_t rgb;
    /// The hit points of the templates of this colour: their picture at full strength has no cracks.
    int hitPoints = 1;
};

inline constexpr BrickColour kBrickColours[] = {
    {"red", 0xD8383A, 1},  {"orange", 0xE8862A, 1}, {"yellow", 0xE8D23A, 1}, {"green", 0x4CB848, 2},
    {"cyan", 0x3AC2D0, 2}, {"blue", 0x3A62D8, 2},   {"purple", 0x9A4AD0, 3}, {"grey", 0x8C8C94, 3},
};

/// Brick shapes in the order of the brick template's `shape` numbers, with the picture size.
struct BrickShape {
    const char* name;
    int width, height;
};

/// The game scales a brick's picture by its body's size over the base the pictures are drawn at: 50
/// wide, and a box 26 tall; a triangle and a circle keep the picture's aspect, so a triangle's picture
/// is as tall as an equilateral one 50 wide (43.3) and a circle's is 50 square.
inline constexpr BrickShape kBrickShapes[] = {{"rect", 50, 26}, {"triangle", 50, 43}, {"circle", 50, 50}};

inline constexpr int kBrickHitPoints = 3;

inline constexpr const char* kSizeNames[] = {"tiny", "small", "medium", "big", "giant"};
inline constexpr int kBallDiameters[] = {12, 16, 22, 30, 42};
inline constexpr int kBoardWidths[] = {40, 64, 96, 128, 168};  ///< middle part of the board, per size

}  // namespace tarn::content
