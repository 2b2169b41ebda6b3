// The Modify menu's handler: work mode and colour mode, the colour adjustments and their
// dialogs, the channel operations, resize, flip, rotate, untransform, arrange and align of the
// active document, and the rules that enable each command. The dialogs the commands open are
// reached through IModifyDialogs; the commands of a dialog that is not there yet stay grey.
#pragma once

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/resources/command_ids.h"

class CDocumentWindow;
class CObjectLayer;
struct CFilterParamSpec;


// Whether the handler takes the id, menu items and item-less ids alike.
int IsModifyCommand(int commandId);
// The ids no menu item carries: only accelerators and other senders reach them, so their
// handlers check the enabling rules themselves.
int IsItemlessModifyCommand(int commandId);

// What the enabling rules read of the active document.
struct CModifyMenuState
{
    int m_hasDocument = 0;
    int m_selectedObjects = 0;
    int m_objects = 0;
    int m_colorMode = 0;
    int m_kilnMode = 0;
    int m_hasUntransformed = 0;
};
// The active document's state; an absent document gives the zero state.
CModifyMenuState GetModifyMenuState(CImageDocument* document);
// Whether the command is enabled in that state.
int IsModifyCommandEnabled(int commandId, const CModifyMenuState& state);
// Whether the command's dialog, when it opens one, is there (GetModifyDialogs).
int IsModifyDialogThere(int commandId);

// The Modify menu's rows, item-less ids among them: what the handler dispatches through and
// greys and enables from. A row's rule is IsModifyCommandEnabled with its dialog there.
using CModifyCommandRow = CCommandRow<CModifyMenuState>;
const CModifyCommandRow* GetModifyMenuRows(std::size_t* count);

// A channel operation: its command id, title string and recorded operation.
struct CChannelOperationEntry
{
    int m_commandId;
    int m_title;
    int m_operation;
};
// Null for an id that is not a channel operation.
const CChannelOperationEntry* FindChannelOperation(int commandId);

// The parameter dialog of a built-in adjustment (Brightness/Contrast, Hue/Saturation, Color
// Balance) in a colour mode; 0 for another command. No settings key: values are not kept.
int GetModifyAdjustmentSpec(int commandId, int colorMode, CFilterParamSpec* spec);

// The dialogs of the Modify commands. The default answers as a dialog that is not there:
// nothing is chosen and nothing changes (the GCR/UCR dialog, which exists, is shown).
class IModifyDialogs
{
public:
    // Nonzero when the dialog the command opens is there; the commands of a dialog that is not
    // are grey and refused.
    virtual int HasDialog(int commandId) = 0;
    // Nonzero when confirmed, with the palette choice (0..3).
    virtual int ShowPaletteOptionsDialog(int* choice) = 0;
    // Modeless; they drive the window's live preview.
    virtual void ShowLevelsDialog(CDocumentWindow* window) = 0;
    virtual void ShowCurvesDialog(CDocumentWindow* window) = 0;
    virtual void ShowSelectiveColorDialog(CDocumentWindow* window) = 0;
    virtual void ShowColorIndexTableDialog(CImageDocument* document) = 0;
    virtual void ShowGcrUcrDialog() = 0;
    virtual void ShowChannelOpsDialog(CDocumentWindow* window, int title, int operation) = 0;
    // 0 on failure.
    virtual int ShowResizeImageDialog(CImageDocument* document) = 0;
    virtual void ShowResizeObjectDialog(CDocumentWindow* window, CObjectLayer* object) = 0;
    virtual void ShowRotateDialog(CImageDocument* document, CObjectLayer* object) = 0;

protected:
    ~IModifyDialogs() = default;
};
extern CServiceSlot<IModifyDialogs> g_modifyDialogsService;
// The dialogs that are not there yet: their commands leave everything as it is (Gcr/Ucr is
// the colour dialogs').
IModifyDialogs& GetAbsentModifyDialogs();
// The installed dialogs; an empty slot is the missing-service error, after which the absent
// dialogs answer.
IModifyDialogs& GetModifyDialogs();

class CModifyMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};

// The handler the application starts with.
CModifyMenuHandler* GetModifyMenuHandler();
