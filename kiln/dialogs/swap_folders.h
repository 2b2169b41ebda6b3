// The folders the swap files may be put in on this system, for the Memory Preferences lists:
// the temporary folder (the swap's default), the home folder, then the mounted file systems of
// the mount table that can hold data, each offered only where a file can be made, with its free
// space. No windows here: the mount table is plain text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One line of the mount table.
struct CMountEntry
{
    std::string m_device;
    std::string m_folder;
    std::string m_type;
};

// One line of /proc/self/mounts ("device folder type options dump pass"); the octal escapes of
// the fields (\040 a space, \011 a tab, \012 a new line, \134 a backslash) decoded. False for a
// line of fewer than three fields, a backslash not followed by three octal digits, an escaped
// NUL, or a folder that does not start with '/'.
bool ParseMountLine(const std::string& line, CMountEntry* entry);
// Every good line of the table, in order; bad lines are passed over.
std::vector<CMountEntry> ParseMountTable(const std::string& text);
// True for a file system that holds no user data (proc, sysfs, devpts, cgroup and their kin),
// anything mounted on or under /proc, /sys or /dev, and a tmpfs on or under /run.
bool IsPseudoMount(const CMountEntry& entry);

// A folder as the swap settings store it: with one closing '/'.
std::string SwapFolderText(const std::string& folder);
// The temporary folder the swap files go to by default: $TMPDIR, or /tmp when it is unset,
// empty or too long for a setting, with its closing '/'.
std::string GetTemporarySwapFolder();

// The folders to offer, in order and each once: the temporary folder, the home folder (when
// given), then the folders of the table's data mounts. Empty folders and folders too long for
// a setting are left out.
std::vector<std::string> ListSwapFolderCandidates(const std::string& temporary,
                                                  const std::string& home,
                                                  const std::vector<CMountEntry>& mounts);

// True when a new file can be made in the folder; the probe file is removed again.
bool CanCreateFileIn(const std::string& folder);
// The folder's free space as an ordinary user may use it, in bytes; false when the file system
// gives no figure.
bool GetFolderFreeBytes(const std::string& folder, std::uint64_t* bytes);

struct CSwapFolder
{
    std::string m_folder;
    std::uint64_t m_freeBytes = 0;
    bool m_freeKnown = false;
};

// The candidates of the given temporary folder, home folder and mount table text where a
// probe file can be made, each with its free space.
std::vector<CSwapFolder> ListSwapFolders(const std::string& temporary, const std::string& home,
                                         const std::string& mountTable);
// The same for this system: $TMPDIR, $HOME and /proc/self/mounts.
std::vector<CSwapFolder> ListSystemSwapFolders();
