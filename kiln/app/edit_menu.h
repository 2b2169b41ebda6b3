// The Edit menu's handler: undo and redo of the active document, cut, copy and paste through
// the application's object clipboard (and the system clipboard for pictures), clear,
// duplicate, fill and stroking the current path, with the menu's enabling.
#pragma once

#include "kiln/app/application.h"
#include "kiln/app/command_rows.h"
#include "kiln/foundation/service_slot.h"
#include "kiln/resources/command_ids.h"

class CImageDocument;

class CEditMenuHandler final : public CMenuHandler
{
public:
    int HandleCommand(CApplication* app, int commandId) override;
    void DisableMenu(CApplication* app) override;
    void UpdateMenu(CApplication* app) override;
};

// The handler the application starts with.
CEditMenuHandler* GetEditMenuHandler();

// What the Edit menu's enabling depends on: the active document, when it has a view.
struct CEditMenuState
{
    bool m_canUndo = false;
    bool m_canRedo = false;
    bool m_selected = false;
    bool m_pasteable = false;
    bool m_currentPath = false;
};

// The Edit menu's rows: what the handler dispatches through and greys and enables from.
using CEditCommandRow = CCommandRow<CEditMenuState>;
const CEditCommandRow* GetEditMenuRows(std::size_t* count);

// The Fill dialog: asks for the fill and applies it to the document's selected objects (the
// editor dialogs install it).
class IFillDialog
{
public:
    virtual void ShowFillDialog(CImageDocument* document) = 0;

protected:
    ~IFillDialog() = default;
};

extern CServiceSlot<IFillDialog> g_fillDialogService;
