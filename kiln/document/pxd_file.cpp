#include "kiln/document/pxd_file.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/anchor_point.h"
#include "kiln/document/brush_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_list.h"
#include "kiln/document/text_block.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/stream_bounds.h"
#include "kiln/foundation/units.h"
#include "kiln/operations/filter_run_record.h"
#include "kiln/operations/lookup_table_store.h"
#include "kiln/operations/operation_journal.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/channel_set.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tiled_image.h"

#include <cstring>

CServiceSlot<IPxdSourceFiles> g_pxdSourceFilesService("pxd source files");
CServiceSlot<IThumbnailRecords> g_thumbnailRecordsService("thumbnail records");

namespace
{

constexpr int LE = ORDER_LITTLE_ENDIAN;
// Limits of what a damaged file may ask to be built.
constexpr int MAX_LEVEL_DIMENSION = 1 << 17;
constexpr int MAX_STORED_CHANNELS = 32;
constexpr int MAX_STORED_UNDO_DEPTH = 64;
constexpr int BLEND_MODE_COUNT = 7;
// The header's resolution unit; the third is what earlier files hold for per centimetre.
constexpr int PXD_UNIT_PER_INCH = 0;
constexpr int PXD_UNIT_PER_CM = 1;
constexpr int PXD_UNIT_PER_CM_EARLIER = 2;

int WriteInt(int file, int value)
{
    return FileWriteInt32(file, value, LE);
}

int ReadInt(int file, int* value)
{
    std::int32_t v = 0;
    if (!FileReadInt32(file, &v, LE))
        return 0;
    *value = v;
    return 1;
}

int ReadFlag(int file, int* flag)
{
    int v = 0;
    if (!ReadInt(file, &v))
        return 0;
    *flag = v != 0 ? 1 : 0;
    return 1;
}

int WritePoint(int file, CIntPoint p)
{
    return WriteInt(file, p.x) && WriteInt(file, p.y);
}

int ReadPoint(int file, CIntPoint* p)
{
    int x = 0, y = 0;
    if (!ReadInt(file, &x) || !ReadInt(file, &y))
        return 0;
    *p = CIntPoint(x, y);
    return 1;
}

int WriteColor(int file, const CColor& c)
{
    for (int i = 0; i < 4; ++i)
        if (!FileWriteUInt16(file, c.m_values[i], LE))
            return 0;
    return 1;
}

int ReadColor(int file, CColor* c)
{
    for (int i = 0; i < 4; ++i)
        if (!FileReadUInt16(file, &c->m_values[i], LE))
            return 0;
    return 1;
}

int WriteMatrix(int file, const CMatrix2x2& m)
{
    return FileWriteFixed(file, m.a11, LE) && FileWriteFixed(file, m.a12, LE) &&
           FileWriteFixed(file, m.a21, LE) && FileWriteFixed(file, m.a22, LE);
}

int ReadMatrix(int file, CMatrix2x2* m)
{
    return FileReadFixed(file, &m->a11, LE) && FileReadFixed(file, &m->a12, LE) &&
           FileReadFixed(file, &m->a21, LE) && FileReadFixed(file, &m->a22, LE);
}

// A text length that the format can hold and the file can still supply.
int IsReadableLength(int file, int length)
{
    return length >= 0 && length < PXD_TEXT_LIMIT && FitsInFile(file, length);
}

// A count of records of at least minBytes each that the file can still supply.
int IsReadableCount(int file, int count, long minBytes)
{
    return count >= 0 && FitsInFile(file, static_cast<long>(count) * minBytes);
}

char* CopyOf(const char* text)
{
    std::size_t n = std::strlen(text);
    char* copy = static_cast<char*>(MemAlloc(n + 1));
    if (copy)
        std::memcpy(copy, text, n + 1);
    return copy;
}

// Document paths are stored in document pixels, as ".pth" files and objects store theirs: a
// scale by the document's pixels per inch would not come back exactly through the whole-unit
// record, and a path read back must equal the one written.
double DocumentPathResolution(const CComposition&)
{
    return PATH_RECORD_RESOLUTION;
}

struct CFileCloser
{
    int m_file;
    ~CFileCloser()
    {
        if (m_file != NO_FILE)
            FileClose(m_file);
    }
};

} // namespace

// --- the record of source files ----------------------------------------------------------------

