// The glue between raw windows and kiln's window objects: the message loop with its filters,
// the four window procedures, the 16 ms background timer and the system error dialog that every
// one of them opens when an exception reaches it.
#pragma once

#include <win32.h>

#include "kiln/foundation/service_slot.h"

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK DocumentWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK FrontWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void CALLBACK TimerProc(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

// Runs until WM_QUIT; returns its wParam.
int RunMessageLoop();

// CRASH_DIALOG over the frame; nothing while it already shows. "Exit Immediately" removes the
// swap files and ends the process.
void ShowSystemErrorDialog();
INT_PTR CALLBACK SystemErrorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the process for "Exit Immediately"; tests put in their own to see the exit.
class IImmediateExit
{
public:
    virtual void ExitNow(int exitCode) = 0;

protected:
    ~IImmediateExit() = default;
};

extern CServiceSlot<IImmediateExit> g_immediateExitService;
// The process's own end.
IImmediateExit& GetProcessImmediateExit();

void SoundBeep();
void ShowReadyStatus();
BOOL CALLBACK CloseWindowWithTitle(HWND window, LPARAM text);

// Every timer tick's work, for tests: 1 when the last tick stopped for a waiting message.
int DidLastTickYield();
