#include "kiln/app/file_menu.h"

#include <iterator>
#include <new>

#include "kiln/app/document_window.h"
#include "kiln/app/file_commands.h"
#include "kiln/app/print_commands.h"
#include "kiln/app/shell_globals.h"
#include "kiln/app/window_procs.h"
#include "kiln/color/color_modes.h"
#include "kiln/dialogs/color_settings_dialogs.h"
#include "kiln/dialogs/printing_inks_dialog.h"
#include "kiln/dialogs/separation_table_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/swap_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{

enum FileCommand
{
    CMD_NEW = 10101,
    CMD_OPEN = 10102,
    CMD_OPEN_AS_LRG = 10103,
    CMD_CLOSE = 10104,
    CMD_RENDER = 10106,
    CMD_SAVE = 10107,
    CMD_SAVE_AS = 10108,
    CMD_REVERT = 10109,
    CMD_UNUSED_10111 = 10111,
    CMD_IMPORT = 10112,
    CMD_PRINT_SETUP = 10115,
    CMD_PRINT = 10116,
    CMD_EXIT = 10120,
    CMD_TWAIN_SELECT = 10121,
    CMD_TWAIN_SCAN = 10500,
    CMD_EXPORT_POPUP = 10550,
    CMD_PREFERENCES_POPUP = 10600,
    CMD_GENERAL_PREFERENCES = 10601,
    CMD_MEMORY_PREFERENCES = 10602,
    CMD_PLUG_IN_DIRECTORY = 10603,
    CMD_TABLET_PRESSURE = 10604,
    CMD_MONITOR_GAMMA = 10605,
    CMD_BLACK_CURVE = 10606,
    CMD_CMY_TO_RGB = 10607,
    CMD_RGB_TO_CMY = 10608,
    CMD_PRINTING_INKS = 10609,
    CMD_TAKEN_10611 = 10611,
};

constexpr unsigned IDS_UPDATING_COMPOSITE = 3001;
constexpr unsigned IDS_NO_TWAIN = 1075;

// What DisableFileMenu greys. The TWAIN source item and the acquire items are never greyed.
constexpr int GREYED_COMMANDS[] = {
    CMD_NEW,        CMD_OPEN,         CMD_OPEN_AS_LRG,        CMD_CLOSE,       CMD_RENDER,
    CMD_SAVE,       CMD_SAVE_AS,      CMD_REVERT,             CMD_TWAIN_SCAN,  CMD_IMPORT,
    CMD_EXPORT_POPUP, CMD_PRINT_SETUP, CMD_PRINT,            CMD_PREFERENCES_POPUP, CMD_EXIT,
    10551,          10552,            10553,                  10554,           10555,
    10561,          10560,            10556,                  10557,           10558,
    10559,          10601,            10602,                  10603,           10604,
    10605,          10606,            10607,                  10608,           10609,
    CMD_TAKEN_10611, CMD_UNUSED_10111};

// Commands whose dialogs or subsystems are not built yet stay grey, so that their
// accelerators are refused as well.
constexpr int NOT_BUILT_YET[] = {CMD_NEW, CMD_GENERAL_PREFERENCES, CMD_MEMORY_PREFERENCES,
                                 CMD_PLUG_IN_DIRECTORY, CMD_TABLET_PRESSURE};

bool IsBuilt(int commandId)
{
    return std::find(std::begin(NOT_BUILT_YET), std::end(NOT_BUILT_YET), commandId) ==
           std::end(NOT_BUILT_YET);
}

constexpr int ALWAYS_ENABLED[] = {CMD_NEW,
                                  CMD_OPEN,
                                  CMD_OPEN_AS_LRG,
                                  CMD_UNUSED_10111,
                                  CMD_PREFERENCES_POPUP,
                                  CMD_GENERAL_PREFERENCES,
                                  CMD_MEMORY_PREFERENCES,
                                  CMD_PLUG_IN_DIRECTORY,
                                  CMD_TABLET_PRESSURE,
                                  CMD_MONITOR_GAMMA,
                                  CMD_BLACK_CURVE,
                                  CMD_CMY_TO_RGB,
                                  CMD_RGB_TO_CMY,
                                  CMD_PRINTING_INKS,
                                  CMD_TAKEN_10611,
                                  CMD_EXIT};

// The items of a document that has a window.
constexpr int WINDOW_COMMANDS[] = {CMD_CLOSE,        CMD_SAVE_AS,     CMD_IMPORT,
                                   CMD_EXPORT_POPUP, CMD_PRINT_SETUP, CMD_PRINT};

// The active document; without one, a beep and null.
CImageDocument* DocumentOrBeep(const CApplication* app)
{
    CImageDocument* document = app->GetActiveDocument();
    if (!document)
        SoundBeep();
    return document;
}

