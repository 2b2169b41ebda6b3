// WinHelp. No help viewer exists here for Windows help files, so a file that is found is only
// recorded; a missing one gets the question Windows asks.
#include <cctype>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/win32/commdlg/commdlg_internal.h"

namespace w32
{

namespace
{

std::vector<HarnessHelpCall>& HelpLog()
{
    static std::vector<HarnessHelpCall> log;
    return log;
}

bool IsFile(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A relative help file is the one beside the program; names match without case.
std::string HelpPath(const std::string& file)
{
    std::string name = file;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // "file.hlp>window" names a window of the file.
    size_t window = name.find('>');
    if (window != std::string::npos)
        name.resize(window);
    if (!name.empty() && name[0] == '/')
        return name;
    char module[4096] = "";
    DWORD n = GetModuleFileNameA(nullptr, module, sizeof(module));
    std::string folder = n ? std::string(module, n) : ".";
    size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    return folder + "/" + name;
}

bool FindCaseless(std::string& path)
{
    if (IsFile(path))
        return true;
    HANDLE h = nullptr;
    WIN32_FIND_DATAA data{};
    h = FindFirstFileA(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    size_t slash = path.rfind('/');
    std::string found = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + data.cFileName;
    if (!IsFile(found))
        return false;
    path = found;
    return true;
}

} // namespace

const std::vector<HarnessHelpCall>& HarnessHelpLog()
{
    return HelpLog();
}

void HarnessResetHelpLog()
{
    HelpLog().clear();
}

} // namespace w32

using namespace w32;

BOOL WINAPI WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    HarnessHelpCall call;
    call.m_file = helpFile ? helpFile : "";
    call.m_command = command;
    call.m_data = data;
    if (command == HELP_QUIT)
    {
        HelpLog().push_back(call);
        return TRUE;
    }
    if (call.m_file.empty())
    {
        HelpLog().push_back(call);
        return FALSE;
    }
    std::string path = HelpPath(call.m_file);
    call.m_found = FindCaseless(path);
    if (!call.m_found)
    {
        std::string name = path.substr(path.rfind('/') + 1);
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string text = "Cannot find the " + name +
                           " file. Do you want to try to find this file yourself?";
        if (MessageBoxA(hwnd, text.c_str(), "Windows Help", MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
        {
            InstallCommonDialogs();
            char buffer[4096] = "";
            std::string title = "Find " + upper;
            OPENFILENAMEA ofn{};
            ofn.lStructSize = sizeof(ofn);
            ofn.hwndOwner = hwnd;
            ofn.lpstrFilter = "Help Files (*.hlp)\0*.hlp\0All Files (*.*)\0*.*\0\0";
            ofn.nFilterIndex = 1;
            ofn.lpstrFile = buffer;
            ofn.nMaxFile = sizeof(buffer);
            ofn.lpstrTitle = title.c_str();
            ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                        OFN_EXPLORER;
            if (GetOpenFileNameA(&ofn))
            {
                call.m_file = buffer;
                call.m_found = true;
            }
        }
    }
    HelpLog().push_back(call);
    return call.m_found ? TRUE : FALSE;
}