CPxdRecordEntry::~CPxdRecordEntry()
{
    MemFree(m_path);
}

void CPxdRecordEntry::ReplacePath(char* path)
{
    MemFree(m_path);
    m_path = path;
}

int CPxdRecordEntry::Write(int file) const
{
    int length = static_cast<int>(std::strlen(m_path));
    if (length >= PXD_TEXT_LIMIT)
        return 0;
    return WriteInt(file, length) && FileWrite(file, m_path, length) &&
           WriteInt(file, m_formatId);
}

CPxdRecordEntry* ReadPxdRecordEntry(int file)
{
    int length = 0;
    if (!ReadInt(file, &length) || !IsReadableLength(file, length))
        return nullptr;
    char* path = static_cast<char*>(MemAlloc(static_cast<std::size_t>(length) + 1));
    if (!path)
        return nullptr;
    int format = 0;
    if ((length && !FileRead(file, path, length)) || !ReadInt(file, &format))
    {
        MemFree(path);
        return nullptr;
    }
    path[length] = '\0';
    auto* entry = new CPxdRecordEntry(path, format);
    if (!entry)
        MemFree(path);
    return entry;
}

CPxdRecord::~CPxdRecord()
{
    m_entries.RemoveAll(true);
}

int CPxdRecord::Read(int file)
{
    m_entries.RemoveAll(true);
    int count = 0;
    // An entry is at least its length and its format id.
    if (!ReadInt(file, &count) || !IsReadableCount(file, count, 8))
        return 0;
    for (int i = 0; i < count; ++i)
    {
        CPxdRecordEntry* entry = ReadPxdRecordEntry(file);
        if (!entry || !m_entries.Append(entry))
        {
            delete entry;
            m_entries.RemoveAll(true);
            return 0;
        }
    }
    return 1;
}

int CPxdRecord::Write(int file) const
{
    if (!WriteInt(file, GetCount()))
        return 0;
    for (int i = 0; i < GetCount(); ++i)
        if (!GetEntry(i)->Write(file))
            return 0;
    return 1;
}

int CPxdRecord::AddUnique(int* index, const char* path, int formatId)
{
    *index = 0;
    for (int i = 0; i < GetCount(); ++i)
        if (std::strcmp(GetEntry(i)->GetPath(), path) == 0)
        {
            *index = i + 1;
            return 1;
        }
    char* copy = CopyOf(path);
    if (!copy)
        return 0;
    auto* entry = new CPxdRecordEntry(copy, formatId);
    if (!entry)
    {
        MemFree(copy);
        return 0;
    }
    if (!m_entries.Append(entry))
    {
        delete entry;
        return 0;
    }
    *index = GetCount();
    return 1;
}

int CPxdRecord::Lookup(int index, char** path, int* formatId) const
{
    if (index > GetCount() || index < 1)
        return 1;
    const CPxdRecordEntry* entry = GetEntry(index - 1);
    *path = CopyOf(entry->GetPath());
    *formatId = entry->GetFormatId();
    return *path ? 1 : 0;
}

int WritePxdRecordNames(int file, const CPxdRecord& record)
{
    for (int i = 0; i < record.GetCount(); ++i)
    {
        const char* path = record.GetEntry(i)->GetPath();
        if (!FileWrite(file, path, static_cast<long>(std::strlen(path)) + 1))
            return 0;
    }
    return 1;
}

// --- the object record -------------------------------------------------------------------------

int CObjectLayer::AddSourcesToPxdRecord(CPxdRecord* record)
{
    if (!m_kilnMode)
        return 1;
    if (m_linked && !m_linked->AddSourcesToPxdRecord(record))
        return 0;
    if (m_untransformed && !m_untransformed->AddSourcesToPxdRecord(record))
        return 0;
    if (m_sourcePath && m_sourcePath[0])
        return record->AddUnique(&m_pxdIndex, m_sourcePath, m_sourceFormat);
    return 1;
}

int CObjectLayer::GetPxdProgressCount() const
{
    if (!m_kilnMode)
        return static_cast<int>(GetLevel0TileCount());
    long n = m_sourceRowCount;
    if (m_journal)
        n += m_journal->GetPageCount();
    return static_cast<int>(n);
}

