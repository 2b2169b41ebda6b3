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
#include "kiln/dialogs/image_size_dialogs.h"
#include "kiln/dialogs/preference_dialogs.h"
#include "kiln/dialogs/printing_inks_dialog.h"
#include "kiln/dialogs/separation_table_dialogs.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/pxd_file.h"
#include "kiln/document/swap_guards.h"
#include "kiln/formats/file_dialogs.h"
#include "kiln/formats/file_types.h"
#include "kiln/operations/filter_registry.h"
#include "kiln/plugins/acquire_list.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/progress.h"
#include "kiln/foundation/settings.h"
#include "kiln/plugins/twain_acquire.h"
#include "kiln/resources/command_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace
{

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

// ---- the rows' handlers and enable rules ----

void RunNew(CApplication& app, int)
{
    app.NewImage();
}
void RunOpen(CApplication& app, int)
{
    app.OpenImage();
}
void RunOpenAsLrg(CApplication& app, int)
{
    app.OpenAsLrgCommand();
}
void RunClose(CApplication& app, int)
{
    app.CloseActiveDocument();
}
void RunRender(CApplication& app, int)
{
    if (CImageDocument* document = DocumentOrBeep(&app))
        RenderFullResolution(document->GetComposition());
}
void RunSave(CApplication& app, int)
{
    app.SaveDocument();
}
void RunSaveAs(CApplication& app, int)
{
    app.SaveActiveDocumentAs();
}
void RunRevert(CApplication& app, int)
{
    app.RevertActiveDocument();
}
void RunTwainSelect(CApplication&, int)
{
    SelectTwainSource();
}
// The source, once enabled, waits for the user; the loop feeds it from then on.
void RunTwainScan(CApplication& app, int)
{
    TwainAcquire();
    app.SetTwainEnabled(IsTwainSourceEnabled());
}
void RunImport(CApplication& app, int)
{
    app.ImportImage();
}
void RunExport(CApplication& app, int id)
{
    app.ExportActiveDocument(FindExportItem(id)->m_format);
}
void RunPrintSetup(CApplication&, int)
{
    PrintSetup();
}
void RunPrint(CApplication& app, int)
{
    app.PrintDocument();
}
void RunPlugInDirectory(CApplication& app, int)
{
    app.SetPlugInDirectory();
}
void RunGeneralPreferences(CApplication&, int)
{
    ShowGeneralPreferencesDialog();
}
void RunMemoryPreferences(CApplication&, int)
{
    ShowMemoryPreferencesDialog();
}
void RunTabletPressure(CApplication&, int)
{
    ShowTabletPressureDialog();
}
void RunMonitorGamma(CApplication&, int)
{
    RegisterColorSettingsDialogs();
    ShowGammaDialog();
}
void RunBlackCurve(CApplication&, int)
{
    RegisterColorSettingsDialogs();
    ShowBlackDialog();
}
void RunCmyToRgb(CApplication&, int)
{
    RegisterSeparationTableDialogs();
    ShowCmyToRgbTableDialog();
}
void RunRgbToCmy(CApplication&, int)
{
    RegisterSeparationTableDialogs();
    ShowRgbToCmyTableDialog();
}
void RunPrintingInks(CApplication&, int)
{
    RegisterPrintingInksDialog();
    ShowPrintingInksDialog();
}
// Taken, but nothing to do.
void RunNothing(CApplication&, int)
{
}
void RunExit(CApplication& app, int)
{
    app.QueryQuit();
}

bool NoTwainSource(const CFileMenuState& s, int)
{
    return !s.m_twainEnabled;
}
bool HasWindow(const CFileMenuState& s, int)
{
    return s.m_documentWindow != 0;
}
bool InKilnMode(const CFileMenuState& s, int)
{
    return s.m_documentWindow && s.m_kilnMode;
}
bool IsModified(const CFileMenuState& s, int)
{
    return s.m_documentWindow && s.m_modified;
}
bool HasFilePath(const CFileMenuState& s, int)
{
    return s.m_documentWindow && s.m_hasFilePath;
}
bool FormatFits(const CFileMenuState& s, int id)
{
    const int mode = s.m_colorMode;
    return s.m_documentWindow &&
           FormatSupportsImage(FindExportItem(id)->m_format, mode, GetModeChannelCount(mode), 1);
}

constexpr auto ALWAYS = AlwaysEnabled<CFileMenuState>;
constexpr auto NOT_BUILT = NotBuiltYet<CFileMenuState>;

// In the menu's order, then the ids without an item; the acquire items are a run of their own.
const CFileCommandRow FILE_ROWS[] = {
    {ID_FILE_NEW, RunNew, ALWAYS, true},
    {ID_FILE_OPEN, RunOpen, ALWAYS, true},
    {ID_FILE_OPEN_AS_LRG, RunOpenAsLrg, ALWAYS, true},
    {ID_FILE_CLOSE, RunClose, HasWindow, true},
    {ID_FILE_RENDER, RunRender, InKilnMode, true},
    {ID_FILE_SAVE, RunSave, IsModified, true},
    {ID_FILE_SAVE_AS, RunSaveAs, HasWindow, true},
    {ID_FILE_REVERT, RunRevert, HasFilePath, true},
    {ID_FILE_TWAIN_SELECT, RunTwainSelect, nullptr, false},
    {ID_FILE_TWAIN_SCAN, RunTwainScan, NoTwainSource, true},
    {ID_FILE_IMPORT, RunImport, HasWindow, true},
    {ID_FILE_EXPORT_LRG, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_TIFF, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_PICT, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_PHOTOSHOP, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_JPEG, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_EPS, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_SCITEX, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_TARGA, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_BMP, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_GIF, RunExport, FormatFits, true},
    {ID_FILE_EXPORT_PNG, RunExport, FormatFits, true},
    {ID_FILE_PRINT_SETUP, RunPrintSetup, HasWindow, true},
    {ID_FILE_PRINT, RunPrint, HasWindow, true},
    {ID_FILE_GENERAL_PREFERENCES, RunGeneralPreferences, ALWAYS, true},
    {ID_FILE_MEMORY_PREFERENCES, RunMemoryPreferences, ALWAYS, true},
    {ID_FILE_PLUG_IN_DIRECTORY, RunPlugInDirectory, ALWAYS, true},
    {ID_FILE_TABLET_PRESSURE, RunTabletPressure, ALWAYS, true},
    {ID_FILE_MONITOR_GAMMA, RunMonitorGamma, ALWAYS, true},
    {ID_FILE_EXIT, RunExit, ALWAYS, true},
    // Greyed and enabled with the menu, but not taken.
    {ID_FILE_UNUSED_10111, nullptr, ALWAYS, true},
    {ID_FILE_EXPORT_MENU, nullptr, HasWindow, true},
    {ID_FILE_PREFERENCES_MENU, nullptr, ALWAYS, true},
    {ID_FILE_BLACK_CURVE, RunBlackCurve, ALWAYS, true},
    {ID_FILE_CMY_TO_RGB, RunCmyToRgb, ALWAYS, true},
    {ID_FILE_RGB_TO_CMY, RunRgbToCmy, ALWAYS, true},
    {ID_FILE_PRINTING_INKS, RunPrintingInks, ALWAYS, true},
    {ID_FILE_TAKEN_10611, RunNothing, ALWAYS, true},
};

} // namespace

