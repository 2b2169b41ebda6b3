#include "kiln/formats/dispatch.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/compositing.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/pointer_list.h"
#include "kiln/foundation/settings.h"
#include "kiln/formats/codecs.h"
#include "kiln/formats/eps_format.h"
#include "kiln/formats/file_identity.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/gif_format.h"
#include "kiln/formats/photocd_format.h"
#include "kiln/formats/pict_format.h"
#include "kiln/formats/psd_format.h"
#include "kiln/formats/scitex_format.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tiled_image.h"

#include <cerrno>
#include <memory>
#include <string>

namespace
{

// The feature the last read found unsupported, and in which file.
struct CUnsupportedNote
{
    std::string m_path;
    std::string m_feature;
};
CUnsupportedNote g_unsupportedNote;

// Hands everything on to the reader's sink and keeps the unsupported feature it is told of.
class CNotingSink final : public IImageSink
{
public:
    explicit CNotingSink(IImageSink* sink) : m_sink(sink) {}
    int BeginImage(const CImageHeader& header) override { return m_sink->BeginImage(header); }
    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        return m_sink->PutRow(row, channel, bytes);
    }
    int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) override
    {
        return m_sink->PutRowInterlaced(row, channel, bytes, pass);
    }
    bool IsCancelled() override { return m_sink->IsCancelled(); }
    void NoteUnsupportedFeature(const char* feature) override
    {
        m_feature = feature ? feature : "";
        m_sink->NoteUnsupportedFeature(feature);
    }

    std::string m_feature;

private:
    IImageSink* m_sink;
};

int ReadWithReader(int format, const char* path, IImageSink* sink, int readerOption)
{
    switch (format)
    {
    case FILE_FORMAT_BMP:
        return ReadBmp(path, sink);
    case FILE_FORMAT_TARGA:
        return ReadTarga(path, sink);
    case FILE_FORMAT_PNG:
        return ReadPng(path, sink);
    case FILE_FORMAT_JPEG:
        return ReadJpeg(path, sink);
    case FILE_FORMAT_TIFF:
        return ReadTiff(path, sink);
    case FILE_FORMAT_GIF:
        return ReadGif(path, sink);
    case FILE_FORMAT_PHOTOSHOP:
        return ReadPhotoshop(path, sink);
    case FILE_FORMAT_PICT:
        return ReadPict(path, sink);
    case FILE_FORMAT_SCITEX:
        return ReadScitex(path, sink);
    case FILE_FORMAT_EPS:
        return ReadEps(path, sink);
    case FILE_FORMAT_PHOTO_CD:
        return ReadPhotoCd(path, sink, readerOption);
    default:
        return FILE_INVALID_FORMAT;
    }
}

} // namespace

int ReadImageFile(int format, const char* path, IImageSink* sink, int readerOption)
{
    g_unsupportedNote = CUnsupportedNote();
    CNotingSink noting(sink);
    int result = ReadWithReader(format, path, &noting, readerOption);
    if (result == FILE_INVALID_FORMAT && !noting.m_feature.empty() && path)
    {
        g_unsupportedNote.m_path = path;
        g_unsupportedNote.m_feature = noting.m_feature;
    }
    return result;
}

const char* GetUnsupportedFeature(const char* path)
{
    if (!path || g_unsupportedNote.m_path != path)
        return "";
    return g_unsupportedNote.m_feature.c_str();
}

int WriteImageFile(int format, const char* path, const CImageHeader& header,
                   IImageSource* source, const CWriteOptions& options)
{
    switch (format)
    {
    case FILE_FORMAT_BMP:
        return WriteBmp(path, header, source, options);
    case FILE_FORMAT_TARGA:
        return WriteTarga(path, header, source, options);
    case FILE_FORMAT_PNG:
        return WritePng(path, header, source, options);
    case FILE_FORMAT_JPEG:
        return WriteJpeg(path, header, source, options);
    case FILE_FORMAT_TIFF:
        return WriteTiff(path, header, source, options);
    case FILE_FORMAT_GIF:
        return WriteGif(path, header, source, options);
    case FILE_FORMAT_PHOTOSHOP:
        return WritePhotoshop(path, header, source, options);
    case FILE_FORMAT_PICT:
        return WritePict(path, header, source, options);
    case FILE_FORMAT_SCITEX:
        return WriteScitex(path, header, source, options);
    case FILE_FORMAT_EPS:
        return WriteEps(path, header, source, options);
    case FILE_FORMAT_DCS:
        return WriteDcs(path, header, source, options);
    default:
        return FILE_INVALID_FORMAT;
    }
}

