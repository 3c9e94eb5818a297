// Draws every picture of the game's content into the content folder given as the argument:
// bricks, balls, the board and its weapons, bonuses and icons, gems, special objects,
// backgrounds, the GUI skin and the HUD. Usage: make_pictures <content folder>
#include "canvas.h"
#include "content_names.h"
#include "letters.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

using namespace tarn::content;

namespace {

std::string g_Root;
int g_Failures = 0;
int g_Written = 0;

void Save(const Canvas& canvas, const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(g_Root) / relative;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!canvas.SavePng(path.string())) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.string().c_str());
        ++g_Failures;
    }
    ++g_Written;
}

// ---- shading helpers ----

/// Bevelled surface: lighter towards the top left edge, darker at the rim.
Rgba Bevel(const Rgba& base, float x, float y, float d, float width, float height) {
    const float rim = std::clamp(-d / 4.0f, 0.0f, 1.0f);
    const float light = 1.25f - 0.5f * (y / height) - 0.1f * (x / width);
    Rgba c = Scale(base, light * (0.55f + 0.45f * rim));
    if (-d < 2.5f && y < std::max(4.0f, height * 0.2f)) c = Mix(c, Rgba{1, 1, 1, 1}, 0.35f);
    return c;
}

/// A rounded box (centre, half size, corner radius) bevelled in the colour, shaded over the whole canvas.
void BevelledBox(Canvas& c, float cx, float cy, float hw, float hh, float radius, const Rgba& colour) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.Fill([=](float x, float y) { return RoundBoxDistance(x, y, cx, cy, hw, hh, radius); },
           [&](float x, float y, float d) { return Bevel(colour, x, y, d, w, h); });
}

/// Shaded sphere of radius r centred in a canvas of size 2r.
void Sphere(Canvas& c, const Rgba& base, float specular = 0.8f) {
    const float r = c.Width() / 2.0f;
    c.Fill([r](float x, float y) { return CircleDistance(x, y, r, r, r - 0.5f); },
           [&](float x, float y, float) {
               const float nx = (x - r) / r, ny = (y - r) / r;
               const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
               const float diffuse = std::max(0.0f, -0.45f * nx - 0.55f * ny + 0.7f * nz);
               const float hx = -0.3f, hy = -0.4f, hz = 0.87f;
               const float shine = std::pow(std::max(0.0f, nx * hx + ny * hy + nz * hz), 24.0f) * specular;
               return Mix(Scale(base, 0.25f + 0.95f * diffuse), Rgba{1, 1, 1, 1}, std::min(shine, 1.0f));
           });
}

/// Soft round glow, bright in the middle: particles and lights.
Canvas Glow(int size, const Rgba& colour, float power) {
    Canvas c(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            const float a = std::pow(std::max(0.0f, 1 - d), power);
            c.Set(x, y, Rgba{colour.r, colour.g, colour.b, a * colour.a});
        }
    return c;
}

// ---- bricks ----

/// The distance to the brick's outline in its picture of width w and height h. A triangle is the
/// game's: equilateral with its apex up, its base on the picture's (rounded) bottom edge.
float BrickDistance(int shape, float x, float y, float w, float h) {
    switch (shape) {
        case 0: return RoundBoxDistance(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, 5);
        case 1: {
            const float base = w * std::sqrt(3.0f) / 2 - 0.5f;
            return PolygonDistance(x, y, {w / 2, 0.5f, w - 0.5f, base, 0.5f, base});
        }
        default: return CircleDistance(x, y, w / 2, h / 2, w / 2 - 0.5f);
    }
}

/// Cracks grow as hit points fall: none at full strength.
void Cracks(Canvas& c, int shape, int missing, std::uint32_t seed) {
    if (missing <= 0) return;
    Random random(seed);
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    for (int crack = 0; crack < missing * 2; ++crack) {
        float x = w * (0.3f + 0.4f * random.Next()), y = h * (0.35f + 0.3f * random.Next());
        for (int step = 0; step < 5; ++step) {
            const float nx = x + (random.Next() - 0.5f) * w * 0.35f, ny = y + (random.Next() - 0.5f) * h * 0.45f;
            const float ax = x, ay = y;
            Canvas line(c.Width(), c.Height());
            line.Fill([&](float px, float py) {
                return std::max(SegmentDistance(px, py, ax, ay, nx, ny) - 0.6f, BrickDistance(shape, px, py, w, h) + 2);
            }, Rgba{0.08f, 0.06f, 0.05f, 0.85f});
            c.Draw(line, 0, 0);
            x = nx;
            y = ny;
        }
    }
}

void Bricks() {
    for (int s = 0; s < 3; ++s) {
        const BrickShape& shape = kBrickShapes[s];
        const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        enum Mark { None, Star, Bomb };
        // A picture per hit point: cracks by the points a brick of full strength `full` has lost.
        auto draw = [&](const Rgba& base, const std::string& name, int hp, int full, Mark mark) {
            Canvas c(shape.width, shape.height);
            c.Fill([&](float x, float y) { return BrickDistance(s, x, y, w, h); },
                   [&](float x, float y, float d) { return Bevel(base, x, y, d, w, h); });
            if (mark == Bomb) {
                // A round bomb with a lit fuse: the brick explodes when destroyed.
                const float cx = w / 2, cy = h * (s == 1 ? 0.64f : 0.55f), r = h * 0.2f;
                c.Fill([&](float x, float y) { return CircleDistance(x, y, cx, cy, r); }, Rgba{0.1f, 0.08f, 0.08f, 0.95f});
                c.Fill([&](float x, float y) { return SegmentDistance(x, y, cx, cy - r, cx + r * 0.6f, cy - r * 1.5f) - 0.8f; },
                       Rgba{0.35f, 0.3f, 0.25f, 1});
                c.Fill([&](float x, float y) { return CircleDistance(x, y, cx + r * 0.6f, cy - r * 1.5f, 1.8f); },
                       Rgba{1, 0.9f, 0.4f, 1});
            }
            if (mark == Star) {
                const float cx = w / 2, cy = h * (s == 1 ? 0.62f : 0.5f), r = h * 0.22f;
                std::vector<float> points;
                for (int i = 0; i < 3; ++i) {
                    const float a = -1.5708f + i * 2.0944f;
                    points.push_back(cx + r * std::cos(a));
                    points.push_back(cy + r * std::sin(a));
                }
                c.Fill([&](float x, float y) { return PolygonDistance(x, y, points); }, Rgba{1, 1, 0.8f, 0.9f});
            }
            // One seed per brick kind: a lower hit point adds cracks to those already there.
            Cracks(c, s, full - hp, static_cast<std::uint32_t>(s * 131 + name.size() * 17));
            Save(c, "images/bricks/" + std::string(shape.name) + "_" + name + "_" + std::to_string(hp) + ".png");
        };
        for (const BrickColour& colour : kBrickColours)
            for (int hp = 1; hp <= kBrickHitPoints; ++hp) draw(Hex(colour.rgb), colour.name, hp, colour.hitPoints, None);
        draw(Hex(0xB0B4BC), "metal", kBrickHitPoints, kBrickHitPoints, None);
        draw(Hex(0xF0C030), "bonus", kBrickHitPoints, kBrickHitPoints, Star);
        draw(Hex(0xE05A20), "explosive", kBrickHitPoints, kBrickHitPoints, Bomb);
        // The plain picture the brick-template editor gives a new template.
        draw(Hex(0xC8C8C8), "blank", kBrickHitPoints, kBrickHitPoints, None);
    }
}

