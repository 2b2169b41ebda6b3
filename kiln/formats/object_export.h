// Writing one object in its present state to a file of any format kiln writes, and writing
// several objects as LRG files so that either all of the targets are replaced or none.
#pragma once

#include "kiln/formats/image_rows.h"

class CColorTable;
class CObjectLayer;
class CPathCollection;

// What a save asks of the writers.
struct CSaveOptions
{
    int m_format = 0;
    int m_colorMode = 0;
    int m_channelCount = 0;
    double m_resolution = 72.0;
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    int m_wholeDocument = 0;
    int m_pxdAllowed = 0;
    const CColorTable* m_colorTable = nullptr;
    int m_renderLevel = 0; // Kiln-mode objects only; Direct mode always writes level 0
    int m_alpha = 1;
    int m_jpegQuality = 75;
    int m_loadFlag = 0;
    const CPathCollection* m_clippingPath = nullptr;
    int m_last = 1;
    // The format's further choices (compression, progressive, interlace); m_alpha and
    // m_jpegQuality above take the place of theirs.
    CWriteOptions m_writer;
};

// Writes the object to the path as options.m_format after checking the swap and the target's
// volume for it. LRG goes through ExportObjectAsLrg, the rendered-save formats through
// ExportImageFile with the object's own history replayed; any other format writes nothing and
// gives 1. 0 after a message (the writers and the space check show their own), or with
// *cancel = 1 when the user stopped it.
int ExportToFile(CObjectLayer* object, const char* path, const CSaveOptions& options, int* cancel);

// Writes object i as an LRG file at targets[i] (with its reduced levels), each first to a
// temporary file beside its target; only when every write succeeded are the targets replaced,
// so a failure or a cancel leaves every target as it was and no temporary file behind. No
// target may be the source file of any of the objects nor another object's target (message
// 1023). 1 on success.
int WriteObjectsAsLrgFiles(CObjectLayer* const* objects, const char* const* targets, int count,
                           int loadFlag, int resolutionUnit, double resolution,
                           const CColorTable* colorTable, int* cancel);
