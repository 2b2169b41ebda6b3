#include "kiln/plugins/acquire_list.h"

#include "kiln/color/color_modes.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/swap_guards.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/plugin_host.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/tiled_image.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{

PlugInAcquireRecord g_acquireRecord;

// The part of a block that lies on the object: the object's rectangle it covers and the
// source columns and rows that lie before it.
struct CBlockWindow
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int skipColumns = 0;
    int skipRows = 0;
};

CBlockWindow ClipToObject(const CObjectLayer* object, const CIntRect& rect)
{
    CBlockWindow window;
    const CIntPoint size = object->GetSize();
    const int left = std::max(rect.left, 0);
    const int top = std::max(rect.top, 0);
    const int right = std::min(rect.right, size.x);
    const int bottom = std::min(rect.bottom, size.y);
    if (right <= left || bottom <= top)
        return window;
    window.left = left;
    window.top = top;
    window.width = right - left;
    window.height = bottom - top;
    window.skipColumns = left - rect.left;
    window.skipRows = top - rect.top;
    return window;
}

std::uint8_t ZeroColorByte(int colorMode, int plane)
{
    if (plane >= GetModeChannelCount(colorMode))
        return 0;
    return static_cast<std::uint8_t>(MakeZeroColor(colorMode).GetChannel(plane) & 255);
}

// The object plane a source plane goes to: an indexed source's plane 0 becomes planes 0 to 2,
// so its further planes (alpha, masks) come after those.
int TargetPlane(int sourceMode, int plane)
{
    return sourceMode == PLUGIN_MODE_INDEXED && plane > 0 ? plane + 2 : plane;
}

int HighestTargetPlane(int sourceMode, int lastPlane)
{
    return sourceMode == PLUGIN_MODE_INDEXED && lastPlane == 0 ? 2
                                                               : TargetPlane(sourceMode, lastPlane);
}

// A row of a bitmap block as bytes: a set bit is black (0), a clear one white (255), the rest of
// the object's row 0.
void ExpandBitmapRow(const std::uint8_t* source, const CBlockWindow& window, int objectWidth,
                     std::uint8_t* rowBuffer)
{
    std::memset(rowBuffer, 0, static_cast<std::size_t>(objectWidth));
    for (int x = 0; x < window.width; ++x)
    {
        const std::int64_t bit = window.skipColumns + x;
        rowBuffer[x] = (source[bit >> 3] >> (7 - (bit & 7))) & 1 ? 0 : 255;
    }
}

} // namespace

PlugInAcquireRecord* GetAcquireRecord()
{
    return &g_acquireRecord;
}

double GetAcquireResolution()
{
    return static_cast<double>(g_acquireRecord.imageHRes) / 65536.0;
}

CPlugInList::~CPlugInList()
{
    for (int i = 0; i < GetCount(); ++i)
        delete GetAt(i);
    RemoveAll(false);
}

int CPlugInList::AddEntry(const char* name, const char* modulePath, std::int32_t entryIndex)
{
    return AddEntry(name, modulePath, entryIndex, nullptr);
}

int CPlugInList::AddEntry(const char* name, const char* modulePath, std::int32_t entryIndex,
                          const char* entryName)
{
    auto* entry = new CPlugInEntry(modulePath, name, entryName, entryIndex, nullptr);
    if (!entry || !entry->IsValid() || !Append(entry))
    {
        delete entry;
        return 0;
    }
    return 1;
}

CPlugInEntry* CPlugInList::GetAt(int i) const
{
    return static_cast<CPlugInEntry*>(CPointerList::GetAt(i));
}

// ---- the row storage ----