// ---- balls, board, weapons, bullets ----

struct BallKind {
    const char* name;
    std::uint32_t rgb;
};

constexpr BallKind kBallKinds[] = {{"normal", 0xD8DCE4}, {"fire", 0xF06A20}, {"plasma", 0x50C8FF},
                                   {"gold", 0xF0C030},   {"crazy", 0xE050C0}, {"air", 0xA8E8F0}};

void Balls() {
    for (const BallKind& kind : kBallKinds)
        for (int i = 0; i < 5; ++i) {
            Canvas c(kBallDiameters[i], kBallDiameters[i]);
            Sphere(c, Hex(kind.rgb));
            Save(c, std::string("images/balls/") + kind.name + "_" + kSizeNames[i] + ".png");
        }
    Save(Glow(32, Rgba{1, 0.9f, 0.6f, 1}, 2), "images/balls/spark.png");
    Save(Glow(24, Rgba{0.8f, 0.9f, 1, 0.8f}, 1.5f), "images/balls/trail.png");
}

// The board's pictures as its template composes them: a cap (the top pictures, TopHeight tall) sits
// on the body (BottomHeight tall) with no gap, and the side pictures close both at their outer ends,
// so the five pieces read as one rounded bar.
constexpr int kBoardCapHeight = 13, kBoardBodyHeight = 27;

/// The distance to the board's outline within a piece: the outer ends rounded, the joins straight.
float BoardOutline(float x, float y, float w, float h, bool side, bool left, bool cap) {
    const float radius = cap ? 9.0f : 11.0f;
    const float cx = !side ? w / 2 : left ? w : 0;  // a side's box runs on past its inner edge
    const float hw = !side ? w / 2 + radius : w - 0.5f;
    const float cy = cap ? h : 0;  // the cap runs down into the body, the body up into the cap
    return RoundBoxDistance(x, y, cx, cy, hw, h - 0.5f, radius);
}

Rgba BoardShade(bool cap, float x, float y, float d, float w, float h) {
    if (cap) {
        // Glass: bright along the top, a highlight streak, darker where it meets the body.
        Rgba c = Scale(Hex(0x70D0F8), 1.25f - 0.45f * (y / h));
        if (y > 2 && y < 5) c = Mix(c, Rgba{1, 1, 1, 1}, 0.45f);
        if (-d < 1.5f) c = Scale(c, 0.65f);
        return c;
    }
    Rgba c = Bevel(Hex(0x4868A8), x, y + kBoardCapHeight, d, w, h + kBoardCapHeight);
    if (y < 1.5f) c = Scale(c, 0.7f);  // the seam under the cap
    return c;
}

void BoardPart(int width, int height, bool left, bool cap, const std::string& file) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.Fill([&](float x, float y) { return BoardOutline(x, y, w, h, true, left, cap); },
           [&](float x, float y, float d) { return BoardShade(cap, x, y, d, w, h); });
    Save(c, file);
}

void BoardMiddle(int width, int height, bool cap, const std::string& file) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.Fill([&](float x, float y) { return BoardOutline(x, y, w, h, false, false, cap); },
           [&](float x, float y, float d) {
               Rgba p = BoardShade(cap, x, y, d, w, h);
               if (!cap && static_cast<int>(x) % 16 == 8 && y > 4 && y < h - 4) p = Scale(p, 0.88f);
               return p;
           });
    Save(c, file);
}

