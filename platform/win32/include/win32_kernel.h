// Kernel services: global memory, system information, files and folders, private profile
// files, named file mappings, module loading and the network stand-in.
// Paths are native POSIX paths; every function that takes a path also accepts '\' as a
// separator and finds an existing entry whose name differs only in case.
#pragma once

#include "win32_types.h"

#include <ctime>
#include <string>

// ---------------------------------------------------------------------------------------------
// Error codes (GetLastError)

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_NOT_READY 21L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_DISCARDED 157L
#define ERROR_NOT_LOCKED 158L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_INVALID_ADDRESS 487L
#define ERROR_INVALID_FLAGS 1004L
#define ERROR_MAPPED_ALIGNMENT 1132L
#define ERROR_NO_NETWORK 1222L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L

DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);

// ---------------------------------------------------------------------------------------------
// Global memory handles. GMEM_FIXED blocks are their own pointer; movable blocks have a handle
// that stays valid while the block moves, and a lock count. A freed or unknown handle makes
// every function fail with ERROR_INVALID_HANDLE.

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_DISCARDED 0x4000
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
LPVOID WINAPI GlobalLock(HGLOBAL hMem);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
UINT WINAPI GlobalFlags(HGLOBAL hMem);
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem);

// ---------------------------------------------------------------------------------------------
// System information and time

struct MEMORYSTATUS
{
    DWORD dwLength;
    DWORD dwMemoryLoad;
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2

struct OSVERSIONINFOA
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;

BOOL WINAPI GetVersionExA(LPOSVERSIONINFOA lpVersionInformation);
DWORD WINAPI GetVersion();

DWORD WINAPI GetTickCount();
void WINAPI Sleep(DWORD dwMilliseconds);

LPSTR WINAPI GetCommandLineA();
[[noreturn]] void WINAPI ExitProcess(UINT uExitCode);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004
#define SEM_NOOPENFILEERRORBOX 0x8000

UINT WINAPI SetErrorMode(UINT uMode);

// ---------------------------------------------------------------------------------------------
// Modules. GetModuleHandleA(NULL) is the program's own instance, a fixed non-null value.
// LoadLibraryA finds the layer's built-in modules by name first, then native shared objects.

typedef INT_PTR(WINAPI* FARPROC)();

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL WINAPI FreeLibrary(HMODULE hLibModule);

// ---------------------------------------------------------------------------------------------
// Files and folders

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;

struct WIN32_FIND_DATAA
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

struct SECURITY_ATTRIBUTES
{
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName);
DWORD WINAPI GetFullPathNameA(LPCSTR lpFileName, DWORD nBufferLength, LPSTR lpBuffer,
                              LPSTR* lpFilePart);
BOOL WINAPI GetDiskFreeSpaceA(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster,
                              LPDWORD lpBytesPerSector, LPDWORD lpNumberOfFreeClusters,
                              LPDWORD lpTotalNumberOfClusters);
UINT WINAPI GetDriveTypeA(LPCSTR lpRootPathName);
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);
HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL WINAPI FindClose(HANDLE hFindFile);
UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize);
DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL WINAPI DeleteFileA(LPCSTR lpFileName);
BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);

// OpenFile is supported for its existence test (OF_EXIST); other modes fail.
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)
#define OFS_MAXPATHNAME 128
#define OF_READ 0x00000000
#define OF_WRITE 0x00000001
#define OF_READWRITE 0x00000002
#define OF_EXIST 0x00004000

struct OFSTRUCT
{
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
};
typedef OFSTRUCT* LPOFSTRUCT;

HFILE WINAPI OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, UINT uStyle);

// ---------------------------------------------------------------------------------------------
// Private profile files: real INI files. A file name without a folder lives in the Windows
// folder. Section and key names compare without case.

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName);
BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                       LPCSTR lpFileName);
UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                  LPCSTR lpFileName);

// ---------------------------------------------------------------------------------------------
// Named file mappings over POSIX shared memory, private to the user (mode 0600). Only
// page-file mappings (INVALID_HANDLE_VALUE) exist. A name lives while any process holds a
// handle or a view of it; the last one to let go removes it. CloseHandle closes mapping handles
// (searches close with FindClose).

#define PAGE_NOACCESS 0x01
#define PAGE_READONLY 0x02
#define PAGE_READWRITE 0x04
#define PAGE_WRITECOPY 0x08

#define FILE_MAP_COPY 0x0001
#define FILE_MAP_WRITE 0x0002
#define FILE_MAP_READ 0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                                 DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                                 LPCSTR lpName);
HANDLE WINAPI OpenFileMappingA(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCSTR lpName);
LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                            DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                            SIZE_T dwNumberOfBytesToMap);
BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress);

// What VirtualQuery reports. Only the views of file mappings are known: for an address inside
// one, the view's base and its length in RegionSize.
struct MEMORY_BASIC_INFORMATION
{
    LPVOID BaseAddress;
    LPVOID AllocationBase;
    DWORD AllocationProtect;
    SIZE_T RegionSize;
    DWORD State;
    DWORD Protect;
    DWORD Type;
};
typedef MEMORY_BASIC_INFORMATION* PMEMORY_BASIC_INFORMATION;
#define MEM_COMMIT 0x1000
#define MEM_MAPPED 0x40000
// The bytes written (0 for an address outside every view).
SIZE_T WINAPI VirtualQuery(LPCVOID lpAddress, PMEMORY_BASIC_INFORMATION lpBuffer, SIZE_T dwLength);
BOOL WINAPI CloseHandle(HANDLE hObject);

// ---------------------------------------------------------------------------------------------
// MPR: there is no network; both calls answer ERROR_NO_NETWORK.

