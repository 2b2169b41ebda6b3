// What the common dialogs share: the extended error, which window is which dialog, templates
// found in a program's resources, and small control helpers.
#pragma once

#include <string>
#include <vector>

#include <win32.h>
#include <win32_harness.h>

namespace w32
{

void SetCommDlgError(DWORD error);

void NoteCommonDialog(HWND dialog, CommonDialogKind kind);
void ForgetCommonDialog(HWND dialog);

// A program's dialog template by name or id (the module's, then the program's own), or null.
const DialogTemplate* FindProgramTemplate(HINSTANCE instance, LPCSTR name);

// The text of a control.
std::string ItemText(HWND dialog, int id);
// Answers a message from a dialog procedure with a value (DWL_MSGRESULT).
INT_PTR AnswerDialog(HWND dialog, LRESULT value);
// A combo box item's text.
std::string ComboText(HWND combo, int index);
// Sends the notification a user's choice in a list or combo box would send.
void NotifyCommand(HWND dialog, int id, int code);
// Copies text into a buffer of `size` bytes without cutting a UTF-8 character; false when it
// does not fit whole.
bool CopyOut(const std::string& text, char* buffer, size_t size);

// The file dialogs, run on their own for the print library's file name question.
bool AskSaveFileName(HWND owner, const char* title, const char* filter, const char* defExt,
                     std::string& path);

} // namespace w32