void Board() {
    BoardPart(14, kBoardBodyHeight, true, false, "images/board/left.png");
    BoardPart(14, kBoardBodyHeight, false, false, "images/board/right.png");
    BoardPart(14, kBoardCapHeight, true, true, "images/board/left_top.png");
    BoardPart(14, kBoardCapHeight, false, true, "images/board/right_top.png");
    for (int i = 0; i < 5; ++i) {
        BoardMiddle(kBoardWidths[i], kBoardBodyHeight, false, std::string("images/board/middle_") + kSizeNames[i] + ".png");
        BoardMiddle(kBoardWidths[i], kBoardCapHeight, true, std::string("images/board/middle_top_") + kSizeNames[i] + ".png");
    }
    Save(Glow(32, Rgba{1, 0.6f, 0.2f, 1}, 1.6f), "images/board/flame.png");

    struct Weapon {
        const char* name;
        std::uint32_t rgb;
    };
    const Weapon weapons[] = {{"cannon", 0x909098},    {"laser_gun", 0xE04040},     {"rockets", 0x70A040},
                              {"flame_thrower", 0xE08020}, {"chain_lighting_gun", 0x80A0FF},
                              {"balls_magnet", 0xC040C0},   {"ball_catcher", 0x40C0A0}};
    for (const Weapon& weapon : weapons) {
        Canvas c(16, 22);
        c.Fill([](float x, float y) { return RoundBoxDistance(x, y, 8, 13, 7, 8.5f, 3); },
               [&](float x, float y, float d) { return Bevel(Hex(weapon.rgb), x, y, d, 16, 22); });
        c.Fill([](float x, float y) { return RoundBoxDistance(x, y, 8, 4, 2.5f, 4, 1); }, Hex(0x303038));
        Save(c, std::string("images/weapons/") + weapon.name + ".png");
    }
    Canvas cannonBullet(10, 10);
    Sphere(cannonBullet, Hex(0x606068));
    Save(cannonBullet, "images/weapons/bullet_cannon.png");
    Canvas laser(4, 18);
    laser.Fill([](float x, float y) { return RoundBoxDistance(x, y, 2, 9, 1.6f, 8.6f, 1.5f); }, Hex(0xFF5050));
    Save(laser, "images/weapons/bullet_laser.png");
    Canvas rocket(8, 20);
    rocket.Fill([](float x, float y) { return PolygonDistance(x, y, {4, 0.5f, 7.5f, 6, 7.5f, 19.5f, 0.5f, 19.5f, 0.5f, 6}); },
                [](float x, float y, float d) { return Bevel(Hex(0xC8C8D0), x, y, d, 8, 20); });
    Save(rocket, "images/weapons/bullet_rocket.png");
    Canvas mine(18, 18);
    Sphere(mine, Hex(0xC03030));
    Save(mine, "images/weapons/mine.png");
    Canvas droid(26, 26);
    Sphere(droid, Hex(0x60A0E0));
    droid.Fill([](float x, float y) { return CircleDistance(x, y, 13, 13, 4); }, Hex(0xFFFFFF));
    Save(droid, "images/weapons/droid.png");
    // A force field wall, stretched up from the board's end: the image's right edge stands on the end
    // (the left wall is drawn mirrored), and the beam shines where balls are turned, close to it.
    Canvas field(32, 64);
    for (int y = 0; y < field.Height(); ++y)
        for (int x = 0; x < field.Width(); ++x) {
            const float d = std::fabs(x + 0.5f - 25) / 8;
            field.Set(x, y, Rgba{0.6f, 0.8f, 1, 0.8f * std::pow(std::max(0.0f, 1 - d), 1.2f)});
        }
    Save(field, "images/weapons/force_field.png");
}

// ---- bonuses, icons, gems ----

Rgba KindColour(BonusKind kind) {
    switch (kind) {
        case BonusKind::Good: return Hex(0x40B848);
        case BonusKind::Bad: return Hex(0xD04040);
        default: return Hex(0x4070D0);
    }
}


/// The symbol of each bonus kind, in the order of kBonuses: a picture of what it does, 11 x 7 cells
/// ('#' lit), that a player tells apart from the others on a falling capsule.
using Symbol = const char* [7];
constexpr Symbol kBonusSymbols[] = {
    // random_bonus
    {"   #####   ", "  ##   ##  ", "       ##  ", "     ###   ", "    ##     ", "           ", "    ##     "},
    // fast_ball
    {"      #### ", "#### ######", "     ######", "#### ######", "     ######", "#### ######", "      #### "},
    // slow_ball
    {" ######### ", "  #######  ", "   #####   ", "    ###    ", "   # # #   ", "  #  #  #  ", " ######### "},
    // shrink_ball
    {"#         #", " ##     ## ", "    ###    ", "    ###    ", "    ###    ", " ##     ## ", "#         #"},
    // grow_ball
    {"##  ###  ##", "#  #####  #", "  #######  ", "  #######  ", "  #######  ", "#  #####  #", "##  ###  ##"},
    // shrink_board
    {"           ", "#         #", "##  ###  ##", "### ### ###", "##  ###  ##", "#         #", "           "},
    // expand_board
    {"           ", " #       # ", "##       ##", "###########", "##       ##", " #       # ", "           "},
    // balloons
    {" ###   ### ", "##### #####", "##### #####", " ###   ### ", "  #     #  ", "   #   #   ", "    # #    "},
    // three_ball_split
    {"##  ##  ## ", "##  ##  ## ", " #   #   # ", "  #  #  #  ", "   # # #   ", "    ###    ", "    ###    "},
    // eight_ball_split
    {"## ## ## ##", "## ## ## ##", "           ", "## ## ## ##", "## ## ## ##", "           ", "###########"},
    // super_three_ball_split
    {"    ###    ", "    ###    ", "    ###    ", "           ", " ###   ### ", " ###   ### ", " ###   ### "},
    // gravitation_ball
    {"    ###    ", "    ###    ", "           ", "  #######  ", "   #####   ", "    ###    ", "###########"},
    // anti_gravitation_ball
    {"###########", "    ###    ", "   #####   ", "  #######  ", "           ", "    ###    ", "    ###    "},
    // barrier
    {"           ", "    ###    ", "    ###    ", "           ", "           ", "###########", "###########"},
    // crazy_ball
    {"           ", "#     #    ", " #   # #   ", "  # #   # #", "   #     # ", "           ", "           "},
    // rail_ball
    {"###########", "# # # # # #", "###########", "           ", "    ###    ", "    ###    ", "    ###    "},
    // fire_ball
    {"     #     ", "    ##     ", "   ###  #  ", "  #### ##  ", " ######### ", " ######### ", "  #######  "},
    // vacuum_ball
    {" ######### ", " #         ", " # ####### ", " # #     # ", " # # ### # ", " # #   # # ", " # ##### # "},
    // detonate_ball
    {"#    #    #", " #   #   # ", "   #####   ", "## ##### ##", "   #####   ", " #   #   # ", "#    #    #"},
    // gold_ball
    {"     #     ", "    ###    ", "###########", "  #######  ", "   #####   ", "  ### ###  ", " ##     ## "},
    // bonus_brick_ball
    {"###########", "#    #    #", "#  #####  #", "#    #    #", "###########", "           ", "    ###    "},
    // bonus_magnet
    {"#######    ", "##         ", "##    #####", "##    #####", "##         ", "#######    ", "           "},
    // indestructible_explosion
    {"###########", "## #   # ##", "#   # #   #", "#    #    #", "#   # #   #", "## #   # ##", "###########"},
    // air_ball
    {" ######    ", "       #   ", "#######    ", "           ", "   ########", "           ", " #####     "},
    // aim_ball
    {"  #######  ", " #   #   # ", "#    #    #", "#### # ####", "#    #    #", " #   #   # ", "  #######  "},
    // horizontal_lighting
    {"           ", "         # ", "####   ### ", "  #######  ", " ###   ####", " #         ", "           "},
    // vertical_lighting
    {"     ###   ", "    ###    ", "   ###     ", "  ######## ", "      ###  ", "     ###   ", "    ##     "},
    // balls_magnet
    {"    ###    ", "    ###    ", " ##     ## ", " ##     ## ", " ###   ### ", "  #######  ", "   #####   "},
    // ball_catcher
    {"    ###    ", "    ###    ", "#         #", "#         #", "##       ##", " ######### ", "           "},
    // chain_lighting_gun
    {"   #   #   ", "  # # # #  ", " #   #   # ", "           ", "   #####   ", "  #######  ", "  ### ###  "},
    // angry_ball
    {" ###   ### ", "  ##   ##  ", "  #######  ", " ## ### ## ", " ######### ", " ###   ### ", "  #######  "},
    // extra_points
    {"     #     ", "   #####   ", "  #  #     ", "   ####    ", "     #  #  ", "   #####   ", "     #     "},
    // extra_life
    {" ###   ### ", "##### #####", "###########", " ######### ", "  #######  ", "   #####   ", "    ###    "},
    // life_loss
    {" ###   ### ", "#   # #   #", "#    #    #", " #   #   # ", "  #  #  #  ", "   # # #   ", "    ###    "},
    // rockets
    {"     #     ", "    ###    ", "    ###    ", "    ###    ", "   #####   ", "  ## # ##  ", "  #  #  #  "},
    // warp_level
    {"#   #    # ", "##  ##   # ", "### ###  # ", "#### #### #", "### ###  # ", "##  ##   # ", "#   #    # "},
    // laser_gun
    {"  #     #  ", "  #     #  ", "  #     #  ", "  #     #  ", " ###   ### ", "###########", "###########"},
    // mine
    {"     #     ", "   #####   ", "  #######  ", "###########", "  #######  ", "   #####   ", "     #     "},
    // laser_shock
    {"           ", "# # # # # #", "###########", "# # # # # #", "           ", "    ###    ", "    ###    "},
    // cannon
    {"        ## ", "      #### ", "    ####   ", "  ####     ", " ######    ", "########   ", " ##  ##    "},
    // plasma_ball
    {"  #######  ", " #       # ", "#   ###   #", "#  #####  #", "#   ###   #", " #       # ", "  #######  "},
    // nuke
    {"  ##   ##  ", " ###   ### ", "####   ####", "     #     ", "    ###    ", "   #####   ", "   #####   "},
    // flame_thrower
    {"   # # #   ", "  # ### #  ", "  #######  ", "   #####   ", "    ###    ", "  #######  ", "###########"},
    // droid
    {"    ###    ", "     #     ", " ######### ", " # ## ## # ", " ######### ", " #  ###  # ", " ######### "},
    // force_field
    {"###########", "#         #", "#  #####  #", "#  #####  #", " #       # ", "  #     #  ", "    ###    "},
};
static_assert(std::size(kBonusSymbols) == std::size(kBonuses), "a symbol per bonus kind");