#define RESOURCETYPE_ANY 0x00000000
#define RESOURCETYPE_DISK 0x00000001
#define RESOURCETYPE_PRINT 0x00000002
#define CONNECT_UPDATE_PROFILE 0x00000001

struct NETRESOURCEA
{
    DWORD dwScope;
    DWORD dwType;
    DWORD dwDisplayType;
    DWORD dwUsage;
    LPSTR lpLocalName;
    LPSTR lpRemoteName;
    LPSTR lpComment;
    LPSTR lpProvider;
};
typedef NETRESOURCEA* LPNETRESOURCEA;

DWORD WINAPI WNetAddConnection2A(LPNETRESOURCEA lpNetResource, LPCSTR lpPassword, LPCSTR lpUserName,
                                 DWORD dwFlags);
DWORD WINAPI WNetCancelConnection2A(LPCSTR lpName, DWORD dwFlags, BOOL fForce);

// ---------------------------------------------------------------------------------------------
// The layer's own extensions.

namespace w32
{

// The virtual clock for tests. While it is on, GetTickCount reports the virtual time, Sleep
// advances it instead of sleeping, and only AdvanceTestClock and Sleep move it.
void SetTestClock(bool on);
bool IsTestClockOn();
void AdvanceTestClock(DWORD ms);
// Called after every move of the virtual clock with the new tick count (the window manager's
// timers hang on it); null removes it.
typedef void (*ClockAdvanceHook)(DWORD now);
void SetClockAdvanceHook(ClockAdvanceHook hook);

// The name of the program's folder under the user's configuration folder ("kiln"); the default
// is the executable's base name.
void SetProgramName(const char* name);
std::string GetProgramName();

// The command line GetCommandLineA reports: the program's argv as it was started.
void SetCommandLine(int argc, const char* const* argv);

// Turns '\' into '/' and, where the exact name does not exist, takes the one entry of each
// folder that matches without case (none or several: that name stays as given). Returns true
// when the result names an existing entry; *out holds the best path in either case.
bool ResolvePath(const char* path, std::string* out);

// Whole-file saves that never lose the previous file. The new bytes go to a temporary file
// beside the file the target names (a symbolic link is followed, so the link stays a link and
// the file it points to gets the new bytes); the temporary takes that file's place in one rename
// once its data is on disk, and the folder is flushed after. The temporary's name is short, so
// any name that fits a folder can be saved, and says which process made it, so that what a
// killed save left is removed by a later save into that folder and nothing else ever is.

// Replace a symbolic link at the target by the new file instead of following it (for files the
// program names itself, such as backups).
constexpr unsigned REPLACE_LINK_ITSELF = 1;

// Makes the temporary for a new version of `target`, open for reading and writing, private to
// this user, after removing stale temporaries from its folder. Returns its descriptor (the
// caller closes it) with its path in *temporary; -1 with the last error and errno set when the
// target is a folder or read-only (ERROR_ACCESS_DENIED, EACCES) or the file cannot be made.
int OpenReplacement(const char* target, std::string* temporary, unsigned flags = 0);
// A temporary of the same kind in a folder, for a scratch file that replaces nothing; the
// caller removes it. -1 with the last error and errno set when it cannot be made.
int OpenTemporaryIn(const char* folder, std::string* temporary);
// Puts a finished and closed temporary of OpenReplacement in the place of `target`: it gets
// the target's permissions (a new file's usual ones when there is none), its data goes to disk,
// it is renamed over the file the target names and that folder goes to disk. False with the
// last error and errno set when a step failed; *renamed (when given) then tells whether the
// rename had happened (the target already holds the new file). Without the rename the
// temporary stays for the caller to remove.
bool CommitReplacement(const char* temporary, const char* target, unsigned flags = 0,
                       bool* renamed = nullptr);
// The path a save to `path` writes: symbolic links at its end followed to the file they name.
std::string ResolveReplaceTarget(const char* path);
// True for a name of OpenReplacement's temporaries (whoever made it).
bool IsReplacementTemporaryName(const char* name);
// Removes from a folder the temporaries of OpenReplacement whose maker certainly runs no more
// (a process of this machine that ended, or one of an earlier boot): regular files of this
// user only, never a name of any other form. Returns how many went.
int RemoveStaleTemporaries(const char* folder);

// Windows' file-name wildcard match ('*', '?', case-insensitive, "*.*" matching every name).
bool MatchFileName(const char* name, const char* pattern);

// Test overrides for the values the memory and disk queries report; null/false restores the
// real figures.
void SetTestMemoryStatus(const MEMORYSTATUS* status);
void SetTestDiskSpace(bool on, ULONGLONG freeBytes, ULONGLONG totalBytes);

// The cluster figures GetDiskFreeSpaceA reports for a volume of the given block size and
// counts: products equal the byte counts where 32-bit fields can hold them, counts saturate at
// 0xFFFFFFFF where they cannot.
struct DiskFigures
{
    DWORD sectorsPerCluster;
    DWORD bytesPerSector;
    DWORD freeClusters;
    DWORD totalClusters;
};
DiskFigures ComputeDiskFigures(ULONGLONG blockSize, ULONGLONG freeBlocks, ULONGLONG totalBlocks);

// A module built into the layer that LoadLibraryA finds by file name (case-insensitive, with or
// without folder and ".dll") and whose entries GetProcAddress finds by name or ordinal.
struct ModuleExport
{
    const char* name; // null when the entry is known by ordinal only
    WORD ordinal;     // 0 when the entry is known by name only
    FARPROC proc;
};
HMODULE RegisterBuiltinModule(const char* fileName, const ModuleExport* exports, size_t count);

} // namespace w32