namespace
{

// Why a file failed, for the message that names it: the system's text where the file layer
// kept one, else the text of the result code.
void ResultReason(int code, char* reason, int size)
{
    switch (code)
    {
    case FILE_CANNOT_OPEN:
        GetFileErrorText(reason, size, IDS_FILE_NOT_OPENED);
        break;
    case FILE_CANNOT_READ:
        GetFileErrorText(reason, size, 1005);
        break;
    case FILE_CANNOT_WRITE:
        GetFileErrorText(reason, size, IDS_FILE_NOT_WRITTEN);
        break;
    case FILE_OUT_OF_MEMORY:
        LoadResString(1002, reason, size);
        break;
    case FILE_INVALID_FORMAT:
        LoadResString(1004, reason, size);
        break;
    default:
        LoadResString(1005, reason, size);
        break;
    }
}

bool IsReported(int code)
{
    return code == FILE_OK || code == FILE_CANCELLED || code == FILE_ALREADY_REPORTED;
}

} // namespace

void ReportFileResult(int code, const char* path)
{
    if (IsReported(code))
        return;
    // Memory that ran out because the swap could not grow is the swap's to explain.
    if (code == FILE_OUT_OF_MEMORY && ReportSwapShortfall())
        return;
    // A valid file with a feature its reader does not read says which.
    if (code == FILE_INVALID_FORMAT && *GetUnsupportedFeature(path))
    {
        char name[PATH_BUFFER];
        GetFileNamePart(name, path);
        ShowErrorBox(1009, name, GetUnsupportedFeature(path));
        return;
    }
    char reason[256];
    ResultReason(code, reason, sizeof reason);
    if (code == FILE_CANNOT_WRITE)
        ReportWriteFailure(path, reason);
    else
        ReportOpenFailure(path, reason);
}

void ReportWriteResult(int code, const char* path)
{
    if (IsReported(code))
        return;
    if (code == FILE_OUT_OF_MEMORY && ReportSwapShortfall())
        return;
    char reason[256];
    ResultReason(code == FILE_CANNOT_OPEN ? FILE_CANNOT_WRITE : code, reason, sizeof reason);
    ReportWriteFailure(path, reason);
}

void ReadEpsChoiceSettings(CWriteOptions* options)
{
    options->m_epsBinary = ReadSettingBool(IDS_KEY_EPS_BINARY, 1) ? 1 : 0;
    options->m_epsPreview = ReadSettingBool(IDS_KEY_EPS_PREVIEW, 1) ? 1 : 0;
    options->m_epsClip = ReadSettingBool(IDS_KEY_EPS_CLIP, 1) ? 1 : 0;
}

void WriteEpsChoiceSettings(const CWriteOptions& options)
{
    WriteSettingBool(IDS_KEY_EPS_BINARY, options.m_epsBinary);
    WriteSettingBool(IDS_KEY_EPS_PREVIEW, options.m_epsPreview);
    WriteSettingBool(IDS_KEY_EPS_CLIP, options.m_epsClip);
}

int StoreFilePreview(CRgbaBitmap*, const char*)
{
    return 1;
}

int SetFileTypeInfo(const char*, int)
{
    return 1;
}

namespace
{

// Rows from a reader into level 0 of a new object made when the image is announced.
class CObjectSink final : public IImageSink
{
public:
    CObjectSink(int undoDepth, int kilnMode, int* cancel)
        : m_undoDepth(undoDepth), m_kilnMode(kilnMode), m_cancel(cancel)
    {
    }