int CPlugInList::BeginAcquiredObject(const char* progressTitle, CObjectLayer** object, int columns,
                                     int rows, int colorMode, int planes)
{
    if (object)
        *object = nullptr;
    m_colorMode = colorMode;
    m_segmentRows = 0;
    if (!object)
        return 0;
    const int modePlanes = GetModeChannelCount(colorMode);
    if (columns < MIN_PIXEL_SIZE || columns > MAX_PIXEL_SIZE || rows < MIN_PIXEL_SIZE ||
        rows > MAX_PIXEL_SIZE || modePlanes == 0 || planes < modePlanes ||
        planes > MAX_TILE_CHANNELS)
    {
        ReportSystemError();
        return 0;
    }
    IDocumentApplication* preferences = g_documentApplicationService.Require();
    if (!preferences)
        return 0;
    auto* made = new CObjectLayer(columns, rows, colorMode, MakeWhiteColor(colorMode), planes,
                                  preferences->GetUndoLevels() + 1, 0);
    if (!made || !made->IsValid())
    {
        delete made;
        ReportSystemError();
        return 0;
    }
    // Tiles the module never delivers stay white.
    made->SetFillSource(1);
    if (BeginProgressText(progressTitle, rows * planes, 0))
        m_progressOpen = 1;
    *object = made;
    return 1;
}

int CPlugInList::MapImageMode(int* colorMode)
{
    const PlugInAcquireRecord& record = g_acquireRecord;
    m_sourceImageMode = record.imageMode;
    UINT message = 0;
    switch (record.imageMode)
    {
    case PLUGIN_MODE_BITMAP:
        if (record.depth == 1)
            *colorMode = COLOR_MODE_GRAY;
        else
            message = IDS_ACQUIRE_BITMAP_UNSUPPORTED;
        break;
    case PLUGIN_MODE_GRAY:
        if (record.depth == 8)
            *colorMode = COLOR_MODE_GRAY;
        else
            message = IDS_ACQUIRE_ONLY_8_BIT;
        break;
    case PLUGIN_MODE_INDEXED:
        if (record.depth == 8 && SetPalette(record.redLUT, record.greenLUT, record.blueLUT))
            *colorMode = COLOR_MODE_RGB;
        else
            message = IDS_ACQUIRE_INDEXED_UNSUPPORTED;
        break;
    case PLUGIN_MODE_RGB:
        if (record.depth == 8)
            *colorMode = COLOR_MODE_RGB;
        else
            message = IDS_ACQUIRE_ONLY_8_BIT;
        break;
    case PLUGIN_MODE_CMYK:
        if (record.depth == 8)
            *colorMode = COLOR_MODE_CMYK;
        else
            message = IDS_ACQUIRE_ONLY_8_BIT;
        break;
    default:
        message = IDS_ACQUIRE_UNSUPPORTED_MODEL;
        break;
    }
    if (!message)
        return 1;
    ShowErrorBox(message);
    return 0;
}

int CPlugInList::SetPalette(const std::uint8_t* red, const std::uint8_t* green,
                            const std::uint8_t* blue)
{
    if (!red || !green || !blue)
        return 0;
    std::memcpy(m_palette[0], red, 256);
    std::memcpy(m_palette[1], green, 256);
    std::memcpy(m_palette[2], blue, 256);
    m_hasPalette = 1;
    return 1;
}

int CPlugInList::PutRow(int row, int plane, const std::uint8_t* data, CObjectLayer* object)
{
    int stored = 1;
    if (object)
    {
        const CIntPoint size = object->GetSize();
        stored = row >= 0 && row < size.y && plane >= 0 && plane < object->GetChannelCount() &&
                 data && object->GetLevel0()->PutRow(row, plane, data);
    }
    if (m_progressOpen)
        StepProgress();
    return stored ? 1 : 0;
}

int CPlugInList::PutRowSegment(int firstColumn, int row, int plane, const std::uint8_t* data,
                               int width, CObjectLayer* object)
{
    int stored = 1;
    int rowsPerStep = 1;
    if (object)
    {
        const CIntPoint size = object->GetSize();
        stored = width > 0 && firstColumn >= 0 && firstColumn <= size.x - width && row >= 0 &&
                 row < size.y && plane >= 0 && plane < object->GetChannelCount() && data &&
                 object->GetLevel0()->PutRowSegment(firstColumn, row, plane, width, data);
        if (width > 0)
            rowsPerStep = (size.x + width - 1) / width;
    }
    if (m_progressOpen && ++m_segmentRows >= rowsPerStep)
    {
        m_segmentRows = 0;
        StepProgress();
    }
    return stored ? 1 : 0;
}