const CExportItem* FindExportItem(int commandId)
{
    for (int i = 0; i < EXPORT_ITEM_COUNT; ++i)
        if (EXPORT_ITEMS[i].m_commandId == commandId)
            return &EXPORT_ITEMS[i];
    return nullptr;
}

// Every object of a Kiln-mode composition brought up to date at full resolution.
void RenderFullResolution(CComposition* composition)
{
    if (!composition->IsKilnMode())
        return;
    BeginProgress(IDS_UPDATING_COMPOSITE, composition->GetObjectCount(), 0);
    int cancelled = 0;
    for (int i = 0; i < composition->GetObjectCount() && !cancelled; ++i)
    {
        if (!composition->GetObject(i)->UpdateLevel(0, 1, &cancelled))
            break;
        StepProgress();
    }
    EndProgress();
}

// Where an imported object goes: the full-resolution pixel under the view's top-left corner
// (the image's own corner when the image is smaller than the view), from the ruler origin.
CIntPoint ImportPosition(const CDocumentWindow* window)
{
    const CIntRect view = window->GetViewRect();
    const CRealPoint corner = window->ViewPointToImageReal(CIntPoint(view.left, view.top));
    return window->AddRulerOrigin(CIntPoint(std::max(0, static_cast<int>(corner.x)),
                                            std::max(0, static_cast<int>(corner.y))));
}

// Places an imported object at the top left of the visible part of the document's view.
void PlaceImportedObject(CImageDocument* document, CObjectLayer* object)
{
    CComposition* composition = document->GetComposition();
    CDocumentWindow* window = document->GetView();
    object->SetSelected(1);
    if (window)
        window->DrawObjectOutlines();
    composition->SetAllSelected(0);
    const CIntPoint at = window ? ImportPosition(window) : CIntPoint();
    if (!composition->AddObject(object, at))
    {
        delete object;
        if (window)
            window->DrawObjectOutlines();
        ReportSystemError();
        return;
    }
    if (window)
    {
        window->ResetObjectOutlines();
        window->InvalidateObject(object);
        window->RestartRenderJob();
        window->MarkAllRefreshes(1);
        window->DrawObjectOutlines();
    }
    document->RefreshMemorySize();
    composition->MarkObjectsModified(1);
}

// A new document over the composition (it takes the composition); it lives until its window
// closes. A document whose window could not be made could never be closed: it is deleted again.
bool MakeDocument(CComposition* composition, CIntPoint size, const char* path, int format)
{
    auto* document = new (std::nothrow) CImageDocument(composition, size, path, format);
    if (!document)
        delete composition;
    else if (!document->GetView())
    {
        delete document;
        document = nullptr;
    }
    if (document)
        return true;
    char reason[256];
    LoadResString(IDS_OUT_OF_MEMORY, reason, sizeof reason);
    ReportOpenFailure(path, reason);
    return false;
}

} // namespace

const int FILE_MENU_COMMANDS[] = {10101, 10102, 10103, 10104, 10106, 10107, 10108, 10109,
                                  10121, 10500, 10112, 10551, 10552, 10553, 10554, 10555,
                                  10556, 10557, 10558, 10559, 10560, 10561, 10115, 10116,
                                  10601, 10602, 10603, 10604, 10605, 10606, 10607, 10608,
                                  10609, 10611, 10120};
const int FILE_MENU_COMMAND_COUNT = static_cast<int>(std::size(FILE_MENU_COMMANDS));

const CExportItem EXPORT_ITEMS[] = {
    {10551, FILE_FORMAT_LRG},   {10552, FILE_FORMAT_TIFF},   {10553, FILE_FORMAT_PICT},
    {10554, FILE_FORMAT_PHOTOSHOP}, {10555, FILE_FORMAT_JPEG}, {10561, FILE_FORMAT_PNG},
    {10560, FILE_FORMAT_GIF},   {10556, FILE_FORMAT_EPS},    {10557, FILE_FORMAT_SCITEX},
    {10558, FILE_FORMAT_TARGA}, {10559, FILE_FORMAT_BMP},
};
const int EXPORT_ITEM_COUNT = static_cast<int>(std::size(EXPORT_ITEMS));

int CFileMenuHandler::HandleCommand(CApplication* app, int commandId)
{
    return app->HandleFileCommand(commandId);
}

void CFileMenuHandler::DisableMenu(CApplication* app)
{
    app->DisableFileMenu();
}

void CFileMenuHandler::UpdateMenu(CApplication* app)
{
    app->UpdateFileMenu();
}

// ---- the commands ----

