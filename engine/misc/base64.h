// Base64 text of a byte buffer (RFC 4648: standard alphabet, "=" padding, no line breaks).
// Used by the SMTP client for message bodies and attachments. There is no decoder.
#pragma once

#include <cstdint>
#include <string>

namespace brio::misc {

class CBase64 {
public:
    CBase64() = default;
    virtual ~CBase64() = default;

    /// Replaces `out` with the base64 text of `length` bytes at `data` and returns it. A null buffer
    /// or a length below 1 gives the empty text.
    std::string& Encode(std::string& out, const unsigned char* data, int length);
    /// Bit reader of Encode: the next `n` bits (at most 24) of the buffer, oldest first. `count` is set
    /// to the number of real bits returned (below `n` at the end, padded with zero bits; 0 when none).
    /// Outside Encode there is no buffer: only bits still held are returned.
    std::uint32_t ReadBits(int n, int& count, int& position);

private:
    const unsigned char* m_Data = nullptr;
    int m_Length = 0;
    int m_BitCount = 0;
    std::uint32_t m_BitBuffer = 0;
};

}  // namespace brio::misc