/// Rows of cells with their top left corner at (left, top), each lit cell ('#') a rounded square of
/// `cell` pixels grown by `grow`, in ink.
void Cells(Canvas& c, const char* const* rows, int count, float left, float top, float cell, float grow,
           const Rgba& ink) {
    for (int row = 0; row < count; ++row)
        for (int col = 0; rows[row][col]; ++col) {
            if (rows[row][col] != '#') continue;
            const float x = left + (col + 0.5f) * cell, y = top + (row + 0.5f) * cell,
                        half = cell * 0.5f + grow;
            c.Fill(
                [&](float px, float py) { return RoundBoxDistance(px, py, x, y, half, half, cell * 0.2f); },
                ink);
        }
}

/// White ink ringed in dark, so that it reads on any capsule colour: the ring pass, then the ink.
constexpr float kRingShare = 0.55f;
const Rgba kRing{0.05f, 0.05f, 0.1f, 0.75f};

/// The glyph centred on (cx, cy) in cells of `cell` pixels, white ringed in dark.
void Glyph(Canvas& c, const char* text, float cx, float cy, float cell) {
    const int count = static_cast<int>(std::strlen(text));
    const float width = count * 5 * cell + (count - 1) * cell, left = cx - width / 2, top = cy - 3.5f * cell;
    for (float grow : {cell * kRingShare, 0.0f})
        for (int i = 0; i < count; ++i)
            if (const Letter* letter = FindLetter(text[i]))
                Cells(c, letter->rows, 7, left + i * 6 * cell, top, cell, grow,
                      grow > 0 ? kRing : Rgba{1, 1, 1, 1});
}

/// The symbol centred on (cx, cy) in cells of `cell` pixels, white ringed in dark.
void DrawSymbol(Canvas& c, const Symbol& symbol, float cx, float cy, float cell) {
    const float left = cx - 5.5f * cell, top = cy - 3.5f * cell;
    for (float grow : {cell * kRingShare, 0.0f})
        Cells(c, symbol, 7, left, top, cell, grow, grow > 0 ? kRing : Rgba{1, 1, 1, 1});
}

