// Big-endian values over the byte reader and writer, for the formats of Macintosh origin.
#pragma once

#include "kiln/formats/codec_io.h"

inline bool ReadU16BE(CByteReader& in, std::uint16_t* value)
{
    std::uint8_t b[2];
    if (!in.Read(b, 2))
        return false;
    *value = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
    return true;
}

inline bool ReadU32BE(CByteReader& in, std::uint32_t* value)
{
    std::uint8_t b[4];
    if (!in.Read(b, 4))
        return false;
    *value = (static_cast<std::uint32_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
    return true;
}

inline bool WriteU16BE(CByteWriter& out, unsigned value)
{
    std::uint8_t b[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return out.Write(b, 2);
}

inline bool WriteU32BE(CByteWriter& out, std::uint32_t value)
{
    std::uint8_t b[4] = {static_cast<std::uint8_t>(value >> 24),
                         static_cast<std::uint8_t>(value >> 16),
                         static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    return out.Write(b, 4);
}

inline std::uint16_t U16BE(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline std::uint32_t U32BE(const std::uint8_t* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}
