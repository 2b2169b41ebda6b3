// Source files found again after they moved.
#include "kiln/formats/relink_sources.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

CServiceSlot<ISourceFileQuestion> g_sourceFileQuestionService("source file question");

namespace
{

bool CanRead(const char* path)
{
    int handle = NO_FILE;
    if (!path || !path[0] || !FileOpen(&handle, path, OPEN_READ))
        return false;
    FileClose(handle);
    return true;
}

} // namespace

int RelinkPxdSources(ISourceFileList* list, const char* documentPath)
{
    if (!list)
        return 0;
    // Whole: a cut folder would find another file of the name.
    const std::string folder = GetFolderPart(documentPath ? documentPath : "");
    for (int i = 0; i < list->GetCount(); ++i)
    {
        const char* path = list->GetPath(i);
        if (CanRead(path))
            continue;
        char name[PATH_BUFFER];
        GetFileNamePart(name, path ? path : "");
        const std::string beside = folder + name;
        if (name[0] && CanRead(beside.c_str()))
        {
            if (!list->SetPath(i, beside.c_str()))
                return 0;
            continue;
        }
        ISourceFileQuestion* question = g_sourceFileQuestionService.Require();
        if (!question)
            return 0;
        char title[PATH_BUFFER + 16];
        std::snprintf(title, sizeof title, "Where is '%s'?", name);
        char chosen[PATH_BUFFER] = {};
        if (!question->AskForFile(title, list->GetFormat(i), chosen))
            return 0;
        char chosenName[PATH_BUFFER];
        GetFileNamePart(chosenName, chosen);
        if (strcasecmp(chosenName, name) != 0)
        {
            ShowErrorBox(IDS_SOURCE_DID_NOT_MATCH, chosenName);
            continue;
        }
        if (!list->SetPath(i, chosen))
            return 0;
    }
    return 1;
}