void Bonuses() {
    int index = 0;
    for (const BonusName& bonus : kBonuses) {
        const Rgba base = KindColour(bonus.kind);
        Canvas capsule(kCapsuleWidth, kCapsuleHeight);
        capsule.Fill([](float x, float y) { return RoundBoxDistance(x, y, 22, 11, 21.5f, 10.5f, 10.5f); },
                     [&](float x, float y, float d) { return Bevel(base, x, y, d, 44, 22); });
        DrawSymbol(capsule, kBonusSymbols[index], kCapsuleWidth / 2.0f, kCapsuleHeight / 2.0f, kCapsuleCell);
        Save(capsule, std::string("images/bonuses/") + bonus.name + ".png");

        Canvas icon(32, 32);
        icon.Fill([](float x, float y) { return RoundBoxDistance(x, y, 16, 16, 15.5f, 15.5f, 6); },
                  [&](float x, float y, float d) { return Bevel(Scale(base, 0.8f), x, y, d, 32, 32); });
        DrawSymbol(icon, kBonusSymbols[index], 16, 16, 2.6f);
        Save(icon, std::string("images/icons/") + bonus.name + ".png");
        ++index;
    }
    Canvas glare(44, 22);
    glare.Fill([](float x, float y) { return RoundBoxDistance(x, y, 22, 6, 17, 3, 3); }, Rgba{1, 1, 1, 0.45f});
    Save(glare, "images/bonuses/glare.png");
    const char* backs[] = {"good", "bad", "neutral"};
    for (int i = 0; i < 3; ++i)
        Save(Glow(64, Scale(KindColour(static_cast<BonusKind>(i)), 1.3f), 1.5f),
             std::string("images/bonuses/back_") + backs[i] + ".png");
    // Lightning: four frames of a jagged bolt across a 64 x 16 cell.
    Canvas lighting(256, 16);
    Random random(7);
    for (int frame = 0; frame < 4; ++frame) {
        float x = frame * 64.0f, y = 8;
        while (x < frame * 64.0f + 63) {
            const float nx = std::min(x + 6, frame * 64.0f + 63.5f), ny = 3 + random.Next() * 10;
            const float ax = x, ay = y;
            lighting.Fill([&](float px, float py) { return SegmentDistance(px, py, ax, ay, nx, ny) - 1.2f; },
                          Rgba{0.8f, 0.9f, 1, 1});
            x = nx;
            y = ny;
        }
    }
    Save(lighting, "images/bonuses/lighting.png");
    Save(Glow(48, Rgba{0.7f, 0.85f, 1, 1}, 2), "images/bonuses/lighting_spot.png");

    const BrickColour gems[] = {{"red", 0xFF4050}, {"green", 0x40E060}, {"blue", 0x4080FF}, {"violet", 0xC060FF},
                                {"white", 0xF0F0FF}};
    for (const BrickColour& gem : gems) {
        Canvas c(18, 18);
        const Rgba base = Hex(gem.rgb);
        c.Fill([](float x, float y) { return PolygonDistance(x, y, {9, 0.5f, 17.5f, 7, 9, 17.5f, 0.5f, 7}); },
               [&](float x, float y, float d) { return Bevel(base, x + (x > 9 ? 4 : 0), y, d, 18, 18); });
        Save(c, std::string("images/gems/") + gem.name + ".png");
    }
    Save(Glow(24, Rgba{1, 1, 1, 0.8f}, 2), "images/gems/trail.png");
}

// ---- special objects ----

void SpecialObjects() {
    auto ring = [](const Rgba& colour, const std::string& file) {
        Canvas c(48, 48);
        for (int i = 0; i < 4; ++i) {
            const float r = 22.0f - i * 5;
            c.Fill([r](float x, float y) { return std::fabs(CircleDistance(x, y, 24, 24, r)) - 1.5f; },
                   Rgba{colour.r, colour.g, colour.b, 1 - i * 0.2f});
        }
        Save(c, file);
    };
    ring(Hex(0x40A0FF), "images/special/entrance_portal.png");
    ring(Hex(0xFFA040), "images/special/exit_portal.png");
    Canvas hole(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float dx = x + 0.5f - 32, dy = y + 0.5f - 32, d = std::hypot(dx, dy) / 32;
            if (d >= 1) continue;
            const float swirl = 0.5f + 0.5f * std::sin(std::atan2(dy, dx) * 3 + d * 12);
            hole.Set(x, y, Mix(Rgba{0.0f, 0.0f, 0.0f, 1}, Rgba{0.5f, 0.2f, 0.8f, 1 - d}, d * swirl));
        }
    Save(hole, "images/special/black_hole.png");
    Canvas generator(40, 40);
    BevelledBox(generator, 20, 20, 19.5f, 19.5f, 8, Hex(0x40C080, 0.8f));
    generator.Fill([](float x, float y) { return std::min(CircleDistance(x, y, 13, 20, 5), CircleDistance(x, y, 27, 20, 5)); },
                   Hex(0xFFFFFF));
    Save(generator, "images/special/ball_generator.png");
    Canvas transformer(40, 40);
    BevelledBox(transformer, 20, 20, 19.5f, 19.5f, 8, Hex(0xC08040, 0.8f));
    transformer.Fill([](float x, float y) { return std::fabs(CircleDistance(x, y, 20, 20, 9)) - 2; }, Hex(0xFFFFFF));
    Save(transformer, "images/special/ball_transformer.png");
    Canvas changer(40, 40);
    changer.Fill([](float x, float y) { return CircleDistance(x, y, 20, 20, 19.5f); },
                 [](float x, float y, float d) { return Bevel(Hex(0x4060C0, 0.8f), x, y, d, 40, 40); });
    changer.Fill([](float x, float y) { return PolygonDistance(x, y, {20, 5, 31, 19, 24, 19, 24, 34, 16, 34, 16, 19, 9, 19}); },
                 Hex(0xFFFFFF));
    Save(changer, "images/special/direction_changer.png");
}

// ---- backgrounds ----

void Background(const std::string& file, const Rgba& top, const Rgba& bottom, int pattern) {
    Canvas c(1024, 768);
    c.VerticalGradient(top, bottom);
    Random random(static_cast<std::uint32_t>(pattern + 11));
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            float k = 1;
            switch (pattern) {
                case 0: k = 0.92f + 0.08f * std::sin(x * 0.02f) * std::sin(y * 0.025f); break;
                case 1: k = ((x / 64 + y / 64) % 2) ? 0.94f : 1.0f; break;
                case 2: k = 0.9f + 0.1f * std::sin(std::hypot(x - 512.0f, y - 384.0f) * 0.04f); break;
                case 4: k = 0.9f + 0.1f * std::sin(y * 0.05f + 2 * std::sin(x * 0.01f)); break;
                default: k = 0.9f + 0.1f * std::sin((x + y) * 0.015f); break;
            }
            c.Set(x, y, Scale(c.Get(x, y), k));
        }
    for (int star = 0; star < 120; ++star) {
        const int x = static_cast<int>(random.Next() * 1023), y = static_cast<int>(random.Next() * 767);
        c.Blend(x, y, Rgba{1, 1, 1, 0.5f + 0.5f * random.Next()});
    }
    Save(c, file);
}