int CApplication::HandleFileCommand(int commandId)
{
    if (commandId >= FIRST_ACQUIRE_COMMAND && commandId <= LAST_ACQUIRE_COMMAND)
    {
        RunAcquirePlugIn(commandId - FIRST_ACQUIRE_COMMAND);
        return 1;
    }
    if (const CExportItem* item = FindExportItem(commandId))
    {
        ExportActiveDocument(item->m_format);
        return 1;
    }
    switch (commandId)
    {
    case CMD_NEW: NewImage(); return 1;
    case CMD_OPEN: OpenImage(); return 1;
    case CMD_OPEN_AS_LRG: OpenAsLrgCommand(); return 1;
    case CMD_CLOSE: CloseActiveDocument(); return 1;
    case CMD_RENDER:
        if (CImageDocument* document = DocumentOrBeep(this))
            RenderFullResolution(document->GetComposition());
        return 1;
    case CMD_SAVE: SaveDocument(); return 1;
    case CMD_SAVE_AS: SaveActiveDocumentAs(); return 1;
    case CMD_REVERT: RevertActiveDocument(); return 1;
    case CMD_TWAIN_SELECT:
    case CMD_TWAIN_SCAN:
        // No TWAIN source manager is loaded in this build.
        ShowErrorBox(IDS_NO_TWAIN);
        return 1;
    case CMD_IMPORT: ImportImage(); return 1;
    case CMD_PRINT: PrintDocument(); return 1;
    case CMD_PLUG_IN_DIRECTORY: SetPlugInDirectory(); return 1;
    case CMD_MONITOR_GAMMA:
        RegisterColorSettingsDialogs();
        ShowGammaDialog();
        return 1;
    case CMD_BLACK_CURVE:
        RegisterColorSettingsDialogs();
        ShowBlackDialog();
        return 1;
    case CMD_CMY_TO_RGB:
        RegisterSeparationTableDialogs();
        ShowCmyToRgbTableDialog();
        return 1;
    case CMD_RGB_TO_CMY:
        RegisterSeparationTableDialogs();
        ShowRgbToCmyTableDialog();
        return 1;
    case CMD_PRINTING_INKS:
        RegisterPrintingInksDialog();
        ShowPrintingInksDialog();
        return 1;
    case CMD_PRINT_SETUP: PrintSetup(); return 1;
    // The preferences dialogs come with their subsystem.
    case CMD_GENERAL_PREFERENCES:
    case CMD_MEMORY_PREFERENCES:
    case CMD_TABLET_PRESSURE:
    case CMD_TAKEN_10611: return 1;
    case CMD_EXIT: QueryQuit(); return 1;
    default: return 0;
    }
}

void CApplication::NewImage()
{
    // The New dialog comes with the editor dialogs.
}

void CApplication::OpenImage()
{
    char path[PATH_BUFFER] = "";
    int format = 0;
    if (ShowOpenFileDialog(path, &format))
        OpenDocument(path, format);
}

void CApplication::OpenAsLrgCommand()
{
    char path[PATH_BUFFER] = "";
    int format = 0;
    if (ShowOpenFileDialogTitled(path, &format, IDS_OPEN_AS_LRG_TITLE))
        OpenAsLrg(path, format);
}

CComposition* CApplication::LoadComposition(const char* path, FileFormatId format, int* reported)
{
    int localReported = 0;
    if (!reported)
        reported = &localReported;
    CComposition* composition = nullptr;
    if (format == FILE_FORMAT_PXD)
    {
        int cancelled = 0;
        composition = ReadPxdFile(path, &cancelled);
        *reported = !composition && !cancelled;
        if (composition && cancelled)
        {
            delete composition;
            composition = nullptr;
        }
    }
    else
    {
        composition = ReadImageComposition(*this, path, format, reported);
    }
    if (composition && !CheckSwapForComposition(composition))
    {
        delete composition;
        composition = nullptr;
        *reported = 1;
    }
    return composition;
}

int CApplication::OpenDocument(const char* path, FileFormatId format)
{
    if (format != FILE_FORMAT_PXD)
    {
        OpenImageDocument(path, format, GetMdiClientSize());
        return m_openDocumentResult;
    }
    int reported = 0;
    if (CComposition* composition = LoadComposition(path, format, &reported))
        reported = !MakeDocument(composition, GetMdiClientSize(), path, format);
    m_openDocumentResult = reported ? 0 : 1;
    return m_openDocumentResult;
}

void CApplication::OpenImageDocument(const char* path, FileFormatId format, CIntPoint clientSize)
{
    int reported = 0;
    if (CComposition* composition = LoadComposition(path, format, &reported))
        reported = !MakeDocument(composition, clientSize, path, format);
    m_openDocumentResult = reported ? 0 : 1;
}