    int BeginImage(const CImageHeader& header) override
    {
        if (m_object)
            return FILE_CORRUPTED;
        int mode = header.m_colorMode;
        int base = mode == COLOR_MODE_INDEXED ? 1 : GetModeChannelCount(mode);
        if (mode < 0 || mode >= COLOR_MODE_COUNT || header.m_width <= 0 ||
            header.m_height <= 0 || header.m_width > MAX_IMAGE_SIDE ||
            header.m_height > MAX_IMAGE_SIDE || header.m_planes < base ||
            header.m_planes > MAX_IMAGE_PLANES ||
            (mode == COLOR_MODE_INDEXED && !header.m_colorTable))
            return FILE_INVALID_FORMAT;
        m_header = header;
        m_header.m_colorTable = nullptr;
        if (header.m_colorTable)
        {
            m_table.reset(header.m_colorTable->Clone());
            if (!m_table)
                return FILE_OUT_OF_MEMORY;
        }
        m_object.reset(new CObjectLayer(header.m_width, header.m_height, mode,
                                                       CColor(255, 255, 255, 0), header.m_planes,
                                                       m_undoDepth, m_kilnMode));
        if (!m_object || !m_object->IsValid())
        {
            m_object.reset();
            return FILE_OUT_OF_MEMORY;
        }
        m_level = m_object->GetLevel0();
        return FILE_OK;
    }
    int PutRow(int row, int channel, const std::uint8_t* bytes) override
    {
        if (!Inside(row, channel))
            return FILE_CORRUPTED;
        return m_level->PutRow(row, channel, bytes) ? FILE_OK : FILE_OUT_OF_MEMORY;
    }
    int PutRowInterlaced(int row, int channel, const std::uint8_t* bytes, int pass) override
    {
        if (!Inside(row, channel) || pass < 1 || pass > 7)
            return FILE_CORRUPTED;
        return m_level->PutRowInterlaced(row, channel, bytes, pass) ? FILE_OK
                                                                    : FILE_OUT_OF_MEMORY;
    }
    bool IsCancelled() override { return m_cancel && *m_cancel; }

    // The file's alpha is the object's transparency: its channel is marked as the coverage
    // that the compositing reads, in every tile of every level, once all of them are made.
    void MarkAlphaAsTransparency()
    {
        int mode = m_header.m_colorMode;
        int alpha = mode == COLOR_MODE_INDEXED ? 1 : GetModeChannelCount(mode);
        if (!m_object || !m_header.m_alpha || alpha >= m_header.m_planes)
            return;
        for (int i = 0; i < m_object->GetLevelCount(); ++i)
        {
            CTiledImage* level = m_object->GetLevel(i);
            for (int r = 0; r < level->GetTileRows(); ++r)
                for (int c = 0; c < level->GetTileColumns(); ++c)
                    if (CTileStateStack* stack = level->GetTileStackAt(CIntPoint(c, r)))
                        stack->SetChannelBit0(alpha, true);
        }
    }

    std::unique_ptr<CObjectLayer> m_object;
    std::unique_ptr<CColorTable> m_table;
    CImageHeader m_header;

private:
    bool Inside(int row, int channel) const
    {
        return m_level && row >= 0 && row < m_header.m_height && channel >= 0 &&
               channel < m_header.m_planes;
    }

    int m_undoDepth;
    int m_kilnMode;
    int* m_cancel;
    CTiledImage* m_level = nullptr;
};

// Rows of one level, brought up to date one band of tile rows at a time as the writer reaches
// it: replayed from the object's history, composited from the objects, or taken as they are.
class CLevelRowSource final : public IImageSource
{
public:
    CLevelRowSource(CObjectLayer* object, int levelIndex, int rowSource,
                    const CCompositeRender* composition, int* cancel)
        : m_object(object), m_level(object->GetLevel(levelIndex)), m_levelIndex(levelIndex),
          m_rowSource(rowSource), m_composition(composition), m_cancel(cancel)
    {
    }

