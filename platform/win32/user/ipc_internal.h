// Windows of other processes: each process of a program listens on a per-user local socket;
// FindWindowA asks the others, SendMessageA and PostMessageA to their windows go through it.
#pragma once

#include <string>

#include <win32.h>

namespace w32
{

void InstallRemoteHooks();

// The folder of the sockets of this program's processes on this display, and this process's
// socket; empty while it does not listen.
std::string IpcScopeFolder();
std::string IpcSocketPath();
// Starts listening when it does not yet (the first window does it too); false when no socket
// can be made (no usable folder, a path too long for a socket).
bool IpcListen();
// Serves the requests waiting now; what the window manager does whenever it looks for messages.
void IpcServe();
// Forgets the socket: closes it and removes its file (at exit, and tests).
void IpcStop();

} // namespace w32