void Backgrounds() {
    Background("images/backgrounds/level_1.png", Hex(0x18284C), Hex(0x081020), 0);
    Background("images/backgrounds/level_2.png", Hex(0x2C1838), Hex(0x100818), 1);
    Background("images/backgrounds/level_3.png", Hex(0x103028), Hex(0x041410), 2);
    Background("images/backgrounds/level_10.png", Hex(0x401C14), Hex(0x140604), 4);
    Background("images/backgrounds/menu.png", Hex(0x202C48), Hex(0x0C1020), 3);
    Background("images/backgrounds/loading.png", Hex(0x101420), Hex(0x000000), 3);
}

// ---- GUI skin and HUD ----

Canvas Panel(int width, int height, const Rgba& fill, float radius, float alpha = 0.92f) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    c.Fill([&](float x, float y) { return RoundBoxDistance(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, radius); },
           [&](float, float y, float d) {
               Rgba p = Scale(fill, 1.15f - 0.35f * (y / h));
               if (d > -2.5f) p = Hex(0xA8C0F0);
               p.a = alpha;
               return p;
           });
    return c;
}

/// Four state pictures side by side (normal, over, pressed, disabled), as buttons read them.
Canvas StateStrip(int width, int height, const Rgba& base, float radius) {
    const Rgba states[] = {base, Scale(base, 1.3f), Scale(base, 0.75f), Rgba{0.4f, 0.4f, 0.45f, 1}};
    Canvas strip(width * 4, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int i = 0; i < 4; ++i) {
        Canvas cell(width, height);
        cell.Fill([&](float x, float y) { return RoundBoxDistance(x, y, w / 2, h / 2, w / 2 - 0.5f, h / 2 - 0.5f, radius); },
                  [&](float x, float y, float d) { return Bevel(states[i], x, y, d, w, h); });
        strip.Draw(cell, i * width, 0);
    }
    return strip;
}

