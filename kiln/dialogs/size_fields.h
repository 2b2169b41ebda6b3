// What the image size and object dialogs share: the registration, opening and modal run of
// their templates, the length unit lists, the memory size text and the control colours.
#pragma once

#include <win32.h>

#include <cstdint>

// What a size dialog answers to a message it does not handle itself: the shared control colours.
INT_PTR SizeDialogOtherMessage(UINT message, WPARAM wParam, LPARAM lParam);
// The names of the first count length units, in unit order, and the list closed.
void FillSizeUnitList(HWND dialog, int id, int count);
// The start of a size dialog's procedure. WM_INITDIALOG runs init with *opening set, so that
// the notices of its own writes into the boxes are taken and dropped, and answers FALSE (init
// sets the focus); a message other than WM_COMMAND gets the control colours. True when the
// message is answered so, with the answer in *answer.
bool AnswerSizeDialogOpening(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool* opening,
                             void (*init)(HWND), INT_PTR* answer);
// Registers the template under the name the first time only.
void RegisterSizeDialog(const char* name, const w32::DialogTemplate* dialogTemplate,
                        bool* registered);
// The frame window, or the active window where there is none.
HWND SizeDialogOwner();
// Runs the registered template modally over SizeDialogOwner(); 0 when it cannot be created.
int RunSizeDialog(const char* name, DLGPROC procedure);
// "%3.1f" and the letter of kilobytes or megabytes, into a buffer of SIZE_TEXT_SIZE characters;
// kilo is the divisor of kilobytes, localeSeparator puts the locale's decimal separator in.
void FormatSizeBytes(std::int64_t bytes, double kilo, UINT kiloLetter, bool localeSeparator,
                     char* text);
