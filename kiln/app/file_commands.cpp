#include "kiln/app/file_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "kiln/app/application_base.h"
#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/document_output.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_identity.h"
#include "kiln/formats/image_rows.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/formats/source_files.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/units.h"
#include "kiln/resources/string_ids.h"

namespace
{

constexpr std::size_t COLOR_BIN_BYTES = 32768;

// A MemAlloc block of zeroed bytes, given back when it goes.
class CZeroedBlock
{
public:
    explicit CZeroedBlock(std::size_t size) : m_block(static_cast<std::uint8_t*>(MemAlloc(size)))
    {
        if (m_block)
            std::memset(m_block, 0, size);
    }
    ~CZeroedBlock() { MemFree(m_block); }
    CZeroedBlock(const CZeroedBlock&) = delete;
    CZeroedBlock& operator=(const CZeroedBlock&) = delete;
    std::uint8_t* Get() const { return m_block; }

private:
    std::uint8_t* m_block;
};

// A file read as a new object with what the file says about itself.
struct CReadObject
{
    CObjectLayer* m_object = nullptr;
    int m_colorMode = COLOR_MODE_RGB;
    double m_resolution = 72.0;
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    CColorTable* m_colorTable = nullptr; // owned
    int m_cancelled = 0;
};

CReadObject ReadObject(const CApplicationBase& app, const char* path, int format, int kilnMode,
                       CPathCollection* paths = nullptr)
{
    CReadObject read;
    read.m_object =
        OpenImageFileAsObject(path, format, app.GetUndoLevels() + 1, app.GetPhotoCDResolution(),
                              kilnMode, &read.m_colorMode, &read.m_resolution,
                              &read.m_resolutionUnit, &read.m_cancelled, &read.m_colorTable, paths);
    if (read.m_object && read.m_cancelled)
    {
        delete read.m_object;
        read.m_object = nullptr;
    }
    return read;
}

} // namespace

void ProposeLrgName(char* out, const char* source)
{
    constexpr char EXTENSION[] = ".lrg";
    const int room = static_cast<int>(PATH_BUFFER - sizeof EXTENSION);
    const int length = std::min(GetFileBaseName(out, source), room);
    std::memcpy(out + length, EXTENSION, sizeof EXTENSION);
}

void ProposeLrgPath(char* out, const char* source)
{
    char folder[PATH_BUFFER] = "";
    GetFolderPart(folder, source);
    char name[PATH_BUFFER] = "";
    ProposeLrgName(name, source);
    std::snprintf(out, PATH_BUFFER, "%s%s", folder, name);
}

CComposition* ReadImageComposition(const CApplicationBase& app, const char* path, int format,
                                   int* reported)
{
    *reported = 0;
    const int kilnMode = format == FILE_FORMAT_LRG ? 1 : 0;
    CPathCollection paths;
    CReadObject read = ReadObject(app, path, format, kilnMode, &paths);
    if (!read.m_object)
    {
        delete read.m_colorTable;
        *reported = read.m_cancelled ? 0 : 1;
        return nullptr;
    }
    CObjectLayer* object = read.m_object;
    object->SetSelected(1);
    if (app.GetLockImage())
        object->SetLocked(1);
    CComposition* composition =
        MakeCompositionForObject(object, read.m_colorMode, read.m_resolution,
                                 read.m_resolutionUnit, kilnMode, read.m_colorTable);
    if (!composition)
        *reported = 1;
    else if (!paths.IsEmpty() && !AdoptFilePaths(composition, paths))
    {
        ReportSystemError();
        delete composition;
        composition = nullptr;
        *reported = 1;
    }
    return composition;
}

int RefuseConversionOntoSource(const char* source, const char* destination)
{
    if (std::strcmp(source, destination) != 0 && !IsSameFile(source, destination))
        return 0;
    char name[PATH_BUFFER] = "";
    GetFileNamePart(name, destination);
    ShowErrorBox(IDS_FILE_IN_USE, name);
    return 1;
}

int ConvertFileToLrg(const CApplicationBase& app, const char* source, int format,
                     const char* destination)
{
    if (RefuseConversionOntoSource(source, destination))
        return 0;
    int cancelled = 0;
    const int result = ConvertImageFileToLrg(source, format, app.GetPhotoCDResolution(),
                                             destination, app.GetLoadFlag(), &cancelled);
    if (result != FILE_OK)
    {
        ReportFileResult(result, result == FILE_CANNOT_WRITE ? destination : source);
        return 0;
    }
    return cancelled ? 0 : 1;
}

int ConvertImportedObject(CObjectLayer* object, int objectMode, const CColorTable* fileTable,
                          const CComposition& composition)
{
    const int target = composition.GetColorMode();
    if (objectMode == target)
        return 1;
    int cancelled = 0;
    int ok = 0;
    if (objectMode == COLOR_MODE_INDEXED)
    {
        ok = fileTable && object->ExpandIndexedTiles(target, *fileTable, nullptr, &cancelled);
    }
    else if (target == COLOR_MODE_INDEXED)
    {
        const CColorTable* table = composition.GetColorTable();
        CZeroedBlock inverse(COLOR_BIN_BYTES);
        CZeroedBlock known(COLOR_BIN_BYTES);
        if (!inverse.Get() || !known.Get())
        {
            ShowErrorBox(IDS_OUT_OF_MEMORY);
            return 0;
        }
        ok = table &&
             object->DiffuseTilesToPalette(*table, inverse.Get(), known.Get(), nullptr, &cancelled);
    }
    else
    {
        ok = object->RecordModeConversion(target, objectMode);
    }
    return ok && !cancelled ? 1 : 0;
}

CObjectLayer* ReadImportedObject(const CApplicationBase& app, const char* path, int format,
                                 const CComposition& composition, int* makeResident)
{
    *makeResident = 0;
    const int kilnMode = composition.IsKilnMode();
    CReadObject read;
    if (kilnMode && format != FILE_FORMAT_LRG)
    {
        char destination[PATH_BUFFER] = "";
        ProposeLrgPath(destination, path);
        if (!ShowSaveAsDialogForType(destination, FILE_FORMAT_LRG) ||
            !ConvertFileToLrg(app, path, format, destination))
            return nullptr;
        read = ReadObject(app, destination, FILE_FORMAT_LRG, 1);
    }
    else if (!kilnMode && format == FILE_FORMAT_LRG)
    {
        read = ReadObject(app, path, FILE_FORMAT_LRG, 0);
        *makeResident = 1;
    }
    else
    {
        read = ReadObject(app, path, format, kilnMode);
    }
    CObjectLayer* object = read.m_object;
    if (object && !ConvertImportedObject(object, read.m_colorMode, read.m_colorTable, composition))
    {
        delete object;
        object = nullptr;
    }
    delete read.m_colorTable;
    return object;
}