const CExportItem EXPORT_ITEMS[] = {
    {ID_FILE_EXPORT_LRG, FILE_FORMAT_LRG},       {ID_FILE_EXPORT_TIFF, FILE_FORMAT_TIFF},
    {ID_FILE_EXPORT_PICT, FILE_FORMAT_PICT},     {ID_FILE_EXPORT_PHOTOSHOP, FILE_FORMAT_PHOTOSHOP},
    {ID_FILE_EXPORT_JPEG, FILE_FORMAT_JPEG},     {ID_FILE_EXPORT_PNG, FILE_FORMAT_PNG},
    {ID_FILE_EXPORT_GIF, FILE_FORMAT_GIF},       {ID_FILE_EXPORT_EPS, FILE_FORMAT_EPS},
    {ID_FILE_EXPORT_SCITEX, FILE_FORMAT_SCITEX}, {ID_FILE_EXPORT_TARGA, FILE_FORMAT_TARGA},
    {ID_FILE_EXPORT_BMP, FILE_FORMAT_BMP},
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

const CFileCommandRow* GetFileMenuRows(std::size_t* count)
{
    if (count)
        *count = std::size(FILE_ROWS);
    return FILE_ROWS;
}

int CApplication::HandleFileCommand(int commandId)
{
    if (commandId >= ID_FILE_ACQUIRE_FIRST && commandId <= ID_FILE_ACQUIRE_LAST)
    {
        RunAcquirePlugIn(commandId - ID_FILE_ACQUIRE_FIRST);
        return 1;
    }
    return RunCommandRow(FILE_ROWS, std::size(FILE_ROWS), *this, commandId);
}

void CApplication::NewImage()
{
    if (!ShowNewImageDialog())
        ReportSystemError();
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
    // The plug-in lists are built at start only: the folder chosen is kept for the next run.
    char folder[SETTING_VALUE_LENGTH + 1] = "";
    ReadSettingString(IDS_KEY_PLUGIN_DIRECTORY, folder);
    if (!ChooseFolder(IDS_SELECT_PLUGIN_FOLDER, 0, folder))
        return;
    ReportError(IDS_RESTART_FOR_CHANGES);
    WriteSettingString(IDS_KEY_PLUGIN_DIRECTORY, folder);
}

void CApplication::RunAcquirePlugIn(int index)
{
    m_acquireBusy = 1;
    CPlugInEntry* entry = m_acquirePlugIns ? m_acquirePlugIns->GetAt(index) : nullptr;
    if (entry)
        m_acquirePlugIns->RunAcquire(entry);
    else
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
    GreyCommandRows(FILE_ROWS, std::size(FILE_ROWS));
}

std::vector<int> FileMenuEnabledCommands(const CFileMenuState& state)
{
    std::vector<int> enabled;
    for (const CFileCommandRow& row : FILE_ROWS)
        if (row.m_enabled && row.m_enabled(state, row.m_id))
            enabled.push_back(row.m_id);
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
