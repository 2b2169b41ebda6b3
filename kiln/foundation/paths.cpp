#include "kiln/foundation/paths.h"

#include "kiln/foundation/messages.h"
#include "kiln/resources/string_table.h"

#include <win32.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace
{

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}

// Copies into a PATH_BUFFER result, never leaving half a UTF-8 character at the cut.
void CopyPath(char* out, const std::string& text)
{
    std::size_t length = text.size();
    if (length > PATH_BUFFER - 1)
    {
        length = PATH_BUFFER - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(out, text.data(), length);
    out[length] = 0;
}

std::string FolderOf(const char* path)
{
    if (!path)
        return std::string();
    std::string text(path);
    std::size_t cut = text.find_last_of("/\\");
    if (cut != std::string::npos)
        return text.substr(0, cut + 1);
    // A bare drive such as "C:name" keeps its drive.
    if (text.size() >= 2 && text[1] == ':')
        return text.substr(0, 2);
    return std::string();
}

std::string g_programFolderOverride;

std::string ProgramFolder()
{
    if (!g_programFolderOverride.empty())
        return g_programFolderOverride;
    char module[4096];
    DWORD length = GetModuleFileNameA(NULL, module, sizeof(module));
    if (length == 0 || length >= sizeof(module))
        return std::string();
    std::string text(module, length);
    std::size_t cut = text.find_last_of("/\\:");
    return cut == std::string::npos ? std::string() : text.substr(0, cut + 1);
}

std::string ResourceFolder()
{
    char name[256];
    LoadResString(IDS_RESOURCE_FOLDER, name, sizeof(name));
    return ProgramFolder() + name + PATH_SEPARATOR;
}

void GetResourceSubFolder(char* out, UINT id)
{
    if (!out)
        return;
    char name[256];
    LoadResString(id, name, sizeof(name));
    CopyPath(out, ResourceFolder() + name + PATH_SEPARATOR);
}

bool IsExistingFolder(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void GetFileNamePart(char* out, const char* path)
{
    if (!out)
        return;
    if (!path)
    {
        out[0] = 0;
        return;
    }
    std::string text(path);
    while (!text.empty() && IsSeparator(text.back()))
        text.pop_back();
    std::size_t cut = text.find_last_of("/\\");
    CopyPath(out, cut == std::string::npos ? text : text.substr(cut + 1));
}

int GetFileBaseName(char* out, const char* path)
{
    if (!out)
        return 0;
    GetFileNamePart(out, path);
    char* dot = std::strchr(out, '.');
    if (dot)
        *dot = 0;
    return static_cast<int>(std::strlen(out));
}

void GetFolderPart(char* out, const char* path)
{
    if (out)
        CopyPath(out, FolderOf(path));
}

std::string GetFolderPart(const char* path)
{
    return FolderOf(path);
}

int MakeTempPathBeside(std::string* out, const char* path)
{
    if (!out)
        return 0;
    out->clear();
    if (!path || !*path)
        return 0;
    std::string temporary;
    int descriptor = w32::OpenReplacement(path, &temporary);
    if (descriptor == -1)
        return 0;
    ::close(descriptor);
    *out = temporary;
    return 1;
}

int MakeTempPathIn(std::string* out, const char* folder)
{
    if (!out)
        return 0;
    out->clear();
    std::string temporary;
    int descriptor = w32::OpenTemporaryIn(folder, &temporary);
    if (descriptor == -1)
        return 0;
    ::close(descriptor);
    *out = temporary;
    return 1;
}

int MakeTempPathBeside(char* out, const char* path)
{
    if (!out)
        return 0;
    out[0] = 0;
    std::string temporary;
    if (!MakeTempPathBeside(&temporary, path))
        return 0;
    // A cut name would be another file's.
    if (temporary.size() > PATH_BUFFER - 1)
    {
        ::unlink(temporary.c_str());
        return 0;
    }
    CopyPath(out, temporary);
    return 1;
}

void SetProgramFolderOverride(const char* folder)
{
    g_programFolderOverride = folder ? folder : "";
    if (!g_programFolderOverride.empty() && !IsSeparator(g_programFolderOverride.back()))
        g_programFolderOverride += '/';
}

void GetResourceFolder(char* out)
{
    if (out)
        CopyPath(out, ResourceFolder());
}

void GetBitmapsFolder(char* out)
{
    GetResourceSubFolder(out, IDS_BITMAPS_FOLDER);
}

void GetFontsFolder(char* out)
{
    GetResourceSubFolder(out, IDS_FONTS_FOLDER);
}

void GetKcbFolder(char* out)
{
    GetResourceSubFolder(out, IDS_KCB_FOLDER);
}

void GetTextureFolder(char* out)
{
    GetResourceSubFolder(out, IDS_TEXTURE_FOLDER);
}

void GetBrushesFolder(char* out)
{
    GetResourceSubFolder(out, IDS_BRUSHES_FOLDER);
}

void GetGradientFolder(char* out)
{
    GetResourceSubFolder(out, IDS_GRADIENT_FOLDER);
}

void GetColorsFolder(char* out)
{
    GetResourceSubFolder(out, IDS_COLORS_FOLDER);
}

void GetHelpTextPath(char* out)
{
    if (!out)
        return;
    char name[256];
    LoadResString(IDS_HELP_TEXT_FILE, name, sizeof(name));
    CopyPath(out, ProgramFolder() + name);
}

void GetUserDocumentsFolder(char* out)
{
    out[0] = '\0';
    const char* home = std::getenv("HOME");
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    std::string folder;
    if (documents && IsExistingFolder(documents))
        folder = documents;
    else if (home && *home && IsExistingFolder(std::string(home) + "/Documents"))
        folder = std::string(home) + "/Documents";
    else if (home && IsExistingFolder(home))
        folder = home;
    if (folder.empty() || folder.size() + 2 > PATH_BUFFER)
        return;
    if (!IsSeparator(folder.back()))
        folder += PATH_SEPARATOR;
    std::memcpy(out, folder.c_str(), folder.size() + 1);
}
