#include "kiln/palettes/palette_file.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/palettes/color_list.h"
#include "kiln/resources/string_ids.h"

#include <cstdint>

namespace
{

constexpr int RGB_SPACE = 0;

// The record buffer, given back on every path.
class CRecordBuffer
{
public:
    explicit CRecordBuffer(long size)
        : m_bytes(static_cast<std::uint8_t*>(MemAlloc(size ? size : 1)))
    {
    }
    ~CRecordBuffer() { MemFree(m_bytes); }
    CRecordBuffer(const CRecordBuffer&) = delete;
    CRecordBuffer& operator=(const CRecordBuffer&) = delete;
    std::uint8_t* Bytes() const { return m_bytes; }

private:
    std::uint8_t* m_bytes;
};

std::uint16_t BigEndianAt(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

void PutBigEndian(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value >> 8);
    p[1] = static_cast<std::uint8_t>(value);
}

void DropFrom(CColorList& list, int count)
{
    while (list.GetCount() > count)
    {
        list.RemoveColor(list.GetCount() - 1);
    }
}

} // namespace

int ReadPaletteFile(int file, CColorList& list)
{
    std::uint16_t version = 0;
    std::uint16_t count = 0;
    if (!FileReadUInt16(file, &version, ORDER_BIG_ENDIAN) || version != PALETTE_FILE_VERSION ||
        !FileReadUInt16(file, &count, ORDER_BIG_ENDIAN))
    {
        return 0;
    }
    const long size = long(count) * PALETTE_RECORD_BYTES;
    CRecordBuffer buffer(size);
    if (!buffer.Bytes() || (size && !FileReadBlock(file, buffer.Bytes(), size)))
    {
        return 0;
    }
    const int before = list.GetCount();
    for (long i = 0; i < count; ++i)
    {
        const std::uint8_t* record = buffer.Bytes() + i * PALETTE_RECORD_BYTES;
        if (BigEndianAt(record) != RGB_SPACE)
        {
            continue;
        }
        // The high byte of each component is the 8-bit channel.
        const CColor color{std::uint16_t{record[2]}, std::uint16_t{record[4]},
                           std::uint16_t{record[6]}, std::uint16_t{0}};
        if (!list.AppendColor(color))
        {
            DropFrom(list, before);
            return 0;
        }
    }
    return 1;
}

int WritePaletteFile(int file, const CColorList& list)
{
    const int count = list.GetCount();
    if (count > PALETTE_MAX_COLORS)
    {
        return 0;
    }
    const long size = long(count) * PALETTE_RECORD_BYTES;
    CRecordBuffer buffer(size);
    if (!buffer.Bytes())
    {
        return 0;
    }
    for (int i = 0; i < count; ++i)
    {
        const CColor* color = list.GetColor(i);
        std::uint8_t* record = buffer.Bytes() + long(i) * PALETTE_RECORD_BYTES;
        PutBigEndian(record, RGB_SPACE);
        for (int c = 0; c < 3; ++c)
        {
            // Each component is the 8-bit value in both bytes (value x 257).
            PutBigEndian(record + 2 + 2 * c,
                         static_cast<std::uint16_t>((color->m_values[c] & 0xFF) * 257));
        }
        PutBigEndian(record + 8, 0);
    }
    return FileWriteUInt16(file, PALETTE_FILE_VERSION, ORDER_BIG_ENDIAN) &&
           FileWriteUInt16(file, static_cast<std::uint16_t>(count), ORDER_BIG_ENDIAN) &&
           (size == 0 || FileWriteBlock(file, buffer.Bytes(), size));
}

int LoadPaletteFile(const char* path, CColorList& list)
{
    int file = NO_FILE;
    if (!FileOpen(&file, path, OPEN_READ))
    {
        return 0;
    }
    const int ok = ReadPaletteFile(file, list);
    FileClose(file);
    return ok;
}

int SavePaletteFile(const char* path, const CColorList& list)
{
    if (list.GetCount() > PALETTE_MAX_COLORS)
    {
        return 0;
    }
    return ReplaceFileThrough(path, [&list](int file) { return WritePaletteFile(file, list); });
}

std::string GetSwatchesFilePath()
{
    char folder[1024];
    char name[256];
    GetKcbFolder(folder);
    LoadResString(IDS_SWATCHES_FILE, name, sizeof name);
    return std::string(folder) + name;
}

int LoadSwatches(CColorList& list)
{
    if (LoadPaletteFile(GetSwatchesFilePath().c_str(), list))
    {
        return 1;
    }
    return AppendDefaultSwatches(list);
}

int SaveSwatches(const CColorList& list)
{
    return SavePaletteFile(GetSwatchesFilePath().c_str(), list);
}
