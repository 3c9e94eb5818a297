// The binding library's 8-bit name string: short names (up to 13 characters) live inline, longer ones
// in one heap block. Ordered shorter-first, then bytewise, which is the order of every name-keyed map.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace corvid::impl {

class ShortString {
public:
    static constexpr std::size_t InlineCapacity = 13;

    ShortString() { m_Inline[0] = '\0'; }
    ShortString(const char* text);  // NOLINT: names convert implicitly
    ShortString(const char* text, std::size_t length);
    ShortString(const std::string& text) : ShortString(text.data(), text.size()) {}  // NOLINT
    ShortString(const ShortString& other) : ShortString(other.c_str(), other.m_Length) {}
    ShortString(ShortString&& other) noexcept;
    ~ShortString();

    ShortString& operator=(const ShortString& other);
    ShortString& operator=(ShortString&& other) noexcept;
    ShortString& operator=(const char* text);

    ShortString operator+(const ShortString& other) const;
    ShortString operator+(const char* text) const;
    ShortString& operator+=(const ShortString& other) { return *this = *this + other; }
    ShortString& operator+=(const char* text) { return *this = *this + text; }

    const char* c_str() const { return m_Length > InlineCapacity ? m_Heap : m_Inline; }
    std::size_t size() const { return m_Length; }
    bool empty() const { return m_Length == 0; }

    bool operator<(const ShortString& other) const;
    bool operator==(const ShortString& other) const {
        return m_Length == other.m_Length && std::memcmp(c_str(), other.c_str(), m_Length) == 0;
    }
    bool operator!=(const ShortString& other) const { return !(*this == other); }

private:
    void Assign(const char* text, std::size_t length);
    void Release();

    union {
        char m_Inline[InlineCapacity + 1];
        char* m_Heap;
    };
    std::uint16_t m_Length = 0;
};

}  // namespace corvid::impl
