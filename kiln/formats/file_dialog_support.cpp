#include "kiln/formats/file_dialog_support.h"

#include "kiln/formats/file_types.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/resources/string_ids.h"

#include <cstring>
#include <string>

namespace
{

// The folder the last file chosen in any of the dialogs lay in.
std::string& LastFolder()
{
    static std::string folder;
    return folder;
}

bool IsFolder(const std::string& path)
{
    if (path.empty())
        return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where a dialog starts that is given no folder: where the user last chose a file, else where
// the image Open dialog last chose one, else the user's documents. Never the program's working
// folder, which is wherever it was started from.
std::string DefaultFolder()
{
    if (IsFolder(LastFolder()))
        return LastFolder();
    char kept[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_IMAGE_FOLDER, kept);
    if (IsFolder(kept))
        return kept;
    char documents[PATH_BUFFER] = "";
    GetUserDocumentsFolder(documents);
    return documents;
}

} // namespace

int RunFileDialog(const CFileDialogRequest& request, char* path, DWORD* filterIndex)
{
    if (!path)
        return 0;
    char nameFolder[PATH_BUFFER] = "";
    GetFolderPart(nameFolder, path);
    std::string initialFolder = request.m_initialFolder;
    if (!IsFolder(nameFolder) && !IsFolder(initialFolder))
        initialFolder = DefaultFolder();
    char file[PATH_BUFFER] = "";
    std::size_t given = strnlen(path, PATH_BUFFER - 1);
    std::memcpy(file, path, given);
    file[given] = 0;
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = GetActiveWindow();
    ofn.hInstance = GetModuleHandleA(NULL);
    ofn.lpstrFilter = request.m_filter.c_str();
    ofn.nFilterIndex = request.m_filterIndex;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    ofn.lpstrTitle = request.m_title.c_str();
    ofn.lpstrDefExt =
        request.m_defaultExtension.empty() ? nullptr : request.m_defaultExtension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_PATHMUSTEXIST;
    if (request.m_mustExist)
        ofn.Flags |= request.m_save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    if (request.m_hook)
    {
        ofn.Flags |= OFN_ENABLEHOOK;
        ofn.lpfnHook = request.m_hook;
        ofn.lCustData = request.m_hookData;
    }
    if (request.m_childTemplate)
    {
        ofn.Flags |= OFN_ENABLETEMPLATE;
        ofn.lpTemplateName = request.m_childTemplate;
    }
    BOOL chosen = request.m_save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    if (!chosen)
        return 0;
    std::memcpy(path, file, std::strlen(file) + 1);
    char chosenFolder[PATH_BUFFER] = "";
    GetFolderPart(chosenFolder, file);
    if (*chosenFolder)
        LastFolder() = chosenFolder;
    if (filterIndex)
        *filterIndex = ofn.nFilterIndex;
    return 1;
}

std::string FileTypePatterns(int format)
{
    // The image types' patterns are the ones of the open filter (every extension of the type).
    std::string text = GetFileTypeFilter(format);
    std::string filter = BuildOpenFilter();
    for (std::size_t at = 0; !text.empty() && at < filter.size();)
    {
        std::size_t end = filter.find('\0', at);
        if (end == std::string::npos)
            break;
        std::size_t patternEnd = filter.find('\0', end + 1);
        if (patternEnd == std::string::npos)
            break;
        if (filter.compare(at, end - at, text) == 0)
            return filter.substr(end + 1, patternEnd - end - 1);
        at = patternEnd + 1;
    }
    std::string extension = GetFileTypeExtension(format);
    return extension.empty() ? std::string("*.*") : "*." + extension;
}

std::string FileTypeFilterPair(int format)
{
    std::string text = GetFileTypeFilter(format);
    std::string patterns = FileTypePatterns(format);
    if (text.empty())
        text = patterns;
    std::string pair = text;
    pair += '\0';
    pair += patterns;
    pair += '\0';
    pair += '\0';
    return pair;
}

std::string LoadedString(unsigned id)
{
    char text[256] = "";
    LoadResString(id, text, sizeof text);
    return text;
}
