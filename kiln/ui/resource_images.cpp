#include "kiln/ui/resource_images.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/formats/codecs.h"
#include "kiln/tiles/rgba_bitmap.h"

namespace
{

// Takes the reader's rows into a locked picture; the planes of a row arrive one by one.
class CPictureSink : public IImageSink
{
public:
    ~CPictureSink()
    {
        if (m_picture && m_picture->IsLocked())
            m_picture->Unlock();
    }

    int BeginImage(const CImageHeader& header) override
    {
        if (m_picture || header.m_width <= 0 || header.m_height <= 0 ||
            header.m_width > MAX_RESOURCE_PICTURE_SIDE ||
            header.m_height > MAX_RESOURCE_PICTURE_SIDE)
            return FILE_INVALID_FORMAT;
        m_mode = header.m_colorMode;
        m_planes = header.m_planes;
        bool known = (m_mode == COLOR_MODE_RGB && (m_planes == 3 || m_planes == 4)) ||
                     (m_mode == COLOR_MODE_GRAY && (m_planes == 1 || m_planes == 2)) ||
                     (m_mode == COLOR_MODE_INDEXED && m_planes == 1 && header.m_colorTable);
        if (!known)
            return FILE_INVALID_FORMAT;
        if (m_mode == COLOR_MODE_INDEXED)
            for (int i = 0; i < 256; ++i)
                std::memcpy(m_table[i], header.m_colorTable->GetEntry(i), 3);
        m_picture.reset(new CRgbaBitmap(header.m_width, header.m_height));
        if (!m_picture || !m_picture->IsValid() || !m_picture->Fill(0, 0, 0) ||
            !m_picture->Lock())
            return FILE_OUT_OF_MEMORY;
        m_width = header.m_width;
        m_height = header.m_height;
        return FILE_OK;
    }

    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        if (!m_picture || row < 0 || row >= m_height || channel < 0 || channel >= m_planes)
            return FILE_CORRUPTED;
        std::uint8_t* to = m_picture->PixelAddress(CIntPoint(0, row));
        for (int x = 0; x < m_width; ++x, to += 4)
            Store(to, channel, bytes[x]);
        return FILE_OK;
    }

    int PutRowInterlaced(int, int, const std::uint8_t*, int) override
    {
        return FILE_INVALID_FORMAT; // Targa rows are never interlaced
    }

    CRgbaBitmap* Finish()
    {
        if (m_picture && m_picture->IsLocked())
            m_picture->Unlock();
        return m_picture.release();
    }

private:
    void Store(std::uint8_t* pixel, int channel, std::uint8_t value) const
    {
        if (m_mode == COLOR_MODE_INDEXED)
        {
            const std::uint8_t* e = m_table[value];
            pixel[0] = e[2];
            pixel[1] = e[1];
            pixel[2] = e[0];
        }
        else if (m_mode == COLOR_MODE_GRAY && channel == 0)
            pixel[0] = pixel[1] = pixel[2] = value;
        else if (channel < 3 && m_mode == COLOR_MODE_RGB)
            pixel[2 - channel] = value;
        else
            pixel[3] = value;
    }

    std::unique_ptr<CRgbaBitmap> m_picture;
    std::uint8_t m_table[256][3] = {};
    int m_mode = 0;
    int m_planes = 0;
    int m_width = 0;
    int m_height = 0;
};

// Hands the picture's rows to the writer as red, green, blue and alpha planes.
class CPictureSource : public IImageSource
{
public:
    explicit CPictureSource(const CRgbaBitmap& picture) : m_picture(picture) {}

    int GetRow(int row, int channel, std::uint8_t* buffer) override
    {
        CIntPoint size = m_picture.GetSize();
        if (row < 0 || row >= size.y || channel < 0 || channel > 3)
            return FILE_CORRUPTED;
        int at = channel < 3 ? 2 - channel : 3;
        const std::uint8_t* from = m_picture.PixelAddress(CIntPoint(0, row)) + at;
        for (int x = 0; x < size.x; ++x, from += 4)
            buffer[x] = *from;
        return FILE_OK;
    }

private:
    const CRgbaBitmap& m_picture;
};

struct CachedImage
{
    std::unique_ptr<CRgbaBitmap> picture;
    int uses = 0;
};

std::string g_folder;
std::map<int, CachedImage> g_images;

} // namespace

CRgbaBitmap* ReadResourcePicture(const char* path)
{
    if (!path)
        return nullptr;
    CPictureSink sink;
    if (ReadTarga(path, &sink) != FILE_OK)
        return nullptr;
    return sink.Finish();
}

bool WriteResourcePicture(const char* path, const CRgbaBitmap& picture)
{
    CIntPoint size = picture.GetSize();
    if (!path || !picture.IsValid() || size.x <= 0 || size.y <= 0)
        return false;
    CRgbaBitmap& locked = const_cast<CRgbaBitmap&>(picture);
    if (!locked.Lock())
        return false;
    CImageHeader header;
    header.m_colorMode = COLOR_MODE_RGB;
    header.m_width = size.x;
    header.m_height = size.y;
    header.m_planes = 4;
    CPictureSource source(picture);
    std::string temporary;
    if (!MakeTempPathBeside(&temporary, path))
    {
        locked.Unlock();
        return false;
    }
    int result = WriteTarga(temporary.c_str(), header, &source, CWriteOptions());
    locked.Unlock();
    // Only a complete file replaces the one there.
    int replaced = 0;
    if (result != FILE_OK || !FileReplaceWithTemporary(temporary.c_str(), path, &replaced))
    {
        if (!replaced)
            FileDelete(temporary.c_str());
        return false;
    }
    return true;
}

void SetResourceImageFolder(const char* folder)
{
    g_images.clear();
    g_folder = folder ? folder : "";
}

CRgbaBitmap* LoadResourceImage(int stringId)
{
    auto it = g_images.find(stringId);
    if (it != g_images.end())
    {
        ++it->second.uses;
        return it->second.picture.get();
    }
    char name[256] = "";
    if (LoadResString(static_cast<UINT>(stringId), name, sizeof(name)) <= 0 ||
        !name[0])
        return nullptr;
    // A name is a file of the folder, never a path that leaves it.
    std::string file(name);
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file == "." || file == "..")
        return nullptr;
    std::string path = g_folder.empty() ? file : g_folder + "/" + file;
    std::unique_ptr<CRgbaBitmap> picture(ReadResourcePicture(path.c_str()));
    if (!picture || !picture->IsValid())
        return nullptr;
    CachedImage& entry = g_images[stringId];
    entry.picture = std::move(picture);
    entry.uses = 1;
    return entry.picture.get();
}

void ReleaseResourceImage(int stringId)
{
    auto it = g_images.find(stringId);
    if (it != g_images.end() && it->second.uses > 0)
        --it->second.uses;
}

int GetResourceImageUseCount(int stringId)
{
    auto it = g_images.find(stringId);
    return it == g_images.end() ? -1 : it->second.uses;
}

void FreeResourceImages()
{
    g_images.clear();
    g_folder.clear();
}
