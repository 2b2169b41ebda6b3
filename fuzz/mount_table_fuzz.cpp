// The mount table the Memory Preferences read for their swap folders (/proc/self/mounts): any
// text gives entries whose folders are absolute and hold no NUL, and candidates that are each
// offered once, close with '/' and fit in a setting.
#include "kiln/dialogs/swap_folders.h"
#include "kiln/foundation/settings.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<CMountEntry> entries = ParseMountTable(text);
    for (const CMountEntry& entry : entries)
    {
        if (entry.m_folder.empty() || entry.m_folder[0] != '/')
            std::abort();
        if (entry.m_folder.find('\0') != std::string::npos)
            std::abort();
        (void)IsPseudoMount(entry);
    }
    std::set<std::string> seen;
    for (const std::string& folder : ListSwapFolderCandidates("/tmp/", "/home/user", entries))
    {
        if (folder.empty() || folder.back() != '/' ||
            folder.size() > static_cast<std::size_t>(SETTING_VALUE_LENGTH))
            std::abort();
        if (!seen.insert(folder).second)
            std::abort(); // a folder offered twice
    }
    return 0;
}
