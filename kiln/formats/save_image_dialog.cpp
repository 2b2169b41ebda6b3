// The Save Image dialog: the Save dialog's type list is the format choice, and a child dialog
// under it carries the Options button of the format chosen there.
#include "kiln/formats/save_image_dialog.h"

#include "kiln/formats/dispatch.h"
#include "kiln/formats/file_dialog_support.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/formats/format_dialog_templates.h"
#include "kiln/formats/format_option_dialogs.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

CServiceSlot<ILoadFlagSource> g_loadFlagService("application load flag");

namespace
{

constexpr int PRESET_JPEG_QUALITY = 75;

// kiln's own document and large format first, then the Export menu's order.
const int SAVE_FORMAT_ORDER[] = {FILE_FORMAT_PXD,  FILE_FORMAT_LRG,       FILE_FORMAT_TIFF,
                                 FILE_FORMAT_PICT, FILE_FORMAT_PHOTOSHOP, FILE_FORMAT_JPEG,
                                 FILE_FORMAT_EPS,  FILE_FORMAT_DCS,       FILE_FORMAT_SCITEX,    FILE_FORMAT_TARGA,
                                 FILE_FORMAT_BMP,  FILE_FORMAT_GIF,       FILE_FORMAT_PNG};

struct CSaveImageState
{
    CSaveOptions* m_options = nullptr;
    std::vector<int> m_formats;
    int m_current = 0;
};

void ShowCurrentFormat(HWND child, const CSaveImageState& state)
{
    EnableWindow(GetDlgItem(child, IDC_SAVE_OPTIONS), HasFormatOptions(state.m_current));
}

UINT_PTR CALLBACK SaveImageHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* ofn = reinterpret_cast<OPENFILENAMEA*>(lParam);
        SetWindowLongPtrA(child, DWLP_USER, ofn->lCustData);
        ShowCurrentFormat(child, *reinterpret_cast<CSaveImageState*>(ofn->lCustData));
        return TRUE;
    }
    auto* state = reinterpret_cast<CSaveImageState*>(GetWindowLongPtrA(child, DWLP_USER));
    if (!state)
        return FALSE;
    if (message == WM_NOTIFY)
    {
        auto* notify = reinterpret_cast<OFNOTIFYA*>(lParam);
        if (notify->hdr.code == CDN_TYPECHANGE)
        {
            DWORD index = notify->lpOFN->nFilterIndex;
            if (index >= 1 && index <= state->m_formats.size())
                state->m_current = state->m_formats[index - 1];
            ShowCurrentFormat(child, *state);
        }
        return FALSE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDC_SAVE_OPTIONS && HIWORD(wParam) == BN_CLICKED)
    {
        ShowFormatOptions(GetParent(child), state->m_current, state->m_options);
        return TRUE;
    }
    return FALSE;
}

std::string FolderOfChosen(const char* path)
{
    char folder[PATH_BUFFER];
    GetFolderPart(folder, path);
    return folder;
}

} // namespace

int ListSaveImageFormats(const CSaveOptions& options, int* formats, int capacity)
{
    int count = 0;
    for (int format : SAVE_FORMAT_ORDER)
    {
        if (!FormatSupportsImage(format, options.m_colorMode, options.m_channelCount,
                                 options.m_pxdAllowed))
            continue;
        if (formats && count < capacity)
            formats[count] = format;
        ++count;
    }
    return count;
}

int HasFormatOptions(int format)
{
    return format == FILE_FORMAT_TIFF || format == FILE_FORMAT_JPEG || format == FILE_FORMAT_PNG ||
           format == FILE_FORMAT_EPS || format == FILE_FORMAT_DCS;
}

