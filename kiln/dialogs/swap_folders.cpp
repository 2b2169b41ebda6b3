#include "kiln/dialogs/swap_folders.h"

#include "kiln/foundation/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace
{

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The field with its escapes decoded; false for a bad escape.
bool DecodeField(const std::string& field, std::string* out)
{
    out->clear();
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        if (field[i] != '\\')
        {
            out->push_back(field[i]);
            continue;
        }
        if (i + 3 >= field.size() || !IsOctal(field[i + 1]) || !IsOctal(field[i + 2]) ||
            !IsOctal(field[i + 3]))
            return false;
        const int value = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
        if (value == 0 || value > 255)
            return false;
        out->push_back(static_cast<char>(value));
        i += 3;
    }
    return true;
}

bool IsUnder(const std::string& folder, const char* root)
{
    const std::size_t n = std::strlen(root);
    return folder.compare(0, n, root) == 0 && (folder.size() == n || folder[n] == '/');
}

} // namespace

bool ParseMountLine(const std::string& line, CMountEntry* entry)
{
    std::istringstream in(line);
    std::string fields[3];
    for (std::string& field : fields)
        if (!(in >> field))
            return false;
    CMountEntry parsed;
    if (!DecodeField(fields[0], &parsed.m_device) || !DecodeField(fields[1], &parsed.m_folder) ||
        !DecodeField(fields[2], &parsed.m_type))
        return false;
    if (parsed.m_folder.empty() || parsed.m_folder[0] != '/')
        return false;
    *entry = std::move(parsed);
    return true;
}

std::vector<CMountEntry> ParseMountTable(const std::string& text)
{
    std::vector<CMountEntry> entries;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        CMountEntry entry;
        if (ParseMountLine(text.substr(start, end - start), &entry))
            entries.push_back(std::move(entry));
        start = end + 1;
    }
    return entries;
}

bool IsPseudoMount(const CMountEntry& entry)
{
    static const char* const PSEUDO_TYPES[] = {
        "proc",      "sysfs",    "devpts",   "devtmpfs",  "cgroup",     "cgroup2",
        "securityfs", "debugfs", "tracefs",  "pstore",    "bpf",        "mqueue",
        "hugetlbfs", "configfs", "fusectl",  "autofs",    "binfmt_misc", "efivarfs",
        "rpc_pipefs", "nsfs",    "selinuxfs", "nfsd",     "ramfs"};
    for (const char* type : PSEUDO_TYPES)
        if (entry.m_type == type)
            return true;
    for (const char* root : {"/proc", "/sys", "/dev"})
        if (IsUnder(entry.m_folder, root))
            return true;
    return entry.m_type == "tmpfs" && IsUnder(entry.m_folder, "/run");
}

std::string SwapFolderText(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string GetTemporarySwapFolder()
{
    // As the swap files' own default: a folder text that cannot be a setting is not used.
    const char* temp = std::getenv("TMPDIR");
    std::string folder = temp && *temp ? temp : "";
    if (folder.empty() || folder.size() + 2 > static_cast<std::size_t>(SETTING_VALUE_LENGTH) + 1)
        folder = "/tmp";
    return SwapFolderText(folder);
}

std::vector<std::string> ListSwapFolderCandidates(const std::string& temporary,
                                                  const std::string& home,
                                                  const std::vector<CMountEntry>& mounts)
{
    std::vector<std::string> folders;
    auto offer = [&folders](const std::string& folder)
    {
        const std::string text = SwapFolderText(folder);
        if (text.empty() || text.size() > static_cast<std::size_t>(SETTING_VALUE_LENGTH))
            return;
        for (const std::string& known : folders)
            if (known == text)
                return;
        folders.push_back(text);
    };
    offer(temporary);
    offer(home);
    for (const CMountEntry& mount : mounts)
        if (!IsPseudoMount(mount))
            offer(mount.m_folder);
    return folders;
}

bool CanCreateFileIn(const std::string& folder)
{
    if (folder.empty())
        return false;
    const std::string probe = SwapFolderText(folder) + ".kiln-swap-probe-" +
                              std::to_string(static_cast<long>(getpid()));
    // "x": a file of that name that is there already is never taken over or removed.
    std::FILE* file = std::fopen(probe.c_str(), "wbx");
    if (!file)
        return false;
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

bool GetFolderFreeBytes(const std::string& folder, std::uint64_t* bytes)
{
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error || space.available == static_cast<std::uintmax_t>(-1))
        return false;
    *bytes = static_cast<std::uint64_t>(space.available);
    return true;
}

std::vector<CSwapFolder> ListSwapFolders(const std::string& temporary, const std::string& home,
                                         const std::string& mountTable)
{
    std::vector<CSwapFolder> folders;
    for (const std::string& folder :
         ListSwapFolderCandidates(temporary, home, ParseMountTable(mountTable)))
    {
        if (!CanCreateFileIn(folder))
            continue;
        CSwapFolder entry;
        entry.m_folder = folder;
        entry.m_freeKnown = GetFolderFreeBytes(folder, &entry.m_freeBytes);
        folders.push_back(std::move(entry));
    }
    return folders;
}

std::vector<CSwapFolder> ListSystemSwapFolders()
{
    std::ifstream in("/proc/self/mounts");
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const char* home = std::getenv("HOME");
    return ListSwapFolders(GetTemporarySwapFolder(), home ? home : "", table);
}