void Gui() {
    const Rgba panel = Hex(0x1C2848);
    Save(Panel(560, 460, panel, 14), "images/gui/window.png");
    Save(Panel(420, 240, panel, 12), "images/gui/dialog.png");
    Save(Panel(320, 120, panel, 10), "images/gui/small_panel.png");
    Save(Panel(64, 32, Hex(0x283450), 6, 0.95f), "images/gui/tool_tip.png");
    Save(Panel(300, 110, Hex(0xF0E8C0), 10, 0.95f), "images/gui/bubble.png");
    // The bonus hint: the kind's name and what it does.
    Save(Panel(300, 140, Hex(0xF0E8C0), 10, 0.95f), "images/gui/bubble_tall.png");
    Save(Panel(64, 32, Hex(0x202A40), 6, 0.9f), "images/gui/hint_block.png");
    Save(StateStrip(220, 40, Hex(0x3A5CA8), 10), "images/gui/button.png");
    Save(StateStrip(120, 32, Hex(0x3A5CA8), 8), "images/gui/small_button.png");
    Save(StateStrip(24, 24, Hex(0x3A5CA8), 4), "images/gui/square_button.png");
    Save(StateStrip(140, 30, Hex(0x2C4478), 6), "images/gui/tab.png");
    // The background editor's denser panel.
    Save(StateStrip(100, 26, Hex(0x3A5CA8), 6), "images/gui/editor_button.png");
    Save(StateStrip(80, 26, Hex(0x2C4478), 5), "images/gui/editor_tab.png");

    Canvas box(24, 24);
    BevelledBox(box, 12, 12, 11.5f, 11.5f, 4, Hex(0x283C68));
    Save(box, "images/gui/check_box.png");
    Canvas check(24, 24);
    check.Fill([](float x, float y) {
        return std::min(SegmentDistance(x, y, 6, 12, 10, 17), SegmentDistance(x, y, 10, 17, 18, 6)) - 1.8f;
    }, Hex(0xF0F0A0));
    Save(check, "images/gui/check_mark.png");
    Canvas greyBox = box, greyCheck(24, 24);
    greyCheck.Fill([](float x, float y) { return RoundBoxDistance(x, y, 12, 12, 5, 5, 1); }, Hex(0xA0A0A0));
    Save(greyBox, "images/gui/check_box_grey.png");
    Save(greyCheck, "images/gui/check_mark_grey.png");

    Canvas track(240, 16);
    track.Fill([](float x, float y) { return RoundBoxDistance(x, y, 120, 8, 119.5f, 4, 4); }, Hex(0x101828));
    Save(track, "images/gui/slider_track.png");
    Canvas thumb(16, 24);
    BevelledBox(thumb, 8, 12, 7.5f, 11.5f, 4, Hex(0x6A8CD8));
    Save(thumb, "images/gui/slider_thumb.png");

    Canvas scrollBack(16, 200);
    scrollBack.Fill([](float x, float y) { return RoundBoxDistance(x, y, 8, 100, 7.5f, 99.5f, 6); }, Hex(0x101828, 0.9f));
    Save(scrollBack, "images/gui/scroll_back.png");
    Canvas scrollThumb(16, 24);
    BevelledBox(scrollThumb, 8, 12, 6.5f, 11.5f, 5, Hex(0x4A6CB8));
    Save(scrollThumb, "images/gui/scroll_thumb.png");
    Canvas up = StateStrip(16, 16, Hex(0x3A5CA8), 4), down = StateStrip(16, 16, Hex(0x3A5CA8), 4);
    for (int i = 0; i < 4; ++i) {
        const float o = i * 16.0f;
        up.Fill([o](float x, float y) { return PolygonDistance(x, y, {o + 8, 4, o + 12, 11, o + 4, 11}); }, Hex(0xFFFFFF));
        down.Fill([o](float x, float y) { return PolygonDistance(x, y, {o + 4, 5, o + 12, 5, o + 8, 12}); }, Hex(0xFFFFFF));
    }
    Save(up, "images/gui/scroll_up.png");
    Save(down, "images/gui/scroll_down.png");

    Save(Panel(260, 32, Hex(0x0C1424), 6, 0.95f), "images/gui/edit.png");
    Canvas cursor(2, 20);
    cursor.Clear(Hex(0xF0F0F0));
    Save(cursor, "images/gui/cursor.png");
    // The brick-template editor's marker of its preview light: a bulb on a socket.
    Canvas bulb(16, 20);
    bulb.Fill([](float x, float y) { return CircleDistance(x, y, 8, 8, 6.5f); }, Hex(0xFFE070));
    bulb.Fill([](float x, float y) { return RoundBoxDistance(x, y, 8, 16.5f, 3.5f, 2.5f, 1); }, Hex(0x909098));
    Save(bulb, "images/gui/controls_bulb01.png");
    Save(Panel(300, 200, Hex(0x0C1424), 6, 0.9f), "images/gui/list.png");
    Canvas selection(32, 24);
    selection.Clear(Hex(0x3A5CA8, 0.7f));
    Save(selection, "images/gui/selection.png");
    Canvas cell(32, 24);
    cell.Fill([](float x, float y) { return RoundBoxDistance(x, y, 16, 12, 15.5f, 11.5f, 2); }, Hex(0x18243C, 0.8f));
    Save(cell, "images/gui/table_cell.png");
    Save(Panel(64, 64, Hex(0x18243C), 6, 0.85f), "images/gui/level_cell.png");
    Save(Panel(64, 64, Hex(0x3A5CA8), 6, 0.9f), "images/gui/level_cell_selected.png");

    // Stepped sliders of the options: a back of ten steps, its fill and the preview of an increase.
    const Rgba steps[] = {Hex(0x101828), Hex(0x5A9CE8), Hex(0xA0D0FF, 0.6f)};
    const char* names[] = {"fixed_slider_back", "fixed_slider_select", "fixed_slider_blink"};
    for (int k = 0; k < 3; ++k) {
        Canvas c(200, 20);
        for (int i = 0; i < 10; ++i) {
            const float cx = 10.0f + i * 20;
            c.Fill([cx](float x, float y) { return RoundBoxDistance(x, y, cx, 10, 8, 8, 2); }, steps[k]);
        }
        Save(c, std::string("images/gui/") + names[k] + ".png");
    }

    Canvas frame(300, 20), fill(300, 20);
    frame.Fill([](float x, float y) { return std::fabs(RoundBoxDistance(x, y, 150, 10, 149.5f, 9.5f, 6)) - 1; }, Hex(0xA8C0F0));
    BevelledBox(fill, 150, 10, 147, 7, 5, Hex(0x4A9CE8));
    Save(frame, "images/gui/progress_frame.png");
    Save(fill, "images/gui/progress_fill.png");
    Canvas arrow(16, 12);
    arrow.Fill([](float x, float y) { return PolygonDistance(x, y, {0.5f, 0.5f, 15.5f, 0.5f, 8, 11.5f}); }, Hex(0xF0E8C0, 0.95f));
    Save(arrow, "images/gui/bubble_arrow.png");
    Canvas shadow(8, 8);
    shadow.Clear(Rgba{0, 0, 0, 1});
    Save(shadow, "images/gui/shade.png");

    Canvas title(600, 120);
    BevelledBox(title, 300, 60, 290, 50, 40, Hex(0x2A3C70));
    Save(title, "images/gui/title.png");
    Canvas splash(512, 256);
    BevelledBox(splash, 256, 128, 240, 110, 50, Hex(0x3A5CA8));
    // The game's name over a row of bricks.
    Glyph(splash, "TARN", 256, 96, 10);
    for (int i = 0; i < 5; ++i) {
        const float cx = 136.0f + i * 60;
        splash.Fill([cx](float x, float y) { return RoundBoxDistance(x, y, cx, 186, 24, 12, 4); },
                    [&](float x, float y, float d) { return Bevel(Hex(kBrickColours[i].rgb), x, y, d, 512, 256); });
    }
    Save(splash, "images/gui/splash.png");
}

void Hud() {
    Canvas bar(1024, 36);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 1024; ++x) bar.Set(x, y, Rgba{0.05f, 0.08f, 0.16f, y < 34 ? 0.8f : 1.0f});
    Save(bar, "images/hud/bar.png");
    Save(Panel(160, 30, Hex(0x101C34), 8, 0.85f), "images/hud/field.png");
    Canvas life(22, 10);
    BevelledBox(life, 11, 5, 10.5f, 4.5f, 4.5f, Hex(0x80E0FF));
    Save(life, "images/hud/life.png");
    Canvas gem(18, 18);
    gem.Fill([](float x, float y) { return PolygonDistance(x, y, {9, 0.5f, 17.5f, 7, 9, 17.5f, 0.5f, 7}); },
             [](float x, float y, float d) { return Bevel(Hex(0x40E060), x, y, d, 18, 18); });
    Save(gem, "images/hud/gem.png");
    Save(Panel(48, 48, Hex(0x101C34), 8, 0.85f), "images/hud/icon_back.png");
    Save(Panel(360, 60, Hex(0x101C34), 12, 0.85f), "images/hud/info_panel.png");
    Save(Glow(16, Rgba{1, 1, 1, 1}, 1.5f), "images/particles/dot.png");
    Save(Glow(32, Rgba{1, 0.8f, 0.4f, 1}, 1.2f), "images/particles/fire.png");
    Save(Glow(32, Rgba{0.6f, 0.6f, 0.65f, 0.6f}, 1.0f), "images/particles/smoke.png");
    Save(Glow(128, Rgba{1, 1, 1, 1}, 1.3f), "images/particles/light.png");
    Canvas star(24, 24);
    std::vector<float> points;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5708f + i * 0.6283f, r = (i % 2) ? 4.5f : 11.5f;
        points.push_back(12 + r * std::cos(a));
        points.push_back(12 + r * std::sin(a));
    }
    // A star is not convex: draw it as five triangles about the centre.
    for (int i = 0; i < 10; i += 2) {
        const int j = (i + 9) % 10, k = (i + 1) % 10;
        const std::vector<float> tri = {points[2 * j], points[2 * j + 1], points[2 * i], points[2 * i + 1], points[2 * k], points[2 * k + 1]};
        const std::vector<float> core = {12, 12, points[2 * j], points[2 * j + 1], points[2 * k], points[2 * k + 1]};
        star.Fill([&](float x, float y) { return std::min(PolygonDistance(x, y, tri), PolygonDistance(x, y, core)); }, Hex(0xFFF0A0));
    }
    Save(star, "images/particles/star.png");
}

}  // namespace

