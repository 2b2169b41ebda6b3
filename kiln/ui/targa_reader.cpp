#include "kiln/ui/targa_reader.h"

#include <memory>
#include <vector>

#include "kiln/color/color_files.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/tiles/rgba_bitmap.h"

namespace
{

constexpr std::size_t HEADER_BYTES = 18;
// A resource picture is small; anything larger is not one of ours.
constexpr long MAX_FILE_BYTES = 64L * 1024 * 1024;

unsigned Word(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// One pixel of the file's depth as blue, green, red, alpha.
void DecodePixel(const std::uint8_t* p, int bytesPerPixel, bool grey, std::uint8_t* out)
{
    switch (bytesPerPixel)
    {
    case 1:
        out[0] = out[1] = out[2] = p[0];
        out[3] = 255;
        break;
    case 2:
        if (grey) // grey with alpha
        {
            out[0] = out[1] = out[2] = p[0];
            out[3] = p[1];
            break;
        }
        {
            unsigned v = Word(p);
            auto five = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
            out[0] = five(v & 31);
            out[1] = five((v >> 5) & 31);
            out[2] = five((v >> 10) & 31);
            out[3] = 255;
        }
        break;
    case 3:
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = 255;
        break;
    default:
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        out[3] = p[3];
        break;
    }
}

} // namespace

CRgbaBitmap* ReadTargaBytes(const std::uint8_t* bytes, std::size_t size)
{
    if (!bytes || size < HEADER_BYTES)
        return nullptr;
    const std::uint8_t* h = bytes;
    int idLength = h[0];
    int mapType = h[1];
    int imageType = h[2];
    unsigned mapFirst = Word(h + 3);
    unsigned mapLength = Word(h + 5);
    int mapEntryBits = h[7];
    int width = static_cast<int>(Word(h + 12));
    int height = static_cast<int>(Word(h + 14));
    int depth = h[16];
    int descriptor = h[17];
    bool rle = imageType >= 9;
    int kind = rle ? imageType - 8 : imageType;
    if (kind < 1 || kind > 3 || imageType > 11 || mapType > 1)
        return nullptr;
    if (width <= 0 || height <= 0 || width > MAX_TARGA_SIDE || height > MAX_TARGA_SIDE)
        return nullptr;
    bool mapped = kind == 1;
    bool grey = kind == 3;
    if (mapped && (mapType != 1 || depth != 8 || mapLength == 0))
        return nullptr;
    if (grey && depth != 8 && depth != 16)
        return nullptr;
    if (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return nullptr;
    int bytesPerPixel = (depth + 7) / 8;

    std::size_t at = HEADER_BYTES + static_cast<std::size_t>(idLength);
    // The colour map, expanded to BGRA.
    std::vector<std::uint8_t> map;
    if (mapType == 1)
    {
        if (mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 && mapEntryBits != 32)
            return nullptr;
        int entryBytes = (mapEntryBits + 7) / 8;
        std::size_t mapBytes = static_cast<std::size_t>(mapLength) * entryBytes;
        if (at > size || size - at < mapBytes)
            return nullptr;
        map.resize(static_cast<std::size_t>(mapLength) * 4);
        for (unsigned i = 0; i < mapLength; ++i)
            DecodePixel(bytes + at + i * entryBytes, entryBytes, false, &map[i * 4]);
        at += mapBytes;
    }
    if (at > size)
        return nullptr;

    std::unique_ptr<CRgbaBitmap> picture(new CRgbaBitmap(width, height));
    if (!picture->IsValid() || !picture->Lock())
        return nullptr;
    bool topDown = (descriptor & 0x20) != 0;
    bool rightToLeft = (descriptor & 0x10) != 0;
    std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::size_t done = 0;
    bool ok = true;
    auto put = [&](const std::uint8_t* source) {
        int fileRow = static_cast<int>(done / width);
        int fileColumn = static_cast<int>(done % width);
        int y = topDown ? fileRow : height - 1 - fileRow;
        int x = rightToLeft ? width - 1 - fileColumn : fileColumn;
        std::uint8_t* out = picture->PixelAddress(CIntPoint(x, y));
        if (mapped)
        {
            unsigned index = source[0];
            if (index < mapFirst || index - mapFirst >= mapLength)
            {
                ok = false;
                return;
            }
            const std::uint8_t* entry = &map[(index - mapFirst) * 4];
            out[0] = entry[0];
            out[1] = entry[1];
            out[2] = entry[2];
            out[3] = entry[3];
        }
        else
            DecodePixel(source, bytesPerPixel, grey, out);
        ++done;
    };
    while (ok && done < pixels)
    {
        if (!rle)
        {
            if (size - at < static_cast<std::size_t>(bytesPerPixel))
                ok = false;
            else
            {
                put(bytes + at);
                at += bytesPerPixel;
            }
            continue;
        }
        if (at >= size)
        {
            ok = false;
            break;
        }
        int packet = bytes[at++];
        std::size_t count = (packet & 0x7F) + 1;
        if (count > pixels - done)
            count = pixels - done; // a run may not spill beyond the picture
        if (packet & 0x80)
        {
            if (size - at < static_cast<std::size_t>(bytesPerPixel))
            {
                ok = false;
                break;
            }
            for (std::size_t i = 0; ok && i < count; ++i)
                put(bytes + at);
            at += bytesPerPixel;
        }
        else
        {
            if ((size - at) / bytesPerPixel < count)
            {
                ok = false;
                break;
            }
            for (std::size_t i = 0; ok && i < count; ++i, at += bytesPerPixel)
                put(bytes + at);
        }
    }
    picture->Unlock();
    return ok ? picture.release() : nullptr;
}

CRgbaBitmap* ReadTargaFile(const char* path)
{
    int file = NO_FILE;
    if (!path || !FileOpen(&file, path, OPEN_READ))
        return nullptr;
    long length = 0;
    std::vector<std::uint8_t> bytes;
    bool ok = FileGetLength(file, &length) && length > 0 && length <= MAX_FILE_BYTES;
    if (ok)
    {
        bytes.resize(static_cast<std::size_t>(length));
        ok = FileRead(file, bytes.data(), length) != 0;
    }
    FileClose(file);
    return ok ? ReadTargaBytes(bytes.data(), bytes.size()) : nullptr;
}

bool WriteTargaFile(const char* path, const CRgbaBitmap& picture)
{
    CIntPoint size = picture.GetSize();
    if (!path || size.x <= 0 || size.y <= 0 || size.x > MAX_TARGA_SIDE || size.y > MAX_TARGA_SIDE)
        return false;
    CRgbaBitmap& source = const_cast<CRgbaBitmap&>(picture);
    if (!source.Lock())
        return false;
    std::vector<std::uint8_t> bytes(HEADER_BYTES, 0);
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(size.x);
    bytes[13] = static_cast<std::uint8_t>(size.x >> 8);
    bytes[14] = static_cast<std::uint8_t>(size.y);
    bytes[15] = static_cast<std::uint8_t>(size.y >> 8);
    bytes[16] = 32;
    bytes[17] = 0x20 | 8; // top-down, 8 alpha bits
    for (int y = 0; y < size.y; ++y)
    {
        const std::uint8_t* row = source.PixelAddress(CIntPoint(0, y));
        bytes.insert(bytes.end(), row, row + size.x * 4);
    }
    source.Unlock();
    return ReplaceFileContents(path, bytes.data(), static_cast<long>(bytes.size())) != 0;
}