int CObjectLayer::WriteObjectAttributes(int file, int* cancelled)
{
    // The untransformed copy is what is stored; its matrix brings it back on reading.
    const CObjectLayer* stored = m_untransformed ? m_untransformed : this;
    CObjectLayer* linked = m_linked;
    CIntPoint linkedOffset = m_linkedOffset;
    if (!linked && m_untransformed && m_untransformed->m_linked)
    {
        linked = m_untransformed->m_linked;
        linkedOffset = m_untransformed->m_linkedOffset;
    }
    CTextBlock* textBlock = m_textBlock;
    if (!textBlock && m_untransformed)
        textBlock = m_untransformed->m_textBlock;

    int ok = WriteInt(file, m_kilnMode) && WritePoint(file, stored->GetSize()) &&
             WriteInt(file, m_colorMode) && WriteColor(file, m_background) &&
             WriteInt(file, m_channelCount) && WriteInt(file, m_undoDepth) &&
             WriteInt(file, m_pxdIndex) && WriteInt(file, m_sourceOption) &&
             WriteMatrix(file, m_transform) && WriteInt(file, m_interpolate ? 1 : 0) &&
             WriteInt(file, linked ? 1 : 0);
    if (ok && linked)
        ok = WritePoint(file, linkedOffset) && linked->WriteObjectRecord(file, cancelled) &&
             !*cancelled;
    if (ok)
        ok = WriteInt(file, textBlock ? 1 : 0);
    if (ok && textBlock)
        ok = textBlock->Write(file);
    int nameLength = m_name ? static_cast<int>(std::strlen(m_name)) : 0;
    if (ok)
        ok = WriteInt(file, m_selected ? 1 : 0) && WriteInt(file, m_locked ? 1 : 0) &&
             WriteInt(file, m_visible ? 1 : 0) && FileWrite(file, &m_opacity, 1) &&
             WriteInt(file, m_blendMode) && WriteInt(file, nameLength) &&
             (nameLength == 0 || FileWrite(file, m_name, nameLength)) &&
             WriteInt(file, m_fillSource ? 1 : 0) && WriteInt(file, m_strokeTarget) &&
             WriteInt(file, m_redoCount) && WriteInt(file, m_undoCount) &&
             WriteInt(file, m_thumbnail ? 1 : 0);
    if (ok && m_thumbnail)
    {
        IThumbnailRecords* thumbnails = g_thumbnailRecordsService.Require();
        ok = thumbnails && thumbnails->WriteThumbnail(m_thumbnail, file);
    }
    return ok;
}

int CObjectLayer::WriteObjectRecord(int file, int* cancelled)
{
    *cancelled = 0;
    if (!DiscardRedo())
        return 0;
    int ok = WriteObjectAttributes(file, cancelled);
    if (!ok || *cancelled)
        return ok && !*cancelled;
    if (!m_kilnMode)
    {
        CObjectLayer* stored = m_untransformed ? m_untransformed : this;
        return stored->GetLevel0()->WriteTiles(file, cancelled) && !*cancelled;
    }
    return m_journal->WriteStream(file) && m_brushTable->Write(file) &&
           m_polygons->WritePolygonList(file) && m_lookupTables->WriteStream(file) &&
           m_paths->Write(file, PATH_RECORD_RESOLUTION) &&
           m_filterRuns->WriteFilterOpList<CFilterRunRecord>(file) && m_textureNames->WriteStringItemList(file);
}

