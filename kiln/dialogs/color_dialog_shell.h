// What the colour dialogs need of the application above them. The start-up installs one
// object in g_colorDialogShellService; a program without a user interface installs the one
// that answers what a program without documents has: no active document, nothing else to
// redraw.
#pragma once

#include <cstdint>

#include "kiln/foundation/service_slot.h"

class CColor;
class CWindow;

// The application's colour-pick callback: the eyedropper's pick in a colour mode, a second
// colour, and a flag that is 0 for a pick that does not count.
using ColorPickCallback = void (*)(int mode, const CColor& color, const CColor& second, int flag);

// What a document window's composition tells about its channels: the composition's colour
// mode, how many objects are selected, and for the topmost selected object the channel count
// and the channels selected in its reference tile's first state (bit i for channel i).
struct CChannelSelection
{
    std::int32_t m_mode = 0;
    int m_selectedObjects = 0;
    int m_channelCount = 0;
    std::uint32_t m_selectedChannels = 0;
};

class IColorDialogShell
{
public:
    // Records grey component replacement (gcr 1) or under colour removal (0) on the selected
    // objects of the active document when it is in CMYK mode; nothing otherwise.
    virtual void ApplyGcrUcr(int /*gcr*/, int /*blackLimit*/, int /*maxCoverage*/, int /*start*/,
                             int /*percent*/)
    {
    }
    // The display gamma changed: the palettes that show colours redraw and the active document
    // marks all its pending refreshes (document windows are redrawn by the dialog itself).
    virtual void RedrawAfterGammaChange() {}
    // The channel selection of a document window; false when it is none.
    virtual bool GetChannelSelection(CWindow* /*window*/, CChannelSelection* /*selection*/) { return false; }
    // The application's current tool and colour-pick callback.
    virtual int GetCurrentTool() { return 0; }
    virtual void SetCurrentTool(int /*tool*/) {}
    virtual ColorPickCallback GetColorPickCallback() { return nullptr; }
    virtual void SetColorPickCallback(ColorPickCallback /*callback*/) {}
    // The Load (save 0) or Save As (save 1) file dialog for a file type (16 key tables, 22
    // inks), filling the path (size bytes); true only when the user chose a file of that type.
    virtual bool ChooseFileOfType(int /*fileType*/, int /*save*/, char* /*path*/, int /*size*/)
    {
        return false;
    }
    // The active document is in CMYK mode (the inks dialog previews only then); its window
    // is redrawn after a preview.
    virtual bool IsActiveDocumentCmyk() { return false; }
    virtual void RedrawActiveDocument() {}

protected:
    ~IColorDialogShell() = default;
};

extern CServiceSlot<IColorDialogShell> g_colorDialogShellService;

// The shell of a program without documents.
IColorDialogShell& GetNoDocumentColorDialogShell();
// The installed shell. An empty slot is the missing-service error; the caller then gets the
// no-document answers.
IColorDialogShell* GetColorDialogShell();
