#include "kiln/document/document_save.h"

#include "kiln/document/composition.h"
#include "kiln/document/object_layer.h"
#include "kiln/document/open_file_registry.h"
#include "kiln/document/pxd_file.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"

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
    if (objectCount != 1 || format == FILE_FORMAT_PXD)
        return DocumentSaveRoute::PXD;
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
    char temporary[PATH_BUFFER];
    if (!target || !MakeTempPathBeside(temporary, target))
        return 0;
    m_target = target;
    m_temporary = temporary;
    return 1;
}

int CFileReplacement::Replace()
{
    if (m_temporary.empty() || m_replaced)
        return 0;
    if (FileExists(m_target.c_str()))
    {
        char previous[PATH_BUFFER];
        if (!MakeTempPathBeside(previous, m_target.c_str()))
            return 0;
        // The placeholder goes so that the previous file can take its name as a second name:
        // the target then never stops existing.
        FileDelete(previous);
        if (!FileLink(m_target.c_str(), previous))
        {
            // A volume without second names: the previous file steps aside first.
            if (!FileRename(m_target.c_str(), previous))
                return 0;
            if (!FileRename(m_temporary.c_str(), m_target.c_str()))
            {
                FileRename(previous, m_target.c_str());
                return 0;
            }
            m_previous = previous;
            m_replaced = 1;
            return 1;
        }
        m_previous = previous;
    }
    if (!FileRename(m_temporary.c_str(), m_target.c_str()))
    {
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
