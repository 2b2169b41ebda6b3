// What the document's Save, Save As, Export and Revert decide without a document: the save
// options record, the way a flattened document is written (work mode x format), the crop
// choice of a single object larger than the canvas, the file-in-use rule, and replacing a
// file by a finished temporary one so that it can be put back. The Save Image dialog, the
// format table and the crop question are reached through services installed at start-up.
#pragma once

#include "kiln/document/document_output.h"
#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <string>

class COpenFileRegistry;
class CComposition;

// The save options record as the document fills it; the block part is what the writers read.
struct CDocumentSaveOptions : CDocumentSaveBlock
{
    int m_wholeDocument = 0;
    int m_pxdAllowed = 0;
    int m_alpha = 1;
    int m_jpegQuality = 75;
    int m_loadFlag = 0;
    int m_last = 1;
};

// What the save commands ask of the image file formats and their dialogs.
class IDocumentSaveDialogs
{
public:
    // Whether a file of the format can hold an image of the mode and channel count; the PXD
    // document answers pxdAllowed.
    virtual int FormatSupportsImage(int format, int colorMode, int channelCount,
                                    int pxdAllowed) = 0;
    // The Save Image dialog over the record: name (256 bytes) holds the default name and
    // receives the chosen path; the record receives the chosen format, the render level, alpha
    // and JPEG quality, and the format's own choices. 0 when the user cancels.
    virtual int RunSaveImageDialog(char* name, CDocumentSaveOptions* options) = 0;

protected:
    ~IDocumentSaveDialogs() = default;
};
extern CServiceSlot<IDocumentSaveDialogs> g_documentSaveDialogsService;

// "Crop Options", asked when a single object larger than the canvas carries alpha channels.
class ICropOptionsQuestion
{
public:
    // 1: keep the crop and lose the alpha channels; 0: keep the alpha channels and the whole
    // object.
    virtual int AskCropOptions() = 0;

protected:
    ~ICropOptionsQuestion() = default;
};
extern CServiceSlot<ICropOptionsQuestion> g_cropOptionsService;

// How a flattened document reaches its file.
enum class DocumentWriteRoute
{
    KILN_LRG,        // the composition rendered into the LRG writer
    KILN_RENDERED,   // an export rendered through the composition, or from a rendered level
    DIRECT_LRG,      // a white seven-level composite stands in while the LRG file is written
    DIRECT_RENDERED, // an export rendered through the composition from level 0
    NOT_WRITTEN,     // the format holds no flattened document: the write fails
};
DocumentWriteRoute ChooseDocumentWriteRoute(int kilnMode, int format, int renderedSaveFormat);

// How Save and Save As write the chosen file.
enum class DocumentSaveRoute
{
    CONVERT_TO_KILN,       // a single Direct-mode object to LRG: the document moves to Kiln mode
    OBJECT_LRG_CROPPED,    // a single object to LRG, flattened and cropped to the canvas
    OBJECT_LRG,            // a single object to LRG as it is, with its alpha channels
    OBJECT_RASTER_CROPPED, // a single object to a raster format, flattened
    OBJECT_RASTER,         // a single object to a raster format as it is
    PXD,                   // the PXD format
    // Several objects or none to LRG or a raster format: the flattened document is written, as
    // Export writes it, and the document keeps its own file, format and modified marks, since
    // the file does not hold its objects.
    FLATTENED_COPY,
};
DocumentSaveRoute ChooseDocumentSaveRoute(int kilnMode, int objectCount, int format,
                                          int writeCropped);

// Whether a single object is written flattened and cropped to the canvas (1) or whole (0):
// whole when it fits the canvas; cropped when it is larger and has no alpha channels; the user
// chooses when it is larger and has some. Any other object count writes the document (1).
int DecideWriteCropped(int objectCount, CIntPoint objectSize, CIntPoint canvasSize,
                       int referenceChannels, int modeChannels);

// Whether the path may not be written: some object of an open document reads it. An LRG file
// that the composition's own objects account for every use of may be written over.
int IsPathInUse(const COpenFileRegistry* registry, const char* path, int format,
                const CComposition* ownComposition);

// A temporary file written beside a target, ready to take the target's place. A link at the
// target stays a link: the file it names is the one replaced.
class CFileReplacement
{
public:
    // 0 when no temporary name can be made beside the target.
    int Begin(const char* target);
    const char* GetTemporaryPath() const { return m_temporary.c_str(); }
    // The temporary file takes the target's name in one step, its data and the folder flushed
    // to disk; the previous file, if any, is kept under another name until Commit or Restore.
    // 0 on failure: nothing changed, or (a failed flush after the rename) Restore, which the
    // destructor calls, puts the previous file back.
    int Replace();
    // The previous file goes for good.
    void Commit();
    // The previous file comes back in place of the new one (or the new one goes when there was
    // none). 0 when it cannot.
    int Restore();
    // Until Replace, the temporary file goes; after Replace without Commit, Restore.
    ~CFileReplacement();

private:
    std::string m_target;
    std::string m_temporary;
    std::string m_previous;
    int m_replaced = 0;
    int m_done = 0;
};