int CPlugInList::StoreRow(CObjectLayer* object, int left, int row, int plane,
                          const std::uint8_t* data, int width)
{
    if (left == 0 && width == object->GetSize().x)
        return PutRow(row, plane, data, object);
    return PutRowSegment(left, row, plane, data, width, object);
}

int CPlugInList::StoreIndexedRow(CObjectLayer* object, int left, int row,
                                 const std::uint8_t* source, std::int64_t stride, int width,
                                 std::uint8_t* rowBuffer)
{
    const int objectWidth = object->GetSize().x;
    for (int channel = 0; channel < 3; ++channel)
    {
        std::memset(rowBuffer, ZeroColorByte(m_colorMode, channel),
                    static_cast<std::size_t>(objectWidth));
        for (int x = 0; x < width; ++x)
            rowBuffer[x] = m_palette[channel][source[x * stride]];
        if (!StoreRow(object, left, row, channel, rowBuffer, width))
            return 0;
    }
    return 1;
}

int CPlugInList::PutSinglePlaneRows(CObjectLayer* object, const CIntRect& rect, int plane,
                                    const std::uint8_t* data, std::int32_t rowBytes,
                                    std::int32_t colBytes, std::uint8_t* rowBuffer)
{
    if (!object)
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            PutRow(y, plane, nullptr, nullptr);
        return 1;
    }
    m_blockRefused = 0;
    const int sourceMode = m_sourceImageMode;
    if (plane < 0 || HighestTargetPlane(sourceMode, plane) >= object->GetChannelCount())
        return RefuseBlock();
    const CBlockWindow window = ClipToObject(object, rect);
    if (window.width == 0)
        return 1;
    if (!data || !rowBuffer || rowBytes < 1 || colBytes < 0)
        return RefuseBlock();
    const bool bitmap = sourceMode == PLUGIN_MODE_BITMAP;
    const bool indexed = sourceMode == PLUGIN_MODE_INDEXED;
    // Indexed rows are read one byte apart in a single-plane block.
    const std::int64_t stride = indexed || colBytes == 0 ? 1 : colBytes;
    const std::int64_t lastColumn = static_cast<std::int64_t>(window.skipColumns) + window.width;
    const std::int64_t extent = bitmap ? (lastColumn + 7) / 8 : (lastColumn - 1) * stride + 1;
    if (extent > rowBytes)
        return RefuseBlock();
    const int objectWidth = object->GetSize().x;
    const int target = TargetPlane(sourceMode, plane);
    for (int i = 0; i < window.height; ++i)
    {
        const int row = window.top + i;
        const std::uint8_t* source =
            data + (static_cast<std::int64_t>(window.skipRows) + i) * rowBytes;
        if (bitmap)
        {
            ExpandBitmapRow(source, window, objectWidth, rowBuffer);
            if (!StoreRow(object, window.left, row, plane, rowBuffer, window.width))
                return 0;
            continue;
        }
        source += window.skipColumns * stride;
        if (indexed && plane == 0)
        {
            if (!StoreIndexedRow(object, window.left, row, source, stride, window.width, rowBuffer))
                return 0;
            continue;
        }
        std::memset(rowBuffer, indexed ? 0 : ZeroColorByte(m_colorMode, target),
                    static_cast<std::size_t>(objectWidth));
        for (int x = 0; x < window.width; ++x)
            rowBuffer[x] = source[x * stride];
        if (!StoreRow(object, window.left, row, target, rowBuffer, window.width))
            return 0;
    }
    return 1;
}

