// Objects and their source files.
#include "kiln/formats/source_files.h"

#include "kiln/color/color_table.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/path_collection.h"
#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_identity.h"
#include "kiln/formats/lrg_file.h"
#include "kiln/foundation/file_layer.h"

#include <string>

CObjectLayer* OpenImageFileAsObject(const char* path, int format, int undoDepth, int option,
                                    int kilnMode, int* colorMode, double* resolution,
                                    int* resolutionUnit, int* cancel, CColorTable** colorTable,
                                    CPathCollection* paths)
{
    int localCancel = 0;
    if (!cancel)
        cancel = &localCancel;
    *cancel = 0;
    if (colorTable)
        *colorTable = nullptr;
    if (paths)
        paths->Clear();
    CObjectLayer* object = nullptr;
    if (format == FILE_FORMAT_LRG)
    {
        CLrgOpenInfo info;
        ClearFileError();
        object = OpenLrgFile(path, undoDepth, kilnMode, &info, paths);
        if (!object)
        {
            ReportFileResult(info.m_result, path);
            return nullptr;
        }
        if (colorMode)
            *colorMode = info.m_colorMode;
        if (resolution)
            *resolution = info.m_resolution;
        if (resolutionUnit)
            *resolutionUnit = info.m_resolutionUnit;
        if (colorTable)
            *colorTable = info.m_colorTable;
        else
            delete info.m_colorTable;
        if (!object->SetSourceFile(path, FILE_FORMAT_LRG, option, 0))
        {
            delete object;
            ReportFileResult(FILE_OUT_OF_MEMORY, path);
            return nullptr;
        }
    }
    else
    {
        object = ImportImageFile(path, undoDepth, format, kilnMode, colorMode, resolution,
                                 resolutionUnit, option, cancel, colorTable);
        if (object && !object->SetSourceFile(path, format, option,
                                             object->GetLevel0Height() * object->GetChannelCount()))
        {
            delete object;
            object = nullptr;
            ReportFileResult(FILE_OUT_OF_MEMORY, path);
        }
    }
    if (*cancel && object)
    {
        delete object;
        object = nullptr;
    }
    if (!object && colorTable && *colorTable)
    {
        delete *colorTable;
        *colorTable = nullptr;
    }
    if (!object && paths)
        paths->Clear();
    return object;
}

int ExportObjectAsLrg(CObjectLayer* object, const char* path, int loadFlag, int resolutionUnit,
                      double resolution, const CColorTable* colorTable, int* cancel)
{
    int localCancel = 0;
    if (!cancel)
        cancel = &localCancel;
    *cancel = 0;
    if (!object || !path)
        return 0;
    const std::string source = object->GetSourcePath();
    if (!source.empty() && IsSameFile(source.c_str(), path))
    {
        ReportWriteResult(FILE_CANNOT_WRITE, path);
        return 0;
    }
    if (WriteLrgObject(path, loadFlag, resolutionUnit, resolution, colorTable, cancel, object))
        return 1;
    if (!*cancel)
        ReportWriteResult(FILE_CANNOT_WRITE, path);
    return 0;
}
