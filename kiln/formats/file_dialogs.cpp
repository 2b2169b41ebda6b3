// The Open and Save dialogs of kiln's file types, the folder choice and the source-file
// question, all on the system file dialogs.
#include "kiln/formats/file_dialogs.h"

#include "kiln/formats/file_dialog_support.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/format_dialog_templates.h"
#include "kiln/formats/relink_sources.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{

// The image Open dialog's filter: "All Formats" with every pattern, then kiln's own document,
// then each openable type; formats[i] is the format of filter i + 1 (0 for "All Formats").
std::string ImageOpenFilter(std::vector<int>* formats)
{
    std::vector<int> types = {FILE_FORMAT_PXD};
    for (int format = 1; format <= FILE_FORMAT_TEXTURES; ++format)
        if (IsOpenableFormat(format))
            types.push_back(format);
    std::string all;
    std::string each;
    formats->assign(1, 0);
    for (int format : types)
    {
        std::string patterns = FileTypePatterns(format);
        if (!all.empty())
            all += ';';
        all += patterns;
        each += GetFileTypeFilter(format);
        each += '\0';
        each += patterns;
        each += '\0';
        formats->push_back(format);
    }
    std::string filter = AllFormatsFilterName();
    filter += '\0';
    filter += all;
    filter += '\0';
    filter += each;
    filter += '\0';
    return filter;
}

// The folder of a chosen path without its closing separator (the root stays "/").
std::string FolderOfPath(const char* path)
{
    char folder[PATH_BUFFER];
    GetFolderPart(folder, path);
    std::string out = folder;
    while (out.size() > 1 && (out.back() == '/' || out.back() == '\\'))
        out.pop_back();
    return out;
}

int OpenImage(char* path, int* format, const std::string& title, bool refusePxd)
{
    if (!path || !format)
        return 0;
    char folder[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_IMAGE_FOLDER, folder);
    std::vector<int> formats;
    CFileDialogRequest request;
    request.m_title = title;
    request.m_filter = ImageOpenFilter(&formats);
    request.m_initialFolder = folder;
    char chosen[PATH_BUFFER] = "";
    DWORD filterIndex = 1;
    if (!RunFileDialog(request, chosen, &filterIndex))
        return 0;
    WriteSettingString(IDS_KEY_IMAGE_FOLDER, FolderOfPath(chosen).c_str());
    int type = 0;
    bool known =
        FormatFromFileName(chosen, &type) && (IsOpenableFormat(type) || type == FILE_FORMAT_PXD);
    if (!known && filterIndex > 1 && filterIndex <= formats.size())
    {
        // A name without a known extension is read as the type the user picked.
        type = formats[filterIndex - 1];
        known = true;
    }
    if (!known)
    {
        ShowErrorBox(IDS_UNKNOWN_FORMAT);
        return 0;
    }
    if (refusePxd && type == FILE_FORMAT_PXD)
    {
        ShowErrorBox(IDS_CANNOT_OPEN, chosen);
        return 0;
    }
    std::memcpy(path, chosen, std::strlen(chosen) + 1);
    *format = type;
    return 1;
}

// An Open dialog for one file type; 1 only when the chosen file is of that type.
int OpenOfType(char* path, int type, const std::string& title)
{
    if (!path)
        return 0;
    CFileDialogRequest request;
    request.m_title = title;
    request.m_filter = FileTypeFilterPair(type);
    char chosen[PATH_BUFFER] = "";
    if (!RunFileDialog(request, chosen, nullptr))
        return 0;
    int chosenType = 0;
    if (!FormatFromFileName(chosen, &chosenType) || chosenType != type)
        return 0;
    std::memcpy(path, chosen, std::strlen(chosen) + 1);
    return 1;
}

class CFileDialogSourceQuestion final : public ISourceFileQuestion
{
public:
    int AskForFile(const char* title, int format, char* path) override
    {
        if (!path)
            return 0;
        CFileDialogRequest request;
        request.m_title = title ? title : "";
        request.m_filter = FileTypeFilterPair(format);
        return RunFileDialog(request, path, nullptr);
    }
};

CFileDialogSourceQuestion g_sourceQuestion;

// The folder choice: a name the user never sees as a file keeps the name box filled, so that
// OK ends the dialog in the folder shown instead of opening the selected entry.
const char FOLDER_CHOICE_NAME[] = "(this folder)";

// Posted to the child after a folder change: the dialog empties its name box once the change is
// made, so the name goes back in afterwards.
constexpr UINT WM_REFILL_FOLDER_NAME = WM_APP + 1;