// The editors' handles: path point and Bezier handle markers, the transform frame's handles, its
// rotation corners (an arc with an arrow head, turned by the frame per corner) and its pivot.
void EditorControls() {
    const Rgba outline = Hex(0x101010);
    Canvas point(9, 9);
    point.Fill([](float x, float y) { return RoundBoxDistance(x, y, 4.5f, 4.5f, 4, 4, 0.5f); }, outline);
    point.Fill([](float x, float y) { return RoundBoxDistance(x, y, 4.5f, 4.5f, 2.5f, 2.5f, 0.5f); }, Hex(0xFFE040));
    Save(point, "images/gui/controls/bezierbase.png");
    Canvas handle(7, 7);
    handle.Fill([](float x, float y) { return CircleDistance(x, y, 3.5f, 3.5f, 3.2f); }, outline);
    handle.Fill([](float x, float y) { return CircleDistance(x, y, 3.5f, 3.5f, 2); }, Hex(0x40E0FF));
    Save(handle, "images/gui/controls/bezieredit.png");
    Canvas transform(8, 8);
    transform.Fill([](float x, float y) { return RoundBoxDistance(x, y, 4, 4, 3.5f, 3.5f, 0.5f); }, outline);
    transform.Fill([](float x, float y) { return RoundBoxDistance(x, y, 4, 4, 2.5f, 2.5f, 0.5f); }, Hex(0xFFFFFF));
    Save(transform, "images/gui/controls/transformpoint.png");
    Canvas rotation(16, 16);
    rotation.Fill([](float x, float y) {
        // A quarter ring about the lower left corner, its arrow head at the top.
        const float ring = std::fabs(std::hypot(x - 2, y - 14) - 10) - 1.3f;
        const float quarter = std::max(ring, std::max(2 - x, y - 14));
        return std::min(quarter, PolygonDistance(x, y, {12, 5, 15.5f, 9, 8.5f, 9}));
    }, Hex(0x60FF80));
    Save(rotation, "images/gui/controls/rotation.png");
    Canvas pivot(12, 12);
    pivot.Fill([](float x, float y) { return std::fabs(CircleDistance(x, y, 6, 6, 4.5f)) - 1; }, Hex(0xFF6040));
    pivot.Fill([](float x, float y) {
        return std::min(SegmentDistance(x, y, 6, 2, 6, 10), SegmentDistance(x, y, 2, 6, 10, 6)) - 0.6f;
    }, Hex(0xFF6040));
    Save(pivot, "images/gui/controls/pivot.png");

    // The level editor's group icon: two stacked boxes.
    Canvas group(24, 24);
    group.Fill([](float x, float y) { return RoundBoxDistance(x, y, 9, 9, 8, 8, 2); }, outline);
    group.Fill([](float x, float y) { return RoundBoxDistance(x, y, 9, 9, 6.5f, 6.5f, 1.5f); }, Hex(0x6080C0));
    group.Fill([](float x, float y) { return RoundBoxDistance(x, y, 15, 15, 8, 8, 2); }, outline);
    group.Fill([](float x, float y) { return RoundBoxDistance(x, y, 15, 15, 6.5f, 6.5f, 1.5f); }, Hex(0x90B0F0));
    Save(group, "images/gui/controls/object_group.png");

    // The brick badges, drawn in a brick's lower right corner: a script (lines of text), a bonus (a
    // diamond), not needed to win (a struck circle) and not static (an arrow).
    const auto badge = [&](const char* file, std::uint32_t back, const std::function<float(float, float)>& mark) {
        Canvas icon(10, 10);
        icon.Fill([](float x, float y) { return RoundBoxDistance(x, y, 5, 5, 4.8f, 4.8f, 1.5f); }, outline);
        icon.Fill([](float x, float y) { return RoundBoxDistance(x, y, 5, 5, 3.8f, 3.8f, 1); }, Hex(back));
        icon.Fill([&](float x, float y) { return mark(x, y); }, Hex(0xFFFFFF));
        Save(icon, file);
    };
    badge("images/gui/controls/scriptbrick_icon.png", 0x3060C0, [](float x, float y) {
        return std::min(SegmentDistance(x, y, 3, 3.5f, 7, 3.5f), SegmentDistance(x, y, 3, 6.5f, 6, 6.5f)) - 0.6f;
    });
    badge("images/gui/controls/bonusbrick_icon.png", 0xC09020,
          [](float x, float y) { return PolygonDistance(x, y, {5, 2, 8, 5, 5, 8, 2, 5}); });
    badge("images/gui/controls/notneedbrick_icon.png", 0x707070, [](float x, float y) {
        return std::min(std::fabs(CircleDistance(x, y, 5, 5, 2.5f)) - 0.5f, SegmentDistance(x, y, 3, 7, 7, 3) - 0.5f);
    });
    badge("images/gui/controls/physicalbrick_icon.png", 0xD06020, [](float x, float y) {
        return std::min(SegmentDistance(x, y, 2.5f, 5, 6, 5) - 0.6f, PolygonDistance(x, y, {5.5f, 2.5f, 8, 5, 5.5f, 7.5f}));
    });
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <content folder>\n");
        return 2;
    }
    g_Root = argv[1];
    Bricks();
    Balls();
    Board();
    Bonuses();
    SpecialObjects();
    Backgrounds();
    Gui();
    Hud();
    EditorControls();
    std::printf("make_pictures: %d pictures\n", g_Written);
    return g_Failures == 0 ? 0 : 1;
}
