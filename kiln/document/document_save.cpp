#include "kiln/document/document_save.h"

#include "kiln/color/color_modes.h"
#include "kiln/color/color_table.h"
#include "kiln/document/composition.h"
#include "kiln/document/image_document.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/path_collection.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/file_messages.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/resources/string_ids.h"
#include "kiln/tiles/swap_files.h"
#include "kiln/tiles/tiled_image.h"

#include <win32.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include <sys/stat.h>

CServiceSlot<IDocumentSaveDialogs> g_documentSaveDialogsService("document save dialogs");
CServiceSlot<ICropOptionsQuestion> g_cropOptionsService("crop options question");

DocumentWriteRoute ChooseDocumentWriteRoute(int kilnMode, int format, int renderedSaveFormat)
{
    if (format == FILE_FORMAT_LRG)
        return kilnMode ? DocumentWriteRoute::KILN_LRG : DocumentWriteRoute::DIRECT_LRG;
    if (!renderedSaveFormat)
        return DocumentWriteRoute::NOT_WRITTEN;
    return kilnMode ? DocumentWriteRoute::KILN_RENDERED : DocumentWriteRoute::DIRECT_RENDERED;
}

DocumentSaveRoute ChooseDocumentSaveRoute(int kilnMode, int objectCount, int format,
                                          int writeCropped)
{
    if (format == FILE_FORMAT_PXD)
        return DocumentSaveRoute::PXD;
    if (objectCount != 1)
        return DocumentSaveRoute::FLATTENED_COPY;
    if (format == FILE_FORMAT_LRG)
    {
        if (!kilnMode)
            return DocumentSaveRoute::CONVERT_TO_KILN;
        return writeCropped ? DocumentSaveRoute::OBJECT_LRG_CROPPED : DocumentSaveRoute::OBJECT_LRG;
    }
    return writeCropped ? DocumentSaveRoute::OBJECT_RASTER_CROPPED
                        : DocumentSaveRoute::OBJECT_RASTER;
}

int DecideWriteCropped(int objectCount, CIntPoint objectSize, CIntPoint canvasSize,
                       int referenceChannels, int modeChannels)
{
    if (objectCount != 1)
        return 1;
    if (objectSize.x <= canvasSize.x && objectSize.y <= canvasSize.y)
        return 0;
    if (referenceChannels <= modeChannels)
        return 1;
    ICropOptionsQuestion* question = g_cropOptionsService.Require();
    // Without the question the default choice stands.
    return question ? (question->AskCropOptions() ? 1 : 0) : 1;
}

int IsPathInUse(const COpenFileRegistry* registry, const char* path, int format,
                const CComposition* ownComposition)
{
    if (!registry || !path || !*path)
        return 0;
    const int uses = registry->GetUseCount(path);
    if (uses < 1)
        return 0;
    if (format != FILE_FORMAT_LRG || !ownComposition)
        return 1;
    return ownComposition->CountObjectsUsingOpenFile(registry->GetHandle(path)) < uses;
}

int CFileReplacement::Begin(const char* target)
{
    std::string temporary;
    if (!target)
        return 0;
    if (!MakeTempPathBeside(&temporary, target))
    {
        NoteFileError(errno);
        return 0;
    }
    // The file a link names is the one replaced and put back, so the link stays a link.
    m_target = w32::ResolveReplaceTarget(FileNativePath(target).c_str());
    m_temporary = temporary;
    return 1;
}