void FillFolderName(HWND dialog)
{
    SendMessageA(dialog, CDM_SETCONTROLTEXT, edt1, reinterpret_cast<LPARAM>(FOLDER_CHOICE_NAME));
}

void ShowFolder(HWND child)
{
    char folder[PATH_BUFFER] = "";
    SendMessageA(GetParent(child), CDM_GETFOLDERPATH, sizeof folder,
                 reinterpret_cast<LPARAM>(folder));
    SetDlgItemTextA(child, IDC_SELECTDIR_FOLDER, folder);
}

UINT_PTR CALLBACK FolderChoiceHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_REFILL_FOLDER_NAME)
    {
        FillFolderName(GetParent(child));
        return TRUE;
    }
    if (message != WM_NOTIFY)
        return message == WM_INITDIALOG ? TRUE : FALSE;
    auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
    HWND dialog = GetParent(child);
    switch (notify->hdr.code)
    {
    case CDN_INITDONE:
        SendMessageA(dialog, CDM_HIDECONTROL, stc2, 0);
        SendMessageA(dialog, CDM_HIDECONTROL, cmb1, 0);
        SendMessageA(dialog, CDM_SETCONTROLTEXT, IDOK, reinterpret_cast<LPARAM>("OK"));
        ShowFolder(child);
        FillFolderName(dialog);
        break;
    case CDN_FOLDERCHANGE:
        ShowFolder(child);
        PostMessageA(child, WM_REFILL_FOLDER_NAME, 0, 0);
        break;
    case CDN_FILEOK:
    {
        // A typed name that is neither this folder's nor an existing file's chooses nothing.
        char spec[PATH_BUFFER] = "";
        char chosen[PATH_BUFFER] = "";
        SendMessageA(dialog, CDM_GETSPEC, sizeof spec, reinterpret_cast<LPARAM>(spec));
        SendMessageA(dialog, CDM_GETFILEPATH, sizeof chosen, reinterpret_cast<LPARAM>(chosen));
        if (std::strcmp(spec, FOLDER_CHOICE_NAME) != 0 &&
            GetFileAttributesA(chosen) == INVALID_FILE_ATTRIBUTES)
        {
            MessageBeep(MB_OK);
            SetWindowLongPtrA(child, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace

int ShowOpenFileDialog(char* path, int* format)
{
    return OpenImage(path, format, LoadedString(IDS_OPEN_IMAGE_TITLE), false);
}

int ShowOpenFileDialogTitled(char* path, int* format, unsigned titleId)
{
    return OpenImage(path, format, LoadedString(titleId), true);
}

int ShowLoadFileDialog(char* path, int* type, int)
{
    return type ? OpenOfType(path, *type, LoadedString(IDS_LOAD_TITLE)) : 0;
}

int ShowOpenPathDialog(char* path)
{
    return OpenOfType(path, FILE_FORMAT_PATH, LoadedString(IDS_LOAD_PATH_TITLE));
}

int ShowSaveAsDialogForType(char* path, int type)
{
    return ShowSaveFileDialog(GetFileTypeSaveTitle(type).c_str(), path, type);
}

int ShowSaveFileDialog(const char* title, char* path, int type)
{
    if (!path)
        return 0;
    CFileDialogRequest request;
    request.m_save = true;
    request.m_title = title ? title : "";
    request.m_filter = FileTypeFilterPair(type);
    request.m_defaultExtension = GetFileTypeExtension(type);
    return RunFileDialog(request, path, nullptr);
}

int ChooseFolder(unsigned titleId, int, char* path)
{
    if (!path)
        return 0;
    RegisterFormatDialogTemplates();
    CFileDialogRequest request;
    request.m_title = LoadedString(titleId);
    // A pattern no name can match: only folders are listed.
    request.m_filter = std::string("Folders\0/\0\0", 11);
    request.m_initialFolder = path;
    request.m_mustExist = false;
    request.m_hook = FolderChoiceHook;
    request.m_childTemplate = SELECT_DIR_TEMPLATE;
    char chosen[PATH_BUFFER] = "";
    if (!RunFileDialog(request, chosen, nullptr))
        return 0;
    std::string folder = FolderOfPath(chosen);
    if (folder.size() >= PATH_BUFFER)
        return 0;
    std::memcpy(path, folder.c_str(), folder.size() + 1);
    return 1;
}

ISourceFileQuestion& GetFileDialogSourceQuestion()
{
    return g_sourceQuestion;
}
