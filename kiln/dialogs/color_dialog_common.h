// Small routines the colour dialogs share: the modal run, the kcb folder's files, the typed
// numbers of slider boxes and the control colours. The preference and sensitivity dialogs run
// and answer the same way, so they call the modal run and the default answer too.
#pragma once

#include <win32.h>

#include <string>

class CDialogSlider;

// Runs the registered template modally over the frame window; 0 when it cannot be created.
int RunColorDialog(const char* templateName, DLGPROC proc);
// The kcb folder's file named by the string.
std::string KcbFilePath(unsigned fileStringId);
// The box's number handed to its slider when it differs from the number the slider shows, so
// that the dialog's own writes into the box change nothing; true when it was handed on.
bool TakeTypedSliderValue(HWND dialog, int id, CDialogSlider& slider);
// On a box's EN_CHANGE, its number handed to its slider (none without one), which holds it to
// its range; the text stays as typed.
void FollowSliderEdit(HWND dialog, WPARAM wParam, CDialogSlider* slider);
// What a colour dialog answers to a message it does not handle itself.
INT_PTR DefaultColorDialogMessage(UINT message, WPARAM wParam, LPARAM lParam);
