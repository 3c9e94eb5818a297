#include "binding/corvid/short_string.h"

#include <cstdlib>
#include <limits>
#include <new>

namespace corvid::impl {

ShortString::ShortString(const char* text) : ShortString(text, text ? std::strlen(text) : 0) {}

ShortString::ShortString(const char* text, std::size_t length) {
    m_Inline[0] = '\0';
    Assign(text, length);
}

ShortString::ShortString(ShortString&& other) noexcept : m_Length(other.m_Length) {
    std::memcpy(m_Inline, other.m_Inline, sizeof(m_Inline));
    other.m_Length = 0;
    other.m_Inline[0] = '\0';
}

ShortString::~ShortString() {
    Release();
}

ShortString& ShortString::operator=(const ShortString& other) {
    if (this != &other) {
        ShortString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

ShortString& ShortString::operator=(ShortString&& other) noexcept {
    if (this != &other) {
        Release();
        m_Length = other.m_Length;
        std::memcpy(m_Inline, other.m_Inline, sizeof(m_Inline));
        other.m_Length = 0;
        other.m_Inline[0] = '\0';
    }
    return *this;
}

ShortString& ShortString::operator=(const char* text) {
    ShortString copy(text);
    return *this = std::move(copy);
}

ShortString ShortString::operator+(const ShortString& other) const {
    std::string joined(c_str(), m_Length);
    joined.append(other.c_str(), other.m_Length);
    return ShortString(joined);
}

ShortString ShortString::operator+(const char* text) const {
    std::string joined(c_str(), m_Length);
    if (text) joined.append(text);
    return ShortString(joined);
}

bool ShortString::operator<(const ShortString& other) const {
    if (m_Length != other.m_Length) return m_Length < other.m_Length;
    return std::memcmp(c_str(), other.c_str(), m_Length) < 0;
}

void ShortString::Assign(const char* text, std::size_t length) {
    Release();
    // The length field is 16 bits wide; longer text is cut.
    if (length > std::numeric_limits<std::uint16_t>::max())
        length = std::numeric_limits<std::uint16_t>::max();
    if (!text) length = 0;
    if (length <= InlineCapacity) {
        if (length) std::memcpy(m_Inline, text, length);
        m_Inline[length] = '\0';
    } else {
        char* block = static_cast<char*>(std::malloc(length + 1));
        if (!block) throw std::bad_alloc();
        std::memcpy(block, text, length);
        block[length] = '\0';
        m_Heap = block;
    }
    m_Length = static_cast<std::uint16_t>(length);
}

void ShortString::Release() {
    if (m_Length > InlineCapacity) std::free(m_Heap);
    m_Length = 0;
    m_Inline[0] = '\0';
}

}  // namespace corvid::impl
