// What the editor dialogs need of the application above them: the document windows' live
// preview and lookup-table adjustments, the Preview palette, and the bracket of the one modeless
// dialog the message loop serves. The start-up installs one object in
// g_editorDialogShellService. The questions are grouped by the dialogs that ask them; the eyedropper
// pickers use the colour dialogs' shell (current tool and pick callback).
#pragma once

#include <win32.h>

#include "kiln/foundation/int_geometry.h"
#include "kiln/foundation/service_slot.h"

class CChannelLutSet;
class CColor;
class CColorTable;
class CComposition;
class CDocumentWindow;
class CImageDocument;
class CObjectLayer;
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

    // ---- the point pickers ----
    // The cursor the document windows show for the Eyedropper while a dialog picks points with
    // it: the hook sets it (null: the Eyedropper's own).
    using CursorHook = void (*)(int* cursor);
    virtual CursorHook GetEyedropperCursorHook() = 0;
    virtual void SetEyedropperCursorHook(CursorHook hook) = 0;

    // ---- the image size model, New Image, Resize Image and the object dialogs ----
    // The Tools palette's background colour in the colour mode; for Indexed 256 the nearest
    // entry of the table.
    virtual void GetBackgroundColor(int colorMode, const CColorTable* table, CColor* color) = 0;
    // The Swatches palette's colours into the RGB table; 0 without the palette.
    virtual int BuildSwatchesColorTable(CColorTable* table) = 0;
    // The UndoLevels and LockImage preferences.
    virtual int GetUndoLevels() = 0;
    virtual int GetLockImage() = 0;
    // A new untitled document over the composition, which it takes: 1 once its window is open,
    // 0 after the failure was reported (the composition is deleted).
    virtual int OpenNewDocument(CComposition* composition) = 0;
    // The rulers' zero point in image pixels: new objects and typed positions count from it.
    virtual CIntPoint GetRulerOrigin(CDocumentWindow* window) = 0;
    // Resizes the object to the full-resolution size with the document's undo.
    virtual void ResizeObjectTo(CDocumentWindow* window, CIntPoint size, CObjectLayer* object) = 0;
    // The selected objects' XOR outlines: a second call takes them off. The reset forgets the
    // objects' mask outlines, which are built again for their present places.
    virtual void DrawObjectOutlines(CDocumentWindow* window) = 0;
    virtual void ResetObjectOutlines(CDocumentWindow* window) = 0;
    // Invalidates a view-level image rectangle in the window.
    virtual void InvalidateImageRect(CDocumentWindow* window, const CIntRect& rect) = 0;
    // Invalidates the whole window and marks every refresh.
    virtual void InvalidateAllAndRefresh(CDocumentWindow* window) = 0;
    // Redraws the rulers over the client area.
    virtual void DrawRulers(CDocumentWindow* window) = 0;
    // The Objects palette's list is drawn again (nothing without the palette).
    virtual void InvalidateObjectsList() = 0;

    // ---- Levels ----
    // The window's composition's channels as the channel list names them (mode, selected
    // objects, the topmost selected object's channels); false without a selected object.
    virtual bool GetLevelsChannelSelection(CDocumentWindow* window,
                                           struct CChannelSelection* selection) = 0;
    // The selected objects' counts of each channel into its 256 counts, the render job showing
    // the progress in the Direct mode; 0 when an object fails, *cancelled on Escape or Stop.
    virtual int ComputeLevelsHistograms(CDocumentWindow* window, const int* channels, int count,
                                        long* const* histograms, int* cancelled) = 0;
    // The window's document is about to keep an adjustment: its undo record is cleared and its
    // objects are marked changed.
    virtual void BeginAdjustmentEdit(CDocumentWindow* window) = 0;

    // ---- the curve editor and Curves ----
    // Shows the program's cursor of that number.
    virtual void SetDialogCursor(int cursor) = 0;
    // Records the table set (the three RGB tables and one more) on the Preview palette's
    // object, which has just taken a checkpoint; 1 on success.
    virtual int RecordPreviewChannelTables(class CObjectLayer* preview,
                                           const CChannelLutSet& tables) = 0;

    // ---- the parameter dialog, Selective Color and Channel Options ----
    // The whole window drawn again (after the document's colour table changed).
    virtual void RedrawDocumentWindow(CDocumentWindow* window) = 0;
    // The Picker palette's colour in the colour mode; every channel 0 without the palette.
    virtual void GetPickerColor(int colorMode, CColor* color) = 0;

    // ---- the channel operations, Rotate, Fill and Feather ----
    // What the channel operations list: the window composition's colour mode, and the channel
    // count of state 0 of the topmost selected object's reference tile when exactly one object
    // is selected (else 0).
    virtual void GetChannelOpsSource(CDocumentWindow* window, int* colorMode, int* channels) = 0;
    // After a channel operation: the Channels palette is brought up to date once the refresh
    // queue empties.
    virtual void SetChannelsRefreshPending(CDocumentWindow* window) = 0;
    // The colour Fill fills with in a colour mode (for an indexed mode the nearest entry of the
    // table): fill mode 0 the Picker palette's colour, 1 the Tools palette's background colour.
    virtual void GetFillColor(int fillMode, int colorMode, const class CColorTable* table,
                              class CColor* color) = 0;

    // ---- the preference and sensitivity dialogs ----
    // The application's preferences that General Preferences hands over on OK.
    virtual void SetBilinear(int flag) = 0;
    virtual void SetLockImage(int flag) = 0;
    virtual void SetAtmFontsOnly(int flag) = 0;
    virtual void SetRulerUnit(int unit) = 0;
    // The live-preview preference, which the application writes as UsePreviewBox at exit.
    virtual void SetUsePreviewBox(int flag) = 0;
    // Bits per pixel of the screen the desktop is on.
    virtual int GetScreenBitsPerPixel() = 0;
    // Every open document window, in window order, re-composites every object of its
    // composition, is redrawn whole and redraws its rulers.
    virtual void RecompositeDocumentWindows() = 0;
    // Nothing for an unchanged or non-positive count; else every object of every open document
    // keeps levels + 1 states from now on and the menus follow.
    virtual void SetUndoLevels(int levels) = 0;
    // The brush sets are marked changed, so that they are written at exit.
    virtual void MarkBrushSetsModified() = 0;

    // ---- Custom Colors, the Color Index Table and Palette Options ----
    // The document's colour table changed: its window is redrawn whole and marks all its
    // refreshes.
    virtual void RedrawAfterColorTableChange(CImageDocument* document) = 0;

protected:
    ~IEditorDialogShell() = default;
};

extern CServiceSlot<IEditorDialogShell> g_editorDialogShellService;

// The installed shell, or null after the missing-service error was reported.
IEditorDialogShell* GetEditorDialogShell();
