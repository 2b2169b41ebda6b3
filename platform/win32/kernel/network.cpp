// MPR: there is no network to connect to, so the callers' local fallbacks apply.
#include "platform/win32/kernel/kernel_internal.h"

DWORD WINAPI WNetAddConnection2A(LPNETRESOURCEA, LPCSTR, LPCSTR, DWORD)
{
    SetLastError(ERROR_NO_NETWORK);
    return ERROR_NO_NETWORK;
}

DWORD WINAPI WNetCancelConnection2A(LPCSTR, DWORD, BOOL)
{
    SetLastError(ERROR_NO_NETWORK);
    return ERROR_NO_NETWORK;
}
