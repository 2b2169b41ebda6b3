// The read and write dispatchers: every outside image file is read into a new object and
// written from an object or a composite through the reader or writer of its format, with the
// row protocol of image_rows.h between them, one band of tile rows resident at a time.
#pragma once

#include "kiln/foundation/color_values.h"
#include "kiln/formats/image_rows.h"

class CColorTable;
class CObjectLayer;
class CPathCollection;
class CPointerList;

// Where ExportImageFile takes its rows from.
constexpr int ROW_SOURCE_OBJECT = 1;    // one object, its history replayed at full resolution
constexpr int ROW_SOURCE_RENDERED = 2;  // the composite image, already rendered
constexpr int ROW_SOURCE_COMPOSITE = 3; // composited band by band from the objects

// What composing rows on the fly needs of the composition: its visible objects bottom-up, the
// background and the matte index.
struct CCompositeRender
{
    const CPointerList* m_objects = nullptr;
    CColor m_background;
    int m_matteIndex = -1;
};

// A new object holding the file's image, or null after the reader's message (none when the
// user cancelled: *cancel is then 1). The out values receive the file's colour mode and
// resolution; *colorTable receives a new table for indexed files (the caller owns it) and null
// for the others. readerOption is the format's reader option (Photo CD resolution).
CObjectLayer* ImportImageFile(const char* path, int undoDepth, int format, int kilnMode,
                              int* colorMode, double* resolution, int* resolutionUnit,
                              int readerOption, int* cancel, CColorTable** colorTable);

// The EPS and DCS choices as the settings hold them (each 1 unless set).
void ReadEpsChoiceSettings(CWriteOptions* options);
void WriteEpsChoiceSettings(const CWriteOptions& options);

// Writes level `level` of the composite image (or of the one object) as a file of the format,
// through a temporary file beside the path that replaces the path only when complete. 1 on
// success; 0 after the writer's message, or with *cancel = 1 when the user stopped it.
// `composition` is needed for ROW_SOURCE_COMPOSITE only; options may be null (defaults, a
// TIFF's alpha from the setting "TIFFALPHA", the EPS and DCS choices from theirs).
int ExportImageFile(CObjectLayer* composite, const char* path, int format, int channelCount,
                    int colorMode, int resolutionUnit, double resolution, int level, int* cancel,
                    int rowSource, const CCompositeRender* composition,
                    const CPathCollection* clippingPath, const CColorTable* colorTable,
                    const CWriteOptions* options);

// The message of a result code of a read (FILE_CANNOT_WRITE: of a write): the file's name and
// why, the system's text where the file layer kept one (ReportOpenFailure, ReportWriteFailure);
// out of memory because the swap could not grow gives the swap's message instead; none for
// FILE_OK, FILE_CANCELLED and FILE_ALREADY_REPORTED. An invalid format of a file whose last
// read named a feature its reader does not read is 1009, with the file name and the feature.
void ReportFileResult(int code, const char* path);
// The same for any result code of a write.
void ReportWriteResult(int code, const char* path);

// The file-preview hook: stores nothing.
class CRgbaBitmap;
int StoreFilePreview(CRgbaBitmap* bitmap, const char* path);
// Called after a file was written; does nothing.
int SetFileTypeInfo(const char* path, int fileType);
