// Cooking of convex shapes: the cooker writes the convex hull of a point set into a stream and the
// shape builder reads it back. The format is a 32-bit point count followed by the points' x and y as
// floats, counter-clockwise in a y-up frame.
#pragma once

#include <cstdint>

#include "engine/base/vector.h"
#include "game/physics/memory_stream.h"

namespace tarn::physics {

/// Most points a cooked hull may have (the simulation's polygon limit).
constexpr int MaxHullPoints = 8;

/// Stores the hull of the points. Points closer than minEdge to a kept point are dropped; false, with
/// nothing stored, when fewer than 3 hull points remain, the hull has more than MaxHullPoints points or
/// its area is not above minArea.
bool CookConvexHull(const brio::misc::Vector<float>* points, int count, float minEdge, float minArea,
                    ICookingStream& out);

/// Reads a cooked hull; the number of points, 0 when the stream is short or the count out of range.
int ReadConvexHull(MemoryReadBuffer& in, brio::misc::Vector<float> (&points)[MaxHullPoints]);

}  // namespace tarn::physics