int ShowFormatOptions(HWND owner, int format, CSaveOptions* options)
{
    if (!options)
        return 0;
    switch (format)
    {
    case FILE_FORMAT_TIFF:
        return ShowTiffOptionsDialog(owner, &options->m_writer.m_tiffCompression,
                                     &options->m_renderLevel);
    case FILE_FORMAT_JPEG:
        return ShowJpegOptionsDialog(owner, &options->m_jpegQuality,
                                     &options->m_writer.m_progressive);
    case FILE_FORMAT_PNG:
        return ShowPngOptionsDialog(owner, &options->m_writer.m_interlace);
    case FILE_FORMAT_EPS:
    case FILE_FORMAT_DCS:
    {
        CWriteOptions& w = options->m_writer;
        if (!ShowEpsOptionsDialog(owner, format == FILE_FORMAT_DCS, options->m_clippingPath != nullptr,
                                  &w.m_epsBinary, &w.m_epsPreview, &w.m_epsClip))
            return 0;
        // Kept for the next save, and for writes made without the dialog's record.
        WriteEpsChoiceSettings(w);
        return 1;
    }
    default:
        return 0;
    }
}

int RunSaveImageDialog(char* name, CSaveOptions* options)
{
    if (!name || !options)
        return 0;
    options->m_renderLevel = 0;
    options->m_alpha = 1;
    options->m_jpegQuality = PRESET_JPEG_QUALITY;
    ILoadFlagSource* loadFlag = g_loadFlagService.Require();
    if (!loadFlag)
        return 0;
    options->m_loadFlag = loadFlag->GetLoadFlag();
    ReadEpsChoiceSettings(&options->m_writer);

    CSaveImageState state;
    state.m_options = options;
    state.m_formats.resize(std::size(SAVE_FORMAT_ORDER));
    state.m_formats.resize(static_cast<std::size_t>(ListSaveImageFormats(
        *options, state.m_formats.data(), static_cast<int>(state.m_formats.size()))));
    if (state.m_formats.empty())
    {
        ShowErrorBox(IDS_UNKNOWN_FORMAT);
        return 0;
    }
    std::size_t first = 0;
    for (std::size_t i = 0; i < state.m_formats.size(); ++i)
        if (state.m_formats[i] == options->m_format)
            first = i;
    state.m_current = state.m_formats[first];

    RegisterFormatDialogTemplates();
    CFileDialogRequest request;
    request.m_save = true;
    request.m_title = LoadedString(IDS_SAVE_IMAGE_TITLE);
    for (int format : state.m_formats)
    {
        std::string pair = FileTypeFilterPair(format);
        request.m_filter.append(pair, 0, pair.size() - 1);
    }
    request.m_filter += '\0';
    request.m_filterIndex = static_cast<DWORD>(first + 1);
    request.m_defaultExtension = GetFileTypeExtension(state.m_current);
    request.m_hook = SaveImageHook;
    request.m_hookData = reinterpret_cast<LPARAM>(&state);
    request.m_childTemplate = SAVE_IMAGE_TEMPLATE;

    char chosen[PATH_BUFFER] = "";
    std::size_t given = strnlen(name, PATH_BUFFER - 1);
    std::memcpy(chosen, name, given);
    for (;;)
    {
        DWORD filterIndex = request.m_filterIndex;
        if (!RunFileDialog(request, chosen, &filterIndex))
            return 0;
        int format = filterIndex >= 1 && filterIndex <= state.m_formats.size()
                         ? state.m_formats[filterIndex - 1]
                         : state.m_current;
        // A typed extension of another offered format is the user's choice of that format; one
        // of a type the image cannot be saved as would give a file that lies about its content.
        int typed = 0;
        bool offered = true;
        if (FormatFromFileName(chosen, &typed))
        {
            offered = false;
            for (int each : state.m_formats)
                if (each == typed)
                    offered = true;
            if (offered)
                format = typed;
        }
        if (offered)
        {
            options->m_format = format;
            std::memcpy(name, chosen, std::strlen(chosen) + 1);
            return 1;
        }
        char shown[PATH_BUFFER];
        GetFileNamePart(shown, chosen);
        ShowErrorBox(IDS_NOT_SAVED_AS_TYPE, shown);
        request.m_filterIndex = filterIndex;
        request.m_initialFolder = FolderOfChosen(chosen);
        std::memcpy(chosen, shown, std::strlen(shown) + 1);
    }
}
