// Buffered byte reading and writing over the file layer for the hand-written readers and
// writers; little-endian values, and a reader that never reads past what the file holds.
#pragma once

#include "kiln/foundation/file_layer.h"
#include "kiln/formats/image_rows.h"

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <vector>

class CByteReader
{
public:
    CByteReader() : m_buffer(65536) {}
    ~CByteReader()
    {
        if (m_file != NO_FILE)
            FileClose(m_file);
    }
    CByteReader(const CByteReader&) = delete;
    CByteReader& operator=(const CByteReader&) = delete;

    bool Open(const char* path)
    {
        if (!FileOpen(&m_file, path, OPEN_READ))
        {
            m_file = NO_FILE;
            return false;
        }
        long length = 0;
        if (!FileGetLength(m_file, &length))
            return false;
        m_length = length;
        return true;
    }
    std::int64_t Length() const { return m_length; }
    std::int64_t Position() const { return m_bufferStart + m_at; }
    std::int64_t Remaining() const { return m_length - Position(); }

    bool Seek(std::int64_t position)
    {
        if (position < 0 || position > m_length)
            return false;
        if (position >= m_bufferStart &&
            position <= m_bufferStart + static_cast<std::int64_t>(m_filled))
        {
            m_at = static_cast<std::size_t>(position - m_bufferStart);
            return true;
        }
        m_bufferStart = position;
        m_at = 0;
        m_filled = 0;
        return true;
    }
    bool Skip(std::int64_t count) { return count >= 0 && Seek(Position() + count); }

    bool Read(void* out, std::size_t count)
    {
        auto* to = static_cast<std::uint8_t*>(out);
        while (count > 0)
        {
            if (m_at == m_filled && !Fill())
                return false;
            std::size_t n = std::min(count, m_filled - m_at);
            std::memcpy(to, m_buffer.data() + m_at, n);
            m_at += n;
            to += n;
            count -= n;
        }
        return true;
    }
    bool Byte(std::uint8_t* value) { return Read(value, 1); }
    bool U16(std::uint16_t* value)
    {
        std::uint8_t b[2];
        if (!Read(b, 2))
            return false;
        *value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        return true;
    }
    bool U32(std::uint32_t* value)
    {
        std::uint8_t b[4];
        if (!Read(b, 4))
            return false;
        *value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
        return true;
    }
    bool I32(std::int32_t* value)
    {
        std::uint32_t u;
        if (!U32(&u))
            return false;
        *value = static_cast<std::int32_t>(u);
        return true;
    }

private:
    bool Fill()
    {
        m_bufferStart += static_cast<std::int64_t>(m_filled);
        m_at = 0;
        m_filled = 0;
        std::int64_t left = m_length - m_bufferStart;
        if (left <= 0)
            return false;
        std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(left, static_cast<std::int64_t>(m_buffer.size())));
        if (!FileReadAt(m_file, m_buffer.data(), static_cast<long>(n), m_bufferStart))
            return false;
        m_filled = n;
        return true;
    }

    int m_file = NO_FILE;
    std::int64_t m_length = 0;
    std::vector<std::uint8_t> m_buffer;
    std::int64_t m_bufferStart = 0;
    std::size_t m_at = 0;
    std::size_t m_filled = 0;
};

class CByteWriter
{
public:
    ~CByteWriter()
    {
        if (m_file != NO_FILE)
            FileClose(m_file);
    }
    bool Create(const char* path)
    {
        if (!FileOpen(&m_file, path, OPEN_CREATE))
        {
            m_file = NO_FILE;
            return false;
        }
        return true;
    }
    bool Write(const void* data, std::size_t count)
    {
        const auto* from = static_cast<const std::uint8_t*>(data);
        m_buffer.insert(m_buffer.end(), from, from + count);
        return m_buffer.size() < 65536 || Flush();
    }
    bool Byte(std::uint8_t v) { return Write(&v, 1); }
    bool U16(std::uint16_t v)
    {
        std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
        return Write(b, 2);
    }
    bool U32(std::uint32_t v)
    {
        std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v >> 16),
                             static_cast<std::uint8_t>(v >> 24)};
        return Write(b, 4);
    }
    bool Flush()
    {
        if (m_buffer.empty())
            return true;
        bool ok = FileWrite(m_file, m_buffer.data(), static_cast<long>(m_buffer.size())) != 0;
        m_buffer.clear();
        return ok;
    }
    int Handle() { return m_file; }
    // Flushes and closes; false when anything failed.
    bool Close()
    {
        bool ok = Flush();
        ok = FileClose(m_file) != 0 && ok;
        m_file = NO_FILE;
        return ok;
    }

private:
    int m_file = NO_FILE;
    std::vector<std::uint8_t> m_buffer;
};

// Whether a file of that length can hold an image of rawBytes once unpacked, when its packing
// shrinks data at most `ratio` times: a small damaged file claiming a vast image is refused
// before anything is made for it.
inline bool PlausibleForLength(std::int64_t rawBytes, std::int64_t fileLength, int ratio)
{
    return rawBytes / ratio <= fileLength;
}

// Rows of every plane of one image row from a source, interleaved as k bytes a pixel.
inline int PullInterleavedRow(IImageSource* source, int row, int width, int planes,
                              std::vector<std::uint8_t>& plane, std::uint8_t* out)
{
    plane.resize(static_cast<std::size_t>(width));
    for (int c = 0; c < planes; ++c)
    {
        int r = source->GetRow(row, c, plane.data());
        if (r != 0)
            return r;
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(x) * planes + c] = plane[static_cast<std::size_t>(x)];
    }
    return 0;
}

// Hands one interleaved row of k bytes a pixel to the sink, plane by plane.
template <class Sink>
inline int PushInterleavedRow(Sink* sink, int row, int width, int planes, const std::uint8_t* in,
                              std::vector<std::uint8_t>& plane)
{
    plane.resize(static_cast<std::size_t>(width));
    for (int c = 0; c < planes; ++c)
    {
        for (int x = 0; x < width; ++x)
            plane[static_cast<std::size_t>(x)] = in[static_cast<std::size_t>(x) * planes + c];
        int r = sink->PutRow(row, c, plane.data());
        if (r != 0)
            return r;
    }
    return 0;
}
