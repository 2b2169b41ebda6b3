// Resources. Each module's resources are C++ data that the program registers at start-up;
// LoadStringA, FindResourceA and the loaders built on them (menus, dialogs, accelerators,
// cursors) find them by type and name. Types and names are MAKEINTRESOURCEA ids or strings;
// string names compare without case.
#pragma once

#include "win32_types.h"

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_FONTDIR MAKEINTRESOURCEA(7)
#define RT_FONT MAKEINTRESOURCEA(8)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEA(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
// The framework's initial data of a dialog's list and combo boxes, named as the dialog.
#define RT_DLGINIT MAKEINTRESOURCEA(240)

// Copies string `uID` of the module into the buffer: at most cchBufferMax - 1 bytes and a NUL,
// never cutting a UTF-8 character in half; returns the bytes copied (0 for a missing string).
// With cchBufferMax 0 the buffer receives a read-only pointer to the whole string instead.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax);

// The raw resource calls over the same registry. LoadResource returns a handle that
// LockResource turns into the registered data; nothing needs freeing.
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);

// The resources of a native module (a shared object loaded by LoadLibraryA) are one table the
// module exports under the name "PlugInResourceTable"; FindResourceA, SizeofResource,
// LoadResource and LockResource read it for such a module. `type` and `name` are strings or
// MAKEINTRESOURCEA ids, compared as the registered resources are.
extern "C" {
struct PlugInResource
{
    const char* type;
    const char* name;
    const void* data;
    unsigned long size;
};
struct PlugInResourceTable
{
    unsigned long count;
    const PlugInResource* resources;
};
}

namespace w32
{

struct StringResource
{
    UINT id;
    const char* text; // UTF-8
};

// Registers a module's string table. The table and its texts must outlive the program (static
// data); a later registration of the same id replaces the earlier one.
void RegisterStrings(HINSTANCE module, const StringResource* table, size_t count);

// Registers one resource of any type. `type` and `name` may be ids or strings; string type and
// name texts are copied, the data is not (it must stay valid). A later registration of the same
// type and name replaces the earlier one.
void RegisterResource(HINSTANCE module, LPCSTR type, LPCSTR name, const void* data, size_t size);

// Finds a registered resource. Returns false (and leaves *data and *size alone) when there is
// none.
bool FindResourceData(HINSTANCE module, LPCSTR type, LPCSTR name, const void** data, size_t* size);

// Removes every resource and string of a module (a module being unloaded, or tests).
void UnregisterResources(HINSTANCE module);

} // namespace w32