void CApplication::OpenAsLrg(const char* path, FileFormatId format)
{
    if (format == FILE_FORMAT_LRG)
    {
        OpenImageDocument(path, FILE_FORMAT_LRG, GetMdiClientSize());
        return;
    }
    char name[PATH_BUFFER] = "";
    GetFileNamePart(name, path);
    char format3465[PATH_BUFFER] = "";
    LoadResString(IDS_SAVE_FILE_AS_TITLE, format3465, sizeof format3465);
    char title[2 * PATH_BUFFER] = "";
    std::snprintf(title, sizeof title, format3465, name);
    char destination[PATH_BUFFER] = "";
    ProposeLrgPath(destination, path);
    if (!ShowSaveFileDialog(title, destination, FILE_FORMAT_LRG))
        return;
    if (ConvertFileToLrg(*this, path, format, destination))
        OpenImageDocument(destination, FILE_FORMAT_LRG, GetMdiClientSize());
}

void CApplication::ImportImage()
{
    CImageDocument* document = DocumentOrBeep(this);
    if (!document)
        return;
    char path[PATH_BUFFER] = "";
    int format = 0;
    if (!ShowOpenFileDialogTitled(path, &format, IDS_IMPORT_IMAGE_TITLE))
        return;
    int makeResident = 0;
    CObjectLayer* object =
        ReadImportedObject(*this, path, format, *document->GetComposition(), &makeResident);
    if (!object)
        return;
    if (!CheckSwapForObjectCopy(object))
    {
        delete object;
        return;
    }
    if (makeResident)
    {
        int cancelled = 0;
        if (!object->UpdateAllTiles(&cancelled) || cancelled)
        {
            delete object;
            return;
        }
    }
    PlaceImportedObject(document, object);
}

void CApplication::CloseActiveDocument()
{
    if (CImageDocument* document = DocumentOrBeep(this))
        if (CDocumentWindow* window = document->GetView())
            window->Close();
}

void CApplication::SaveDocument()
{
    if (CImageDocument* document = DocumentOrBeep(this))
        document->Save();
}

void CApplication::SaveActiveDocumentAs()
{
    if (CImageDocument* document = DocumentOrBeep(this))
        document->SaveAs();
}

void CApplication::RevertActiveDocument()
{
    if (CImageDocument* document = DocumentOrBeep(this))
        document->Revert();
}

void CApplication::ExportActiveDocument(FileFormatId format)
{
    int cancelled = 0;
    if (CImageDocument* document = DocumentOrBeep(this))
        document->ExportAs(format, &cancelled);
}

void CApplication::PrintDocument()
{
    if (DocumentOrBeep(this))
        PrintActiveDocument();
}

void CApplication::SetPlugInDirectory()
{
    // The plug-in folder comes with the plug-in hosting.
}

void CApplication::RunAcquirePlugIn(int /*index*/)
{
    // No acquire plug-in list exists in this build, so no index names an entry.
    m_acquireBusy = 1;
    ReportSystemError();
    m_acquireBusy = 0;
}

void CApplication::ShowRenderLevelOptions(int /*index*/)
{
    ReportSystemError();
}

// ---- greying and enabling ----

void CApplication::DisableFileMenu()
{
    for (int id : GREYED_COMMANDS)
        SetMenuEnabled(id, 0);
}

std::vector<int> FileMenuEnabledCommands(const CFileMenuState& state)
{
    std::vector<int> enabled;
    auto enable = [&enabled](int id)
    {
        if (IsBuilt(id))
            enabled.push_back(id);
    };
    for (int id : ALWAYS_ENABLED)
        enable(id);
    if (!state.m_twainEnabled)
        enable(CMD_TWAIN_SCAN);
    if (!state.m_documentWindow)
        return enabled;
    for (int id : WINDOW_COMMANDS)
        enable(id);
    if (state.m_kilnMode)
        enable(CMD_RENDER);
    if (state.m_modified)
        enable(CMD_SAVE);
    if (state.m_hasFilePath)
        enable(CMD_REVERT);
    const int mode = state.m_colorMode;
    for (const CExportItem& item : EXPORT_ITEMS)
        if (FormatSupportsImage(item.m_format, mode, GetModeChannelCount(mode), 1))
            enable(item.m_commandId);
    return enabled;
}

void CApplication::UpdateFileMenu()
{
    CFileMenuState state;
    state.m_twainEnabled = m_twainEnabled;
    CImageDocument* document = GetActiveDocument();
    if (document && document->GetView())
    {
        CComposition* composition = document->GetComposition();
        state.m_documentWindow = 1;
        state.m_kilnMode = document->IsKilnMode();
        state.m_modified = composition->IsModified();
        state.m_hasFilePath = document->HasFilePath();
        state.m_colorMode = composition->GetColorMode();
    }
    for (int id : FileMenuEnabledCommands(state))
        SetMenuEnabled(id, 1);
}