namespace
{

// What the attributes part holds before the object is made.
struct CStoredHead
{
    int m_kilnMode = 0;
    CIntPoint m_size;
    int m_colorMode = 0;
    CColor m_background;
    int m_channelCount = 0;
    int m_undoDepth = 0;
    int m_pxdIndex = 0;
    int m_sourceOption = 0;
};

int ReadHead(int file, CStoredHead* h)
{
    return ReadFlag(file, &h->m_kilnMode) && ReadPoint(file, &h->m_size) &&
           ReadInt(file, &h->m_colorMode) && ReadColor(file, &h->m_background) &&
           ReadInt(file, &h->m_channelCount) && ReadInt(file, &h->m_undoDepth) &&
           ReadInt(file, &h->m_pxdIndex) && ReadInt(file, &h->m_sourceOption);
}

// Values a damaged file could give that no object can be made with.
int IsPlausibleHead(const CStoredHead& h)
{
    const int modes[] = {COLOR_MODE_RGB, COLOR_MODE_CMYK, COLOR_MODE_GRAY, COLOR_MODE_INDEXED};
    int modeOk = 0;
    for (int m : modes)
        modeOk |= h.m_colorMode == m;
    return modeOk && h.m_size.x > 0 && h.m_size.y > 0 && h.m_size.x <= MAX_LEVEL_DIMENSION &&
           h.m_size.y <= MAX_LEVEL_DIMENSION &&
           h.m_channelCount >= GetModeChannelCount(h.m_colorMode) &&
           h.m_channelCount <= MAX_STORED_CHANNELS && h.m_undoDepth >= 1 &&
           h.m_undoDepth <= MAX_STORED_UNDO_DEPTH;
}

// Every tile read has the object's channels in its colour mode, as the kernels expect.
int HasChannelsOf(CObjectLayer* object)
{
    CTiledImage* level = object->GetLevel0();
    for (int r = 0; r < level->GetTileRows(); ++r)
        for (int c = 0; c < level->GetTileColumns(); ++c)
        {
            CTileChannelSet* set = level->GetState(c, r, 0);
            if (!set || set->GetChannelCount() != object->GetChannelCount() ||
                set->GetColorMode() != object->GetColorMode())
                return 0;
        }
    return 1;
}

int Clamp(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

} // namespace

CObjectLayer* ReadObjectRecordBody(int file, CPxdRecord* record, int* cancelled)
{
    CStoredHead head;
    if (!ReadHead(file, &head) || !IsPlausibleHead(head))
        return nullptr;
    char* sourcePath = nullptr;
    int formatId = FILE_FORMAT_LRG;
    if (head.m_pxdIndex > 0 && record && !record->Lookup(head.m_pxdIndex, &sourcePath, &formatId))
        return nullptr;
    CObjectLayer* object = nullptr;
    if (sourcePath)
    {
        if (IPxdSourceFiles* sources = g_pxdSourceFilesService.Require())
            object = sources->OpenImageFileAsObject(sourcePath, formatId, head.m_undoDepth,
                                                    head.m_sourceOption, head.m_kilnMode);
        MemFree(sourcePath);
    }
    else
        object = new CObjectLayer(head.m_size.x, head.m_size.y, head.m_colorMode,
                                  head.m_background, head.m_channelCount, head.m_undoDepth,
                                  head.m_kilnMode);
    if (!object)
        return nullptr;
    if (!object->IsValid())
    {
        delete object;
        return nullptr;
    }
    object->m_pxdIndex = head.m_pxdIndex;
    object->m_sourceOption = head.m_sourceOption;

    CMatrix2x2 transform;
    int interpolate = 0;
    int ok = ReadMatrix(file, &transform) && ReadFlag(file, &interpolate);
    int hasLinked = 0;
    if (ok)
        ok = ReadFlag(file, &hasLinked);
    if (ok && hasLinked)
    {
        CIntPoint offset;
        ok = ReadPoint(file, &offset);
        CObjectLayer* linked = ok ? ReadObjectRecord(file, record, cancelled) : nullptr;
        if (linked && *cancelled)
        {
            delete linked;
            linked = nullptr;
        }
        ok = linked != nullptr;
        if (ok)
            object->SetLinkedObject(linked, offset);
    }
    int hasText = 0;
    if (ok && !*cancelled)
        ok = ReadFlag(file, &hasText);
    if (ok && hasText)
    {
        CTextBlock* block = ReadTextBlock(file);
        ok = block != nullptr;
        if (ok)
            object->SetTextBlock(block);
    }
    if (ok && !*cancelled)
    {
        int selected = 0, locked = 0, visible = 0, blend = 0;
        std::uint8_t opacity = 0;
        ok = ReadFlag(file, &selected) && ReadFlag(file, &locked) && ReadFlag(file, &visible) &&
             FileRead(file, &opacity, 1) && ReadInt(file, &blend);
        if (ok)
        {
            object->m_selected = selected;
            object->m_locked = locked;
            object->m_visible = visible;
            object->m_opacity = opacity;
            object->m_blendMode = Clamp(blend, 0, BLEND_MODE_COUNT - 1);
        }
    }
    int nameLength = 0;
    if (ok && !*cancelled)
        ok = ReadInt(file, &nameLength) && IsReadableLength(file, nameLength);
    if (ok && nameLength > 0)
    {
        char* text = static_cast<char*>(MemAlloc(static_cast<std::size_t>(nameLength) + 1));
        ok = text != nullptr;
        if (ok)
        {
            std::memset(text, 0, static_cast<std::size_t>(nameLength) + 1);
            ok = FileRead(file, text, nameLength) && object->SetName(text);
            MemFree(text);
        }
    }
    if (ok && !*cancelled)
    {
        int fill = 0, strokeTarget = 0, redo = 0, undo = 0, hasThumbnail = 0;
        ok = ReadFlag(file, &fill) && ReadInt(file, &strokeTarget) && ReadInt(file, &redo) &&
             ReadInt(file, &undo) && ReadFlag(file, &hasThumbnail);
        if (ok)
        {
            object->SetFillSource(fill);
            object->m_strokeTarget = strokeTarget ? 1 : 0;
            // A history keeps at most depth - 1 steps on either side of the present.
            const int most = object->m_undoDepth - 1;
            object->m_redoCount = Clamp(redo, 0, most);
            object->m_undoCount = Clamp(undo, 0, most - object->m_redoCount);
        }
        if (ok && hasThumbnail)
        {
            IThumbnailRecords* thumbnails = g_thumbnailRecordsService.Require();
            CThumbnail* thumbnail = thumbnails ? thumbnails->ReadThumbnail(file) : nullptr;
            ok = thumbnail != nullptr;
            if (ok)
                object->m_thumbnail = thumbnail;
        }
    }
    // The stored object is the untransformed one: its data is read into the copy the transform
    // keeps, and its history already holds the transformed geometry. The attributes are in
    // first, so the copy is made with the object's fill source.
    if (ok && !*cancelled && !transform.IsIdentity())
    {
        const CIntPoint extent = CMatrix2x2::TransformedExtent(transform, head.m_size);
        if (transform.IsSingular() || extent.x > MAX_LEVEL_DIMENSION ||
            extent.y > MAX_LEVEL_DIMENSION)
        {
            delete object;
            return nullptr;
        }
        ok = object->TransformObjectLevels(transform, interpolate, cancelled);
        object->SetModified(0);
        if (*cancelled)
            ok = 0;
    }
    else if (ok)
        object->m_interpolate = interpolate;
    if (!ok)
    {
        delete object;
        return nullptr;
    }
    return object;
}

CObjectLayer* ReadObjectRecord(int file, CPxdRecord* record, int* cancelled)
{
    *cancelled = 0;
    CObjectLayer* object = ReadObjectRecordBody(file, record, cancelled);
    if (!object)
        return nullptr;
    if (*cancelled)
    {
        delete object;
        return nullptr;
    }
    int ok;
    if (object->m_kilnMode)
    {
        ok = object->m_journal->ReadStream(file) && object->m_brushTable->Read(file) &&
             object->m_polygons->ReadPolygonList(file) &&
             object->m_lookupTables->ReadStream(file) &&
             object->m_paths->Read(file, PATH_RECORD_RESOLUTION);
        if (ok)
            object->m_paths->UpdateBounds(object);
        ok = ok && object->m_filterRuns->ReadFilterOpList<CFilterRunRecord>(file) &&
             object->m_textureNames->ReadStringItemList(file);
    }
    else
    {
        CObjectLayer* stored = object->m_untransformed ? object->m_untransformed : object;
        ok = stored->GetLevel0()->ReadTiles(file, cancelled);
        // A stop keeps the tiles read so far; the caller sees the flag.
        if (!ok && *cancelled)
            ok = 1;
        if (ok && !*cancelled)
            ok = HasChannelsOf(stored);
    }
    if (!ok)
    {
        delete object;
        return nullptr;
    }
    return object;
}

// --- the document file -------------------------------------------------------------------------

namespace
{

int WritePxdBody(CComposition* composition, int file, int* cancelled)
{
    CObjectLayer* composite = composition->GetCompositeImage();
    CColorTable* table = composition->GetColorTable();
    CIntPoint size = composite->GetSize();
    int ok = FileWrite(file, PXD_SIGNATURE, sizeof PXD_SIGNATURE) && WriteInt(file, PXD_VERSION) &&
             WriteInt(file, size.x) && WriteInt(file, size.y) &&
             WriteInt(file, composition->GetDocumentUnit()) &&
             FileWriteFixed(file, composition->GetResolution(), LE) &&
             WriteInt(file, composition->GetResolutionUnit() == RES_PER_CM ? PXD_UNIT_PER_CM
                                                                           : PXD_UNIT_PER_INCH) &&
             WriteInt(file, composition->GetColorMode()) &&
             WriteInt(file, composition->IsKilnMode() ? 1 : 0) && WriteInt(file, table ? 1 : 0) &&
             (!table || table->Write(file));
    if (!ok)
        return 0;
    CPxdRecord record;
    for (int i = 0; ok && i < composition->GetObjectCount(); ++i)
        ok = composition->GetObject(i)->AddSourcesToPxdRecord(&record);
    ok = ok && record.Write(file) && WriteInt(file, composition->GetPxdProgressTotal()) &&
         WriteInt(file, composition->GetObjectCount()) &&
         composition->GetPathList()->Write(file, DocumentPathResolution(*composition)) &&
         WriteInt(file, composition->GetCurrentPathIndex()) &&
         WriteInt(file, composition->GetClippingPathIndex());
    if (!ok)
        return 0;
    BeginProgress(IDS_WRITING_FILE, composition->GetPxdProgressTotal(), 0);
    for (int i = 0; ok && !*cancelled && i < composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = composition->GetObject(i);
        ok = WritePoint(file, object->GetPositionAtLevel(0)) &&
             object->WriteObjectRecord(file, cancelled);
    }
    EndProgress();
    return ok && !*cancelled && WritePxdRecordNames(file, record);
}

// The stored resolution unit as a ResolutionUnit; false for a number no writer gave it. Files
// written while documents took the formats' numbers over hold 2 for per centimetre.
bool ReadStoredResolutionUnit(int stored, int* unit)
{
    switch (stored)
    {
    case PXD_UNIT_PER_INCH:
        *unit = RES_PER_INCH;
        return true;
    case PXD_UNIT_PER_CM:
    case PXD_UNIT_PER_CM_EARLIER:
        *unit = RES_PER_CM;
        return true;
    default:
        return false;
    }
}

int IsPlausibleDocument(int width, int height, int colorMode, int unit)
{
    return width > 0 && height > 0 && width <= MAX_LEVEL_DIMENSION &&
           height <= MAX_LEVEL_DIMENSION &&
           (colorMode == COLOR_MODE_RGB || colorMode == COLOR_MODE_CMYK ||
            colorMode == COLOR_MODE_GRAY || colorMode == COLOR_MODE_INDEXED) &&
           unit >= 0 && unit <= 4;
}

} // namespace

int WritePxdFile(CComposition* composition, const char* path, int* cancelled)
{
    *cancelled = 0;
    if (!composition || !composition->GetCompositeImage())
        return 0;
    return ReplaceFileThrough(path,
                              [&](int file) { return WritePxdBody(composition, file, cancelled); });
}

namespace
{

// The document read, or null with the reason in *reason: a string id, or 0 for the system's
// text of the file layer's last failure.
CComposition* ReadPxdDocument(const char* path, int* cancelled, unsigned* reason)
{
    *cancelled = 0;
    *reason = 0;
    CFileCloser closer{NO_FILE};
    if (!path || !FileOpen(&closer.m_file, path, OPEN_READ))
        return nullptr;
    const int file = closer.m_file;
    char signature[sizeof PXD_SIGNATURE];
    *reason = IDS_UNKNOWN_FORMAT;
    if (!FileRead(file, signature, sizeof signature) ||
        std::memcmp(signature, PXD_SIGNATURE, sizeof signature) != 0)
        return nullptr;
    // From here on a file that fails is damaged, unless the system says otherwise.
    *reason = IDS_DAMAGED_FILE;
    int version = 0, width = 0, height = 0, unit = 0, storedUnit = 0, colorMode = 0;
    int resolutionUnit = RES_PER_INCH;
    int kilnMode = 0, hasTable = 0;
    double resolution = 0.0;
    if (!ReadInt(file, &version) || !ReadInt(file, &width) || !ReadInt(file, &height) ||
        !ReadInt(file, &unit) || !FileReadFixed(file, &resolution, LE) ||
        !ReadInt(file, &storedUnit) || !ReadInt(file, &colorMode) || !ReadFlag(file, &kilnMode) ||
        !ReadFlag(file, &hasTable))
        return nullptr;
    CColorTable* table = nullptr;
    if (hasTable)
    {
        table = new CColorTable;
        if (!table || !table->Read(file))
        {
            delete table;
            return nullptr;
        }
    }
    // Kiln-mode files hold byte orders and source links of the platform that wrote them.
    int versionOk = kilnMode ? version == PXD_VERSION
                             : (version == PXD_VERSION || version == PXD_VERSION_MAC);
    if (!versionOk)
    {
        delete table;
        const bool mac = kilnMode && version == PXD_VERSION_MAC;
        *reason = mac ? IDS_CANNOT_READ_MAC_KILN : IDS_UNKNOWN_FORMAT;
        return nullptr;
    }
    if (!IsPlausibleDocument(width, height, colorMode, unit) ||
        !ReadStoredResolutionUnit(storedUnit, &resolutionUnit) ||
        (colorMode == COLOR_MODE_INDEXED) != (table != nullptr) || !(resolution > 0.0))
    {
        delete table;
        return nullptr;
    }
    CPxdRecord record;
    if (!record.Read(file))
    {
        delete table;
        return nullptr;
    }
    if (record.GetCount() > 0)
    {
        IPxdSourceFiles* sources = g_pxdSourceFilesService.Require();
        if (!sources || !sources->RelinkPxdSources(&record, path))
        {
            delete table;
            *reason = IDS_SOURCE_NOT_FOUND;
            return nullptr;
        }
        // Looking for the sources is no failure of this file.
        ClearFileError();
    }
    int progressTotal = 0, objectCount = 0;
    // An object record is far longer than its position.
    if (!ReadInt(file, &progressTotal) || !ReadInt(file, &objectCount) ||
        !IsReadableCount(file, objectCount, 8))
    {
        delete table;
        return nullptr;
    }
    auto* composition = new CComposition(width, height, unit, resolution, resolutionUnit,
                                         colorMode, MakeZeroColor(colorMode), kilnMode, table);
    if (!composition)
    {
        delete table;
        *reason = IDS_OUT_OF_MEMORY;
        return nullptr;
    }
    int ok = composition->GetCompositeImage() != nullptr &&
             composition->GetPathList()->Read(file, DocumentPathResolution(*composition));
    int current = -1, clipping = -1;
    ok = ok && ReadInt(file, &current) && ReadInt(file, &clipping);
    if (ok)
    {
        const int paths = composition->GetPathList()->GetCount();
        composition->SetCurrentPathIndex(current >= 0 && current < paths ? current : -1);
        composition->SetClippingPathIndex(clipping >= 0 && clipping < paths ? clipping : -1);
        BeginProgress(IDS_READING_FILE, progressTotal, 0);
        for (int i = 0; ok && !*cancelled && i < objectCount; ++i)
        {
            CIntPoint position;
            ok = ReadPoint(file, &position);
            CObjectLayer* object = ok ? ReadObjectRecord(file, &record, cancelled) : nullptr;
            ok = object != nullptr && object->IsValid() &&
                 object->GetColorMode() == colorMode && object->IsKilnMode() == kilnMode;
            if (ok)
                ok = composition->AddObject(object, position);
            if (!ok)
                delete object;
        }
        EndProgress();
    }
    if (!ok)
    {
        delete composition;
        *cancelled = 0;
        return nullptr;
    }
    return composition;
}

} // namespace

CComposition* ReadPxdFile(const char* path, int* cancelled)
{
    const int said = GetErrorBoxCount();
    ClearFileError();
    unsigned reason = 0;
    CComposition* composition = ReadPxdDocument(path, cancelled, &reason);
    // Said once, unless a step below has said why already or the user stopped it.
    if (composition || *cancelled || GetErrorBoxCount() != said || ReportSwapShortfall())
        return composition;
    char text[256];
    if (reason == 0 || (reason == IDS_DAMAGED_FILE && GetFileError() != 0))
        GetFileErrorText(text, sizeof text, IDS_FILE_NOT_OPENED);
    else
        LoadResString(reason, text, sizeof text);
    ReportOpenFailure(path, text);
    return nullptr;
}
