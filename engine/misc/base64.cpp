#include "engine/misc/base64.h"

namespace brio::misc {

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int BitsPerDigit = 6;
constexpr int MaxBitsPerRead = 24;
}  // namespace

std::uint32_t CBase64::ReadBits(int n, int& count, int& position) {
    if (n <= 0 || n > MaxBitsPerRead) {
        count = 0;
        return 0;
    }
    const std::uint32_t mask = (std::uint32_t(1) << n) - 1;
    while (m_BitCount < n && position >= 0 && position < m_Length) {
        m_BitBuffer = (m_BitBuffer << 8) | m_Data[position];
        m_BitCount += 8;
        ++position;
    }
    if (m_BitCount >= n) {
        count = n;
        m_BitCount -= n;
        return (m_BitBuffer >> m_BitCount) & mask;
    }
    count = m_BitCount;
    const std::uint32_t bits = (m_BitBuffer << (n - m_BitCount)) & mask;
    m_BitCount = 0;
    return bits;
}

std::string& CBase64::Encode(std::string& out, const unsigned char* data, int length) {
    out.clear();
    m_Data = data;
    m_Length = data ? length : 0;
    m_BitCount = 0;
    m_BitBuffer = 0;
    if (m_Length > 0) out.reserve((static_cast<std::size_t>(m_Length) + 2) / 3 * 4);

    int position = 0;
    int count = 0;
    for (std::uint32_t value = ReadBits(BitsPerDigit, count, position); count > 0;
         value = ReadBits(BitsPerDigit, count, position)) {
        out.push_back(Alphabet[value]);
    }
    while (out.size() % 4 != 0) out.push_back('=');
    // The buffer is the caller's: a later ReadBits reads nothing of it.
    m_Data = nullptr;
    m_Length = 0;
    return out;
}

}  // namespace brio::misc
