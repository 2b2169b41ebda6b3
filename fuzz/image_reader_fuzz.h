// The shared body of the image readers' fuzz targets: the input is the file; the reader hands
// its rows to a sink that checks the row protocol and keeps nothing, and must return a result
// code without crashing, leaking or hanging; a feature it names refuses the file.
#pragma once

#include "fuzz/support/fuzz_scratch.h"
#include "kiln/formats/codecs.h"

#include <cstdint>
#include <cstdlib>

namespace fuzz {

class CCheckingSink final : public IImageSink
{
public:
    int BeginImage(const CImageHeader& header) override
    {
        if (m_begun || header.m_width <= 0 || header.m_height <= 0 || header.m_planes <= 0 ||
            header.m_planes > MAX_IMAGE_PLANES)
            __builtin_trap();
        m_begun = true;
        m_header = header;
        // Large images are legitimate, but decoding them proves nothing more than small ones.
        if (static_cast<std::int64_t>(header.m_width) * header.m_height * header.m_planes >
            (std::int64_t(16) << 20))
            return FILE_OUT_OF_MEMORY;
        return FILE_OK;
    }
    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        Check(row, channel);
        m_sum += bytes[0] + bytes[m_header.m_width - 1];
        return FILE_OK;
    }
    int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) override
    {
        if (pass < 1 || pass > 7)
            __builtin_trap();
        return PutRow(row, channel, bytes);
    }
    // A named feature refuses the file: the reader must not go on to announce the image.
    void NoteUnsupportedFeature(const char* feature) override
    {
        if (!feature || !*feature || m_begun)
            __builtin_trap();
        m_noted = true;
    }
    unsigned m_sum = 0;
    bool m_noted = false;

private:
    void Check(int row, int channel) const
    {
        if (!m_begun || row < 0 || row >= m_header.m_height || channel < 0 ||
            channel >= m_header.m_planes)
            __builtin_trap();
    }
    bool m_begun = false;
    CImageHeader m_header;
};

inline int RunImageReader(int (*reader)(const char*, IImageSink*), const char* name,
                          const uint8_t* data, size_t size)
{
    std::string path = WriteScratchFile(name, data, size);
    CCheckingSink sink;
    int result = reader(path.c_str(), &sink);
    if (result > 0 || result < FILE_ALREADY_REPORTED ||
        (sink.m_noted && result != FILE_INVALID_FORMAT))
        __builtin_trap();
    return 0;
}

}  // namespace fuzz
