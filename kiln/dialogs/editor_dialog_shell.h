// What the editor dialogs need of the application above them: the document windows' live
// preview and lookup-table adjustments, the Preview palette, and the bracket of the one modeless
// dialog the message loop serves. The start-up installs one object in
// g_editorDialogShellService. The questions are grouped by the dialogs that ask them; the eyedropper
// pickers use the colour dialogs' shell (current tool and pick callback).
#pragma once

#include <win32.h>

#include "kiln/foundation/service_slot.h"

class CChannelLutSet;
class CDocumentWindow;
class CImageDocument;
class CPreviewBox;

// Records the previewed adjustment on the window's selected objects, which have just taken a
// checkpoint.
using DialogPreviewCallback = void (*)(CDocumentWindow* window);

class IEditorDialogShell
{
public:
    // ---- document windows ----
    // The document a window shows; null for none.
    virtual CImageDocument* GetWindowDocument(CDocumentWindow* window) = 0;
    // The active document's window, or null.
    virtual CDocumentWindow* GetActiveDocumentWindow() = 0;

    // ---- live preview and lookup-table adjustments (see CDocumentWindow) ----
    virtual void BeginLivePreview(CDocumentWindow* window, DialogPreviewCallback callback) = 0;
    virtual void UpdateLivePreview(CDocumentWindow* window) = 0;
    virtual void EndLivePreview(CDocumentWindow* window, int cancel) = 0;
    // 1 on success, 0 after reporting a failure.
    virtual int ApplyChannelTables(CDocumentWindow* window, const CChannelLutSet& tables) = 0;
    // Adds the selected objects' pixels into 256 counts (channel -1: grey values); 0 when an
    // object fails.
    virtual int ComputeHistogram(CDocumentWindow* window, long* histogram, int channel,
                                 int* cancelled) = 0;
    virtual int HasCompositeChannel(CDocumentWindow* window) = 0;
    virtual int GetAdjustmentChannelCount(CDocumentWindow* window) = 0;
    // After a change recorded on the selected objects: their outlines and the render job, and
    // with the flags the menus and the whole document once the refresh queue empties.
    virtual void RefreshAfterChange(CDocumentWindow* window, int menus, int document) = 0;
    // Paints what the window has pending now.
    virtual void UpdateWindowNow(CDocumentWindow* window) = 0;
    // Previews go to the Preview palette (the preference, on a deep enough screen) rather than
    // into the document.
    virtual int IsLivePreviewEnabled() = 0;
    // The Preview palette; null before the palettes are made.
    virtual CPreviewBox* GetPreviewBox() = 0;

    // ---- the modeless dialog ----
    // The dialog becomes the message loop's modeless dialog and the menus and palette commands
    // grey; nothing when another dialog is current.
    virtual void EnterDialogState(HWND dialog, DLGPROC procedure) = 0;
    // Forgets the dialog when it is the current one and enables the commands again.
    virtual void LeaveDialogState(HWND dialog) = 0;
    // Disables and then enables the commands, so that the menus show the present state.
    virtual void UpdateMenus() = 0;

    // ---- the image size model, New Image, Resize Image and the object dialogs ----

    // ---- Levels ----
    // The window's composition's channels as the channel list names them (mode, selected
    // objects, the topmost selected object's channels); false without a selected object.
    virtual bool GetLevelsChannelSelection(CDocumentWindow* window,
                                           struct CChannelSelection* selection) = 0;
    // The selected objects' counts of each channel into its 256 counts, the render job showing
    // the progress in the Direct mode; 0 when an object fails, *cancelled on Escape or Stop.
    virtual int ComputeLevelsHistograms(CDocumentWindow* window, const int* channels, int count,
                                        long* const* histograms, int* cancelled) = 0;
    // The cursor the document windows show for the Eyedropper while a point picker is active:
    // the hook sets it (null: the Eyedropper's own).
    virtual void (*GetEyedropperCursorHook())(int* cursor) = 0;
    virtual void SetEyedropperCursorHook(void (*hook)(int* cursor)) = 0;
    // The window's document is about to keep an adjustment: its undo record is cleared and its
    // objects are marked changed.
    virtual void BeginAdjustmentEdit(CDocumentWindow* window) = 0;

    // ---- the curve editor and Curves ----

    // ---- the parameter dialog, Selective Color and Channel Options ----

    // ---- the channel operations, Rotate, Fill and Feather ----

    // ---- the preference and sensitivity dialogs ----

    // ---- Custom Colors, the Color Index Table and Palette Options ----

protected:
    ~IEditorDialogShell() = default;
};

extern CServiceSlot<IEditorDialogShell> g_editorDialogShellService;

// The installed shell, or null after the missing-service error was reported.
IEditorDialogShell* GetEditorDialogShell();