int CFileReplacement::Replace()
{
    if (m_temporary.empty() || m_replaced)
        return 0;
    int replaced = 0;
    if (FileExists(m_target.c_str()))
    {
        std::string previous;
        if (!MakeTempPathBeside(&previous, m_target.c_str()))
            return 0;
        // The placeholder goes so that the previous file can take its name as a second name:
        // the target then never stops existing.
        FileDelete(previous.c_str());
        if (!FileLink(m_target.c_str(), previous.c_str()))
        {
            // A volume without second names: the previous file steps aside first, and its
            // permissions are given to the new one once that is in place.
            struct stat old = {};
            const int known = ::stat(m_target.c_str(), &old) == 0;
            if (!FileRename(m_target.c_str(), previous.c_str()))
                return 0;
            m_previous = previous;
            if (!FileReplaceWithTemporary(m_temporary.c_str(), m_target.c_str(), &replaced))
            {
                // Once the new file is in, Restore puts the previous one back.
                if (replaced)
                    m_replaced = 1;
                else
                {
                    FileRename(previous.c_str(), m_target.c_str());
                    m_previous.clear();
                }
                return 0;
            }
            if (known)
                ::chmod(m_target.c_str(), old.st_mode & 07777);
            m_replaced = 1;
            return 1;
        }
        m_previous = previous;
    }
    if (!FileReplaceWithTemporary(m_temporary.c_str(), m_target.c_str(), &replaced))
    {
        if (replaced)
        {
            m_replaced = 1;
            return 0;
        }
        if (!m_previous.empty())
            FileDelete(m_previous.c_str());
        m_previous.clear();
        return 0;
    }
    m_replaced = 1;
    return 1;
}

void CFileReplacement::Commit()
{
    if (!m_previous.empty())
        FileDelete(m_previous.c_str());
    m_previous.clear();
    m_done = 1;
}

int CFileReplacement::Restore()
{
    if (!m_replaced || m_done)
        return 0;
    m_done = 1;
    if (m_previous.empty())
        return FileDelete(m_target.c_str());
    return FileRename(m_previous.c_str(), m_target.c_str());
}

CFileReplacement::~CFileReplacement()
{
    if (!m_replaced)
    {
        if (!m_temporary.empty())
            FileDelete(m_temporary.c_str());
    }
    else if (!m_done)
        Restore();
}

