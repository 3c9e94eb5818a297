// The placement rules of a level's bricks, shared by the packer and the content tests: every brick
// lies inside the level's field and no two bricks overlap (bricks may meet edge to edge). A brick is
// its body's outline: a box, a triangle with its apex up and its centroid on the position, or a circle.
//
//   const std::vector<BrickOutline> bricks = OutlinesOf(objects);
//   if (const auto fault = FindLayoutFault(bricks)) report(fault->Id, fault->Text);
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarn::le {
struct ObjectLists;
}

namespace tarn::content {

/// The level's rectangle in the game window (the HUD bar takes the top 36 pixels).
struct Field {
    float x = 0, y = 36, width = 1024, height = 732;
};

struct BrickOutline {
    std::wstring Id;
    /// The brick template's shape: 0 box, 1 triangle, 2 circle.
    int Shape = 0;
    float X = 0, Y = 0, Width = 0, Height = 0;
    /// Radians.
    float Angle = 0;
};

struct LayoutFault {
    /// The brick at fault.
    std::wstring Id;
    std::string Text;
};

/// The bricks of the lists (those with a template) as outlines.
std::vector<BrickOutline> OutlinesOf(const le::ObjectLists& objects);

/// Whether the outlines share more than `tolerance` pixels of depth.
bool Overlap(const BrickOutline& a, const BrickOutline& b, float tolerance = 0.5f);

/// Whether the outline lies inside the field, up to `tolerance` pixels.
bool InsideField(const BrickOutline& brick, const Field& field = Field(), float tolerance = 0.5f);

/// The first brick outside the field or over an earlier one; none when the layout is sound.
std::optional<LayoutFault> FindLayoutFault(const std::vector<BrickOutline>& bricks, const Field& field = Field());

}  // namespace tarn::content