    int GetRow(int row, int channel, std::uint8_t* buffer) override
    {
        if (row < 0 || row >= m_level->GetHeight())
            return FILE_CORRUPTED;
        int band = row >> 7;
        if (band != m_band)
        {
            ReleaseBand();
            int r = PrepareBand(band);
            if (r != FILE_OK)
                return r;
            m_band = band;
        }
        return m_level->GetRow(row, channel, buffer) ? FILE_OK : FILE_OUT_OF_MEMORY;
    }
    bool IsCancelled() override { return m_cancel && *m_cancel; }

    // A composite rendered band by band for the file keeps one band of tile rows: the band
    // left behind is dropped and marked for rendering again, so the file's size never sets the
    // memory used. An object's tiles are its pixels, and a composite rendered beforehand is the
    // caller's; both stay.
    void ReleaseBand()
    {
        if (m_band < 0 || m_rowSource != ROW_SOURCE_COMPOSITE)
            return;
        m_level->ReleaseTileRow(m_band);
        CLevelCompositor compositor(m_level);
        if (compositor.HasMaps())
            compositor.InvalidateTileRow(m_band, true);
        m_band = -1;
    }

private:
    int PrepareBand(int band)
    {
        int columns = m_level->GetTileColumns();
        if (m_rowSource == ROW_SOURCE_OBJECT)
        {
            for (int column = 0; column < columns; ++column)
                if (!m_object->UpdateTile(CIntPoint(column, band), m_levelIndex, nullptr))
                    return FILE_OUT_OF_MEMORY;
        }
        else if (m_rowSource == ROW_SOURCE_COMPOSITE)
        {
            int cancelled = 0;
            CLevelCompositor compositor(m_level);
            if (!compositor.RenderTileRowSpan(band, 0, columns - 1, m_composition->m_objects,
                                              m_levelIndex, m_composition->m_background, 0, 1,
                                              &cancelled, 0, m_composition->m_matteIndex))
                return cancelled ? FILE_CANCELLED : FILE_OUT_OF_MEMORY;
            if (cancelled)
            {
                if (m_cancel)
                    *m_cancel = 1;
                return FILE_CANCELLED;
            }
        }
        return FILE_OK;
    }

    CObjectLayer* m_object;
    CTiledImage* m_level;
    int m_levelIndex;
    int m_rowSource;
    const CCompositeRender* m_composition;
    int* m_cancel;
    int m_band = -1;
};

// Whether writing the path would replace a file an object still reads its tiles from.
bool WouldOverwriteSource(const char* path, const CObjectLayer* object)
{
    if (!object || !object->IsKilnMode())
        return false;
    const std::string source = object->GetSourcePath();
    return !source.empty() && IsSameFile(path, source.c_str());
}

} // namespace

CObjectLayer* ImportImageFile(const char* path, int undoDepth, int format, int kilnMode,
                              int* colorMode, double* resolution, int* resolutionUnit,
                              int readerOption, int* cancel, CColorTable** colorTable)
{
    if (colorTable)
        *colorTable = nullptr;
    if (!HasImageReader(format))
    {
        ReportFileResult(FILE_INVALID_FORMAT, path);
        return nullptr;
    }
    CObjectSink sink(undoDepth, kilnMode, cancel);
    ClearFileError();
    int result = ReadImageFile(format, path, &sink, readerOption);
    if (result == FILE_OK && !sink.m_object)
        result = FILE_CORRUPTED;
    if (result == FILE_OK && kilnMode)
    {
        int cancelled = 0;
        if (!sink.m_object->BuildReducedLevels(1, &cancelled, nullptr))
            result = cancelled ? FILE_CANCELLED : FILE_OUT_OF_MEMORY;
    }
    if (result == FILE_OK)
        sink.MarkAlphaAsTransparency();
    if (result != FILE_OK)
    {
        if (result == FILE_CANCELLED && cancel)
            *cancel = 1;
        ReportFileResult(result, path);
        return nullptr;
    }
    if (colorMode)
        *colorMode = sink.m_header.m_colorMode;
    if (resolution)
        *resolution = sink.m_header.m_resolution;
    if (resolutionUnit)
        *resolutionUnit = sink.m_header.m_resolutionUnit;
    if (colorTable)
        *colorTable = sink.m_table.release();
    return sink.m_object.release();
}