namespace
{

constexpr int SAVE_JPEG_QUALITY = 75;

void CopyText(char* out, const char* text)
{
    const std::size_t length = strnlen(text, DOCUMENT_TEXT_SIZE - 1);
    std::memcpy(out, text, length);
    out[length] = 0;
}

int IsReadOnlyFile(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// A save step of this file failed: its one message, with the system's reason where the file
// layer kept one.
void ReportSaveFailure(const char* path)
{
    char reason[256];
    GetFileErrorText(reason, sizeof reason, IDS_FILE_NOT_WRITTEN);
    ReportWriteFailure(path, reason);
}

void ReportSaveFailure(const char* path, unsigned reasonId)
{
    char reason[256];
    LoadResString(reasonId, reason, sizeof reason);
    ReportWriteFailure(path, reason);
}

// What a save dialog proposes: the document's name in its file's folder, where the dialog then
// starts.
void ProposeSaveName(const CImageDocument& document, char* name)
{
    document.GetDisplayName(name);
    if (!document.HasFilePath())
        return;
    const std::string proposed = GetFolderPart(document.GetFilePath().c_str()) + name;
    if (proposed.size() < DOCUMENT_TEXT_SIZE)
        CopyText(name, proposed.c_str());
}

void ShowInUse(const char* path)
{
    char name[PATH_BUFFER];
    GetFileNamePart(name, path);
    ShowErrorBox(IDS_FILE_IN_USE, name);
}

// The reference colour mode and channel count of the object, as its view level shows it.
void GetReferenceFormat(const CComposition& c, CObjectLayer* object, int* mode, int* channels)
{
    if (!GetObjectReferenceFormat(object, c.GetViewLevel(), mode, channels))
    {
        *mode = object->GetColorMode();
        *channels = object->GetChannelCount();
    }
}

// The record's fields that every save sets from the composition.
CDocumentSaveOptions BaseOptions(const CComposition& c, int format)
{
    CDocumentSaveOptions options;
    static_cast<CDocumentSaveBlock&>(options) = MakeDocumentSaveBlock(c, format);
    options.m_last = 1;
    return options;
}

CDocumentSaveOptions PrepareSaveOptions(const CComposition& c, int format, int saveAs,
                                        IDocumentSaveDialogs* dialogs)
{
    CDocumentSaveOptions options = BaseOptions(c, format);
    if (c.GetObjectCount() == 1)
    {
        GetReferenceFormat(c, c.GetObject(0), &options.m_colorMode, &options.m_channelCount);
        if (saveAs && !dialogs->FormatSupportsImage(options.m_format, options.m_colorMode,
                                                    options.m_channelCount, 1))
            options.m_format = FILE_FORMAT_PXD;
    }
    else
    {
        options.m_wholeDocument = 1;
        options.m_format = FILE_FORMAT_PXD;
    }
    options.m_pxdAllowed = 1;
    return options;
}

// The Save Image dialog until it gives a path no open document uses. name holds the default
// and receives the path; after a path in use the default is `retry`, or the path's name part.
// A read-only file is refused as Save refuses it: 0 after the message.
int AskForPath(IDocumentSaveDialogs* dialogs, char* name, CDocumentSaveOptions* options,
               const char* retry)
{
    for (;;)
    {
        if (!dialogs->RunSaveImageDialog(name, options))
            return 0;
        if (IsReadOnlyFile(name))
        {
            ReportError(IDS_READ_ONLY_FILE);
            return 0;
        }
        if (!IsPathInUse(GetOpenFileRegistry(), name, options->m_format, nullptr))
            return 1;
        ShowInUse(name);
        if (retry)
            CopyText(name, retry);
        else
        {
            char part[PATH_BUFFER];
            GetFileNamePart(part, name);
            CopyText(name, part);
        }
    }
}

// The object as it is into the temporary file; one message when that fails, none when the user
// stopped it.
int ExportObjectTo(CObjectLayer* object, const char* path, const CDocumentSaveOptions& options,
                   int* cancelled)
{
    IDocumentFileFormats* formats = g_documentFileFormatsService.Require();
    if (!formats)
        return 0;
    *cancelled = 0;
    // A format that holds neither an LRG file nor a rendered image writes nothing, which must
    // not pass for a save.
    if (options.m_format != FILE_FORMAT_LRG && !formats->IsRenderedSaveFormat(options.m_format))
    {
        ReportSaveFailure(path, IDS_UNKNOWN_FORMAT);
        return 0;
    }
    // The writers take the object's channels from a tile it holds; one never made or let go
    // is made again first.
    if (!object->GetLevel0()->GetTileStackAt(CIntPoint(0, 0)) ||
        !object->UpdateTile(CIntPoint(0, 0), 0, nullptr))
    {
        if (!ReportSwapShortfall())
            ReportSaveFailure(path, IDS_OUT_OF_MEMORY);
        return 0;
    }
    // The writer has said why when it fails.
    return formats->ExportObject(object, path, options, cancelled) && !*cancelled;
}

// The finished temporary LRG file takes the target's place and a new object over it the old
// object's. The old file stays beside it and the old object stays the document's until the new
// object is in, so that any failure puts both back.
int ReplaceObjectByFile(CImageDocument& document, CFileReplacement& replacement,
                        const char* path, CIntPoint position)
{
    CComposition* c = document.GetComposition();
    IDocumentFileFormats* formats = g_documentFileFormatsService.Require();
    IDocumentApplication* application = g_documentApplicationService.Require();
    if (!formats || !application)
        return 0;
    CObjectLayer* old = c->GetObject(0);
    COpenFileRegistry* registry = GetOpenFileRegistry();
    // The old object keeps reading the previous file; the new one must open the new file.
    const int detached = registry ? registry->DetachPath(path) : NO_FILE;
    auto putBack = [&]() {
        replacement.Restore();
        if (detached != NO_FILE)
            registry->ReattachPath(detached);
    };
    if (!replacement.Replace())
    {
        ReportSaveFailure(path);
        putBack();
        return 0;
    }
    CReadFileInfo info;
    CPathCollection paths;
    int cancelled = 0;
    CObjectLayer* object = formats->OpenImageFileAsObject(
        path, FILE_FORMAT_LRG, application->GetUndoLevels() + 1, 0, 1, &info, &paths, &cancelled);
    delete info.m_colorTable;
    if (!object || cancelled)
    {
        delete object;
        putBack();
        return 0;
    }
    c->DeselectAllObjects();
    if (!c->AddObject(object, position))
    {
        delete object;
        old->SetSelected(1);
        putBack();
        ReportSystemError();
        return 0;
    }
    // The undo record may name the old object, which goes now.
    document.ClearUndo();
    old->SetSelected(1);
    c->DetachSelectedObjects();
    delete old;
    object->SetSelected(1);
    replacement.Commit();
    c->MarkObjectsModified(0);
    document.SetFilePath(path, FILE_FORMAT_LRG);
    return 1;
}

// A finished temporary file replaces the target; the document then is that file.
int AdoptReplacement(CImageDocument& document, CFileReplacement& replacement, const char* path,
                     int format)
{
    if (!replacement.Replace())
    {
        ReportSaveFailure(path);
        return 0;
    }
    replacement.Commit();
    document.GetComposition()->MarkObjectsModified(0);
    document.SetFilePath(path, format);
    return 1;
}

// Writes the chosen file as Save and Save As do.
int WriteChosenFile(CImageDocument& document, const char* path, CDocumentSaveOptions* options,
                    int* cancelled)
{
    CComposition* c = document.GetComposition();
    *cancelled = 0;
    const int count = c->GetObjectCount();
    DocumentSaveRoute route = ChooseDocumentSaveRoute(c->IsKilnMode(), count, options->m_format, 1);
    if (route == DocumentSaveRoute::CONVERT_TO_KILN)
    {
        if (!document.ConvertWorkMode(1, path))
            return 0;
        c = document.GetComposition();
        c->MarkObjectsModified(0);
        return 1;
    }
    if (route != DocumentSaveRoute::PXD && route != DocumentSaveRoute::FLATTENED_COPY)
        route = ChooseDocumentSaveRoute(c->IsKilnMode(), count, options->m_format,
                                        document.ShouldWriteCropped());
    ClearFileError();
    CFileReplacement replacement;
    if (!replacement.Begin(path))
    {
        ReportSaveFailure(path);
        return 0;
    }
    const char* temporary = replacement.GetTemporaryPath();
    // The user knows the file by the name it is saved under.
    CShownFileName shown(temporary, path);
    CObjectLayer* object = count > 0 ? c->GetObject(0) : nullptr;
    switch (route)
    {
    case DocumentSaveRoute::OBJECT_LRG_CROPPED:
        if (!document.WriteDocumentToFile(temporary, cancelled, options) || *cancelled)
            return 0;
        return ReplaceObjectByFile(document, replacement, path, CIntPoint(0, 0));
    case DocumentSaveRoute::OBJECT_LRG:
        if (!ExportObjectTo(object, temporary, *options, cancelled))
            return 0;
        return ReplaceObjectByFile(document, replacement, path, object->GetPosition());
    case DocumentSaveRoute::OBJECT_RASTER_CROPPED:
    case DocumentSaveRoute::OBJECT_RASTER:
    {
        int ok = 0;
        if (route == DocumentSaveRoute::OBJECT_RASTER_CROPPED)
        {
            // Alpha channels do not survive the crop.
            options->m_channelCount =
                GetModeChannelCount(static_cast<ColorMode>(c->GetColorMode()));
            ok = document.WriteDocumentToFile(temporary, cancelled, options) && !*cancelled;
        }
        else
            ok = ExportObjectTo(object, temporary, *options, cancelled);
        ok = ok && AdoptReplacement(document, replacement, path, options->m_format);
        c->UpdateCompositeForObject(object, 1);
        return ok;
    }
    case DocumentSaveRoute::FLATTENED_COPY:
        // The writer has shown its message.
        if (!document.WriteDocumentToFile(temporary, cancelled, options) || *cancelled)
            return 0;
        if (!replacement.Replace())
        {
            ReportSaveFailure(path);
            return 0;
        }
        replacement.Commit();
        return 1;
    case DocumentSaveRoute::PXD:
    default:
        if (!WritePxdFile(c, temporary, cancelled) || *cancelled)
        {
            if (!*cancelled && !ReportSwapShortfall())
                ReportSaveFailure(path);
            return 0;
        }
        return AdoptReplacement(document, replacement, path, FILE_FORMAT_PXD);
    }
}

IDocumentWindows* Windows(CDocumentWindow* window)
{
    return window ? g_documentWindowsService.Require() : nullptr;
}

void RefreshAfterSave(CDocumentWindow* window, int infoPalette)
{
    if (IDocumentWindows* windows = Windows(window))
    {
        windows->UpdateZoomMenuChecks(window);
        windows->RepaintNow(window);
        windows->MarkAllRefreshes(window);
        if (infoPalette)
            windows->UpdateInfoPalette(window);
    }
}

void RepaintAfterExport(CDocumentWindow* window)
{
    if (IDocumentWindows* windows = Windows(window))
    {
        windows->RepaintNow(window);
        windows->MarkAllRefreshes(window);
    }
}

} // namespace

int CImageDocument::Save()
{
    if (!m_composition->IsModified())
        return 1;
    // An uncommitted transform would be written as a mixture of both geometries.
    if (!CommitTransforms())
        return 0;
    IDocumentSaveDialogs* dialogs = g_documentSaveDialogsService.Require();
    IDocumentFileFormats* formats = g_documentFileFormatsService.Require();
    if (!dialogs || !formats)
        return 0;
    const int count = m_composition->GetObjectCount();
    // The whole path: a cut one would name another file.
    std::string path = GetFilePath();
    if (!path.empty() && IsReadOnlyFile(path.c_str()))
    {
        ReportError(IDS_READ_ONLY_FILE);
        return 0;
    }
    CDocumentSaveOptions options = PrepareSaveOptions(*m_composition, m_fileFormat, 0, dialogs);
    int ok = dialogs->FormatSupportsImage(options.m_format, options.m_colorMode,
                                          options.m_channelCount, 1);
    char name[DOCUMENT_TEXT_SIZE];
    ProposeSaveName(*this, name);
    if (IsPathInUse(GetOpenFileRegistry(), path.c_str(), m_fileFormat, m_composition))
    {
        ShowInUse(path.c_str());
        name[0] = 0;
        ok = 0;
    }
    int chosen = 1;
    if (!path.empty() && ok && (count == 1 || m_fileFormat == FILE_FORMAT_PXD))
    {
        options.m_renderLevel = 0;
        options.m_alpha = 1;
        WriteSettingBool(IDS_KEY_TIFF_ALPHA, 1);
        options.m_jpegQuality = SAVE_JPEG_QUALITY;
        options.m_loadFlag = formats->GetLoadFlag();
    }
    else
    {
        if (count != 1)
        {
            options.m_wholeDocument = 1;
            options.m_format = FILE_FORMAT_PXD;
        }
        else if (!ok)
            options.m_format = FILE_FORMAT_PXD;
        chosen = AskForPath(dialogs, name, &options, nullptr);
        if (chosen)
            path = name;
    }
    int cancelled = 0;
    const int written = chosen && WriteChosenFile(*this, path.c_str(), &options, &cancelled);
    RefreshAfterSave(m_window, 1);
    return written;
}

int CImageDocument::SaveAs()
{
    if (!CommitTransforms())
        return 0;
    IDocumentSaveDialogs* dialogs = g_documentSaveDialogsService.Require();
    if (!dialogs)
        return 0;
    CDocumentSaveOptions options = PrepareSaveOptions(*m_composition, m_fileFormat, 1, dialogs);
    char name[DOCUMENT_TEXT_SIZE];
    ProposeSaveName(*this, name);
    int written = 0;
    if (AskForPath(dialogs, name, &options, nullptr))
    {
        int cancelled = 0;
        written = WriteChosenFile(*this, name, &options, &cancelled);
    }
    RefreshAfterSave(m_window, 0);
    return written;
}

int CImageDocument::ExportAs(int format, int* cancelled)
{
    *cancelled = 0;
    IDocumentSaveDialogs* dialogs = g_documentSaveDialogsService.Require();
    if (!dialogs)
        return 0;
    CDocumentSaveOptions options = BaseOptions(*m_composition, format);
    options.m_wholeDocument = 1;
    options.m_pxdAllowed = 1;
    char name[DOCUMENT_TEXT_SIZE];
    ProposeSaveName(*this, name);
    if (!AskForPath(dialogs, name, &options, nullptr))
        return 0;
    const int written = WriteDocumentToFile(name, cancelled, &options);
    RepaintAfterExport(m_window);
    return written && !*cancelled;
}

int CImageDocument::WriteDocumentToFile(const char* path, int* cancelled,
                                        CDocumentSaveOptions* options)
{
    if (!m_composition->IsKilnMode())
        options->m_renderLevel = 0;
    return WriteFlattenedDocument(m_composition, path, *options, cancelled);
}

int CImageDocument::SaveObjectsAsFiles()
{
    IDocumentSaveDialogs* dialogs = g_documentSaveDialogsService.Require();
    if (!dialogs)
        return 0;
    int ok = 1;
    int cancelled = 0;
    for (int i = 0; ok && !cancelled && i < m_composition->GetObjectCount(); ++i)
    {
        CObjectLayer* object = m_composition->GetObject(i);
        if (!object->IsSelected())
            continue;
        char objectName[DOCUMENT_TEXT_SIZE] = {};
        object->GetName(objectName);
        CDocumentSaveOptions options = BaseOptions(*m_composition, FILE_FORMAT_LRG);
        GetReferenceFormat(*m_composition, object, &options.m_colorMode, &options.m_channelCount);
        char name[DOCUMENT_TEXT_SIZE];
        CopyText(name, objectName);
        if (!AskForPath(dialogs, name, &options, objectName))
        {
            ok = 0;
            break;
        }
        ClearFileError();
        CFileReplacement replacement;
        if (!replacement.Begin(name))
        {
            ReportSaveFailure(name);
            ok = 0;
            break;
        }
        CShownFileName shown(replacement.GetTemporaryPath(), name);
        ok = ExportObjectTo(object, replacement.GetTemporaryPath(), options, &cancelled);
        if (ok && !replacement.Replace())
        {
            ReportSaveFailure(name);
            ok = 0;
        }
        if (ok)
            replacement.Commit();
        m_composition->UpdateCompositeForObject(object, 1);
    }
    RepaintAfterExport(m_window);
    return ok && !cancelled;
}

int CImageDocument::Revert()
{
    IDocumentShell* shell = g_documentShellService.Require();
    const std::string path = GetFilePath();
    if (!path.empty())
    {
        if (!FileExists(path.c_str()))
            ReportError(IDS_CANNOT_OPEN, path.c_str());
        else
        {
            int cancelled = 0;
            CComposition* fresh = ReopenDocumentFile(path.c_str(), m_fileFormat, &cancelled);
            const int viewLevel = m_composition->GetViewLevel();
            if (fresh && !cancelled && RecordRevertUndo())
            {
                fresh->MarkObjectsModified(0);
                fresh->SetViewLevelRaw(viewLevel);
                m_composition = fresh;
                if (IDocumentWindows* windows = Windows(m_window))
                {
                    windows->InvalidateAll(m_window);
                    windows->UpdateScrollBars(m_window);
                    windows->UpdateZoomMenuChecks(m_window);
                    windows->MarkAllRefreshes(m_window);
                }
                if (shell)
                {
                    shell->CheckColorModeItem(fresh->GetColorMode());
                    shell->RefreshPathsPalette();
                    shell->SetMaskModeButton(fresh->GetMaskMode());
                }
            }
            else
                delete fresh;
        }
    }
    if (shell)
    {
        shell->CheckColorModeItem(GetColorMode());
        shell->CheckWorkModeItem(IsKilnMode());
        shell->UpdateMenus();
    }
    return 1;
}

int CImageDocument::SetFilePath(const char* path, int format)
{
    const std::size_t length = path ? std::strlen(path) : 0;
    char* copy = new (std::nothrow) char[length + 1];
    if (!copy)
        return 0;
    std::memcpy(copy, path ? path : "", length + 1);
    delete[] m_filePath;
    m_filePath = copy;
    m_fileFormat = format;
    if (IDocumentWindows* windows = Windows(m_window))
        windows->UpdateZoomMenuChecks(m_window);
    return 1;
}

int CImageDocument::ShouldWriteCropped()
{
    const int count = m_composition->GetObjectCount();
    if (count != 1)
        return 1;
    CObjectLayer* object = m_composition->GetObject(0);
    int mode = 0;
    int channels = 0;
    GetReferenceFormat(*m_composition, object, &mode, &channels);
    return DecideWriteCropped(count, object->GetSize(),
                              m_composition->GetCompositeImage()->GetSize(), channels,
                              GetModeChannelCount(static_cast<ColorMode>(mode)));
}
