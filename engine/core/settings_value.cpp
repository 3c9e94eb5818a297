#include "engine/core/settings_value.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/color.h"
#include "engine/base/poly.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::core {

namespace {

thread_local char g_FloatBuffer[ValueTextBufferSize];
thread_local char g_IntBuffer[ValueTextBufferSize];  // shared with ColorToString
thread_local char g_VectorBuffer[ValueTextBufferSize];
thread_local char g_IntVectorBuffer[ValueTextBufferSize];
thread_local char g_RectBuffer[ValueTextBufferSize];
thread_local char g_PolyBuffer[ValueTextBufferSize];

// Appends one float by the decimal rule at offset; returns the new offset (clamped to the buffer).
std::size_t AppendFloat(char* buffer, std::size_t offset, float value, bool blank) {
    if (offset >= ValueTextBufferSize) return offset;
    const int written = std::snprintf(buffer + offset, ValueTextBufferSize - offset, blank ? " %.*f" : "%.*f",
                                      FloatDecimals(value), static_cast<double>(value));
    if (written < 0) return offset;
    const std::size_t end = offset + static_cast<std::size_t>(written);
    return end < ValueTextBufferSize ? end : ValueTextBufferSize - 1;
}

const char* FloatsToString(char* buffer, const float* values, std::size_t count) {
    buffer[0] = '\0';
    std::size_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) offset = AppendFloat(buffer, offset, values[i], i > 0);
    return buffer;
}

}  // namespace

int FloatDecimals(float value) {
    // Truncation in double: values beyond the int range keep their whole part.
    const double whole = std::trunc(static_cast<double>(value));
    const float fraction = static_cast<float>((static_cast<double>(value) - whole) * 1000.0);
    return fraction != 0.0f ? 3 : 0;
}

const char* FloatToString(float value) {
    return FloatsToString(g_FloatBuffer, &value, 1);
}

const char* IntToString(int value) {
    std::snprintf(g_IntBuffer, sizeof(g_IntBuffer), "%d", value);
    return g_IntBuffer;
}

const char* BoolToString(bool value) {
    return value ? "true" : "false";
}

const char* VectorToString(const misc::Vector<float>& value) {
    const float parts[] = {value.x, value.y};
    return FloatsToString(g_VectorBuffer, parts, 2);
}

const char* IntVectorToString(const misc::Vector<int>& value) {
    std::snprintf(g_IntVectorBuffer, sizeof(g_IntVectorBuffer), "%i %i", value.x, value.y);
    return g_IntVectorBuffer;
}

const char* RectToString(const misc::Rect<float>& value) {
    const float parts[] = {value.x, value.y, value.width, value.height};
    return FloatsToString(g_RectBuffer, parts, 4);
}

const char* PolyToString(const misc::Poly<4>& value) {
    float parts[8];
    for (unsigned int i = 0; i < 4; ++i) {
        parts[2 * i] = value.Point(i).x;
        parts[2 * i + 1] = value.Point(i).y;
    }
    return FloatsToString(g_PolyBuffer, parts, 8);
}

const char* ColorToString(const graphics::Color& value) {
    const std::uint32_t packed = value.ToPacked();
    std::snprintf(g_IntBuffer, sizeof(g_IntBuffer), "%d", static_cast<std::int32_t>(packed));
    return g_IntBuffer;
}

}  // namespace brio::core
