// Writing a whole composition to a file of any format for batch conversion, writing its bottom
// object as it is, and reading a document's file again (Revert). The image file formats are
// reached through IDocumentFileFormats, installed by the composition root.
#pragma once

#include "kiln/foundation/service_slot.h"
#include "kiln/foundation/units.h"

#include <cstdint>
#include <memory>

class CColorTable;
class CComposition;
class CObjectLayer;
class CPathCollection;

// What a composition-level save hands the writers.
struct CDocumentSaveBlock
{
    int m_format = 0;
    int m_colorMode = 0;
    int m_channelCount = 0;
    double m_resolution = 72.0;
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    const CPathCollection* m_clippingPath = nullptr;
    const CColorTable* m_colorTable = nullptr;
    // Kiln mode only; a Direct-mode document is always written from level 0.
    int m_renderLevel = 0;
    // The format's own choices as the Save Image dialog left them, kept by the formats and
    // opaque here; none makes the writers take their defaults (a TIFF's alpha from its setting).
    std::shared_ptr<const void> m_formatChoices;
};

// The composition's format, colour mode with its channel count, resolution, clipping path and
// colour table, written from level 0.
CDocumentSaveBlock MakeDocumentSaveBlock(const CComposition& composition, int format);

// Where an export takes its rows from.
constexpr int DOCUMENT_ROWS_RENDERED = 2;  // the composite image's level 0, already rendered
constexpr int DOCUMENT_ROWS_COMPOSITED = 3; // composited band by band from the objects

// What a file read into a new object reports about the file.
struct CReadFileInfo
{
    int m_colorMode = 0;
    double m_resolution = 72.0;
    int m_resolutionUnit = RES_PER_INCH; // ResolutionUnit
    // A new table for indexed files; the receiver owns it.
    CColorTable* m_colorTable = nullptr;
};

class IDocumentFileFormats
{
public:
    virtual int IsRenderedSaveFormat(int format) = 0;
    // The tiles a file of the format surely takes on its volume for an image of imageTiles
    // uncompressed tiles (none for formats that may compress).
    virtual std::int64_t GetSureFileTiles(int format, std::int64_t imageTiles) = 0;
    // The application's load flag, handed to the LRG writer.
    virtual int GetLoadFlag() = 0;
    // The tiles (16 KB each) a replay of the object's history at the level needs, and those
    // its result holds. 0 when the history cannot be walked.
    virtual int EstimateObjectRenderTiles(CObjectLayer* object, int level,
                                          std::int64_t* renderTiles,
                                          std::int64_t* outputTiles) = 0;
    // Level 0 of the composition's composite (rows as `rows` says) written as block.m_format.
    // 1 on success; 0 after the writer's one message, or with *cancelled = 1.
    virtual int ExportComposite(CComposition* composition, const char* path,
                                const CDocumentSaveBlock& block, int rows, int* cancelled) = 0;
    // One object in its present state written as block.m_format; formats that are neither
    // LRG nor rendered-save formats write nothing. 0 after the writer's one message, or with
    // *cancelled = 1.
    virtual int ExportObject(CObjectLayer* object, const char* path,
                             const CDocumentSaveBlock& block, int* cancelled) = 0;
    // A new object over the file (the caller owns it), or null after the reader's message or
    // with *cancelled = 1. clippingPaths, when the file carries paths, receives them.
    virtual CObjectLayer* OpenImageFileAsObject(const char* path, int format, int undoDepth,
                                                int readerOption, int kilnMode,
                                                CReadFileInfo* info,
                                                CPathCollection* clippingPaths,
                                                int* cancelled) = 0;

protected:
    ~IDocumentFileFormats() = default;
};

extern CServiceSlot<IDocumentFileFormats> g_documentFileFormatsService;

// Targa files are always written from a fully rendered level in the Kiln mode.
constexpr int DOCUMENT_FORMAT_TARGA = 6;

// The whole composition written as the format, flattened. 1 on success; 0 after a message,
// when the user stopped it, and also when nothing could be written (short swap, a failed
// estimate, a format neither LRG nor a rendered-save format).
int SaveDocumentForBatch(CComposition* composition, int format, const char* path,
                         int* cancelled);
// The same with the caller's record: its format, colour mode, channel count and, in the Kiln
// mode, render level.
int WriteFlattenedDocument(CComposition* composition, const char* path,
                           const CDocumentSaveBlock& block, int* cancelled);
// The colour mode and channel count (extra channels included) of the object's most advanced
// tile at the level, the one that stands for the whole object. 0 when it has none.
int GetObjectReferenceFormat(CObjectLayer* object, int level, int* colorMode, int* channelCount);
// The bottom object written as it is, without compositing. 1 on success.
int ExportBottomObject(CComposition* composition, int format, const char* path, int* cancelled);

// The paths a file carries made the composition's current path: copied into the current path
// entry when there is one, else into a new entry appended and made current. 0 when the entry
// cannot be made.
int AdoptFilePaths(CComposition* composition, const CPathCollection& paths);

// The preferences a reopened file is read with.
struct CReopenSettings
{
    int m_photoCdResolution = 0;
    int m_lockImage = 0;
};

// The document's file read again into a new composition (the caller owns it), or null after a
// message or when the user stopped it. A PXD file is read as a document; any other file becomes
// one selected object (opened in place for LRG, which makes a Kiln-mode document) and its
// clipping path the current path.
CComposition* ReopenDocumentFile(const char* path, int formatId, int* cancelled,
                                 const CReopenSettings& settings = CReopenSettings());