int ExportImageFile(CObjectLayer* composite, const char* path, int format, int channelCount,
                    int colorMode, int resolutionUnit, double resolution, int level, int* cancel,
                    int rowSource, const CCompositeRender* composition,
                    const CPathCollection* clipPath, const CColorTable* colorTable,
                    const CWriteOptions* options)
{
    if (cancel)
        *cancel = 0;
    ClearFileError();
    if (!composite || !path || !*path || level < 0 || level >= composite->GetLevelCount() ||
        (rowSource == ROW_SOURCE_COMPOSITE && (!composition || !composition->m_objects)) ||
        rowSource < ROW_SOURCE_OBJECT || rowSource > ROW_SOURCE_COMPOSITE)
    {
        ReportWriteResult(FILE_CANNOT_WRITE, path);
        return 0;
    }
    if (!HasImageWriter(format) || !FormatSupportsImage(format, colorMode, channelCount, 0) ||
        (colorMode == COLOR_MODE_INDEXED && !colorTable))
    {
        ReportWriteResult(FILE_INVALID_FORMAT, path);
        return 0;
    }
    // A file is compared with the sources by what it is, not by how it is spelt.
    bool ownSource = WouldOverwriteSource(path, composite);
    if (rowSource == ROW_SOURCE_COMPOSITE)
        for (int i = 0; !ownSource && i < composition->m_objects->GetCount(); ++i)
            ownSource = WouldOverwriteSource(
                path, static_cast<const CObjectLayer*>(composition->m_objects->GetAt(i)));
    if (ownSource)
    {
        char name[PATH_BUFFER];
        GetFileNamePart(name, path);
        ShowErrorBox(1023, name);
        return 0;
    }
    CImageHeader header;
    header.m_colorMode = colorMode;
    header.m_width = composite->GetLevel(level)->GetWidth();
    header.m_height = composite->GetLevel(level)->GetHeight();
    header.m_planes = channelCount;
    header.m_resolution = resolution;
    header.m_resolutionUnit = resolutionUnit;
    header.m_colorTable = colorTable;
    CWriteOptions defaults;
    // Without the caller's choices a TIFF's first extra channel is alpha as the user last saved.
    if (format == FILE_FORMAT_TIFF)
        defaults.m_alpha = ReadSettingBool(IDS_KEY_TIFF_ALPHA, 1) ? 1 : 0;
    if (format == FILE_FORMAT_EPS || format == FILE_FORMAT_DCS)
        ReadEpsChoiceSettings(&defaults);
    std::string temporary;
    if (!MakeTempPathBeside(&temporary, path))
    {
        NoteFileError(errno);
        ReportWriteResult(FILE_CANNOT_OPEN, path);
        return 0;
    }
    const char* temp = temporary.c_str();
    bool replay = rowSource == ROW_SOURCE_OBJECT;
    if (replay && !composite->BeginFullResolutionReplay())
    {
        FileDelete(temp);
        ReportWriteResult(FILE_OUT_OF_MEMORY, path);
        return 0;
    }
    CWriteOptions chosen = options ? *options : defaults;
    if (!chosen.m_clipPath)
        chosen.m_clipPath = clipPath;
    CLevelRowSource source(composite, level, rowSource, composition, cancel);
    int result = WriteImageFile(format, temp, header, &source, chosen);
    source.ReleaseBand();
    if (replay)
        composite->EndFullResolutionReplay();
    int replaced = 0;
    if (result == FILE_OK && !FileReplaceWithTemporary(temp, path, &replaced))
        result = FILE_CANNOT_WRITE;
    if (result != FILE_OK)
    {
        if (!replaced)
            FileDelete(temp);
        if (result == FILE_CANCELLED)
        {
            if (cancel)
                *cancel = 1;
            return 0;
        }
        ReportWriteResult(result, path);
        return 0;
    }
    return 1;
}