int CPlugInList::PutMultiPlaneRows(CObjectLayer* object, const CIntRect& rect, int firstPlane,
                                   int lastPlane, const std::uint8_t* data, std::int32_t rowBytes,
                                   std::int32_t colBytes, std::int32_t planeBytes,
                                   std::uint8_t* rowBuffer)
{
    m_blockRefused = 0;
    if (firstPlane < 0 || lastPlane < firstPlane)
        return RefuseBlock();
    const int planeCount = lastPlane - firstPlane + 1;
    if (!object)
    {
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int p = firstPlane; p <= lastPlane; ++p)
                PutRow(y, p, nullptr, nullptr);
        return 1;
    }
    const int sourceMode = m_sourceImageMode;
    const bool bitmap = sourceMode == PLUGIN_MODE_BITMAP;
    const bool indexed = sourceMode == PLUGIN_MODE_INDEXED;
    if (HighestTargetPlane(sourceMode, bitmap ? 0 : lastPlane) >= object->GetChannelCount())
        return RefuseBlock();
    CBlockWindow window = ClipToObject(object, rect);
    if (window.width == 0)
        return 1;
    if (!data || !rowBuffer || rowBytes < 1 || colBytes < 0 || planeBytes < 0)
        return RefuseBlock();
    const std::int64_t stride = colBytes > 0 ? colBytes : planeCount;
    // No more pixels than a row of the block holds.
    const std::int64_t rowPixels =
        bitmap ? static_cast<std::int64_t>(rowBytes) * 8 : rowBytes / stride;
    window.width =
        static_cast<int>(std::min<std::int64_t>(window.width, rowPixels - window.skipColumns));
    if (window.width <= 0)
        return RefuseBlock();
    const std::int64_t lastColumn = static_cast<std::int64_t>(window.skipColumns) + window.width;
    std::int64_t extent = bitmap ? (lastColumn + 7) / 8 : (lastColumn - 1) * stride + 1;
    if (!bitmap && planeCount > 1)
    {
        // Planes side by side in a row, or each plane a block of rows of its own.
        if (planeBytes < rowBytes)
            extent += static_cast<std::int64_t>(planeCount - 1) * planeBytes;
        else if (planeBytes < static_cast<std::int64_t>(rowBytes) * rect.Height())
            return RefuseBlock();
    }
    if (extent > rowBytes)
        return RefuseBlock();
    const int objectWidth = object->GetSize().x;
    for (int i = 0; i < window.height; ++i)
    {
        const int row = window.top + i;
        const std::uint8_t* source =
            data + (static_cast<std::int64_t>(window.skipRows) + i) * rowBytes;
        if (bitmap)
        {
            ExpandBitmapRow(source, window, objectWidth, rowBuffer);
            if (!StoreRow(object, window.left, row, 0, rowBuffer, window.width))
                return 0;
            continue;
        }
        for (int p = firstPlane; p <= lastPlane; ++p)
        {
            const std::uint8_t* pixels = source +
                                         static_cast<std::int64_t>(p - firstPlane) * planeBytes +
                                         window.skipColumns * stride;
            if (indexed && p == 0)
            {
                if (!StoreIndexedRow(object, window.left, row, pixels, stride, window.width,
                                     rowBuffer))
                    return 0;
                continue;
            }
            const int target = TargetPlane(sourceMode, p);
            std::memset(rowBuffer, indexed ? 0 : ZeroColorByte(m_colorMode, target),
                        static_cast<std::size_t>(objectWidth));
            for (int x = 0; x < window.width; ++x)
                rowBuffer[x] = pixels[x * stride];
            if (!StoreRow(object, window.left, row, target, rowBuffer, window.width))
                return 0;
        }
    }
    return 1;
}

int CPlugInList::OpenAcquiredDocument(CObjectLayer* object, double pixelsPerInch)
{
    if (!object)
        return 0;
    IPlugInHost* host = g_plugInHost.Require();
    if (!host)
    {
        delete object;
        return 0;
    }
    object->SetSelected(1);
    object->SetLocked(host->GetLockImage());
    const CIntPoint size = object->GetSize();
    auto* composition =
        new (std::nothrow) CComposition(size.x, size.y, UNIT_PIXELS, pixelsPerInch, RES_PER_INCH,
                                        m_colorMode, MakeZeroColor(m_colorMode), 0, nullptr);
    if (!composition || !composition->GetCompositeImage() ||
        !composition->AddObject(object, CIntPoint(0, 0)))
    {
        delete object;
        delete composition;
        ReportSystemError();
        return 0;
    }
    // The check shows its own message.
    if (!CheckSwapForComposition(composition))
    {
        delete composition;
        return 0;
    }
    if (!host->OpenAcquiredDocument(composition))
        return 0;
    composition->MarkObjectsModified(1);
    return 1;
}
