// Text forms of settings values, as written into XML attributes. A float gets three decimals, or none
// when it is a whole number ("2", "0.500", "3.000" for 3.0004); vectors, rectangles and polygons write
// each component that way, blank-separated; a colour is its packed 0xAARRGGBB value in signed decimal.
//
// Each converter returns a buffer of its own (IntToString and ColorToString share one), valid until
// the next call of a converter using that buffer on the same thread: copy a result before converting
// the next value of the same kind.
#pragma once

#include <cstddef>

namespace brio::graphics {
struct Color;
}
namespace brio::misc {
template <typename T>
class Vector;
template <typename T>
class Rect;
template <unsigned int N>
class Poly;
}  // namespace brio::misc

namespace brio::core {

/// Bytes of each converter's buffer.
constexpr std::size_t ValueTextBufferSize = 256;

/// Decimals the float rule chooses: 0 when (x - trunc(x)) * 1000, as a float, is zero, else 3.
int FloatDecimals(float value);

const char* FloatToString(float value);
const char* IntToString(int value);
/// "true" or "false" (static texts).
const char* BoolToString(bool value);
/// "x y", each by the float rule.
const char* VectorToString(const misc::Vector<float>& value);
/// "x y" as integers.
const char* IntVectorToString(const misc::Vector<int>& value);
/// "x y width height", each by the float rule.
const char* RectToString(const misc::Rect<float>& value);
/// x and y of corners 0 to 3, each by the float rule.
const char* PolyToString(const misc::Poly<4>& value);
/// (alpha << 24) | (red << 16) | (green << 8) | blue as a signed 32-bit decimal; shares IntToString's buffer.
const char* ColorToString(const graphics::Color& value);

}  // namespace brio::core
