// Texts from the string table and the message boxes through which kiln reports errors and asks
// questions. Boxes are owned by the active window and formatted printf-style.
#pragma once

#include <win32.h>

#include "kiln/foundation/service_slot.h"

// Loads string `id` of the program's own table: at most size - 1 characters and a NUL; the
// length, or 0 (and an empty text) when the entry does not exist.
int LoadResString(UINT id, char* buffer, int size);

// Takes the texts of error boxes in their place: a run over many files collects its problems
// and reports them once at its end. Questions are still asked.
class IErrorCollector
{
public:
    virtual void CollectError(const char* text) = 0;

protected:
    ~IErrorCollector() = default;
};
// While a collector is set, ShowErrorBox and ReportError show nothing and hand it their text;
// ShowErrorBox then answers IDOK. Returns the collector set before, for the caller to put back
// (null shows the boxes again).
IErrorCollector* SetErrorCollector(IErrorCollector* collector);

// Warning box captioned "Kiln Error" with OK; the MessageBoxA result.
int ShowErrorBox(UINT textId, ...);
// How many error boxes and system error dialogs were shown (or collected) since the start: a
// step that fails compares it with its value before, to tell whether someone below has said
// why already.
int GetErrorBoxCount();
// The same box without a result.
void ReportError(UINT textId, ...);
// Question with OK and Cancel; 1 when OK was chosen.
int AskOkCancel(UINT captionId, UINT textId, ...);
// Question with Yes and No; 1 when Yes was chosen.
int AskYesNo(UINT captionId, UINT textId, ...);
// "Save changes to Kiln Document ..." with Yes, No and Cancel: Yes gives 1 and *save 1, No
// gives 1 and *save 0, Cancel gives 0 and *save 0.
int AskSaveChanges(const char* documentName, int* save);
// A plain box captioned "Debug" with a printf format rather than a string id.
int ShowDebugBox(const char* format, ...);

// The system error dialog of the application shell.
class ISystemErrorDialog
{
public:
    // Its end code: 0 to continue.
    virtual int Run() = 0;

protected:
    ~ISystemErrorDialog() = default;
};
extern CServiceSlot<ISystemErrorDialog> g_systemErrorDialogService;
// The dialog's end code; 0 at once while the dialog is already open.
int ReportSystemError();
