#include "kiln/foundation/file_messages.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"

#include <cstdio>
#include <cstring>

namespace
{

CShownFileName* g_shownNames = nullptr;

void Report(UINT textId, const char* path, const char* reason)
{
    if (!path)
        path = "";
    for (const CShownFileName* n = g_shownNames; n; n = n->Outer())
        if (std::strcmp(path, n->Temporary()) == 0)
        {
            path = n->Target();
            break;
        }
    char name[PATH_BUFFER];
    GetFileNamePart(name, path);
    ShowErrorBox(textId, name, reason ? reason : "");
}

} // namespace

void ReportOpenFailure(const char* path, const char* reason)
{
    Report(IDS_CANNOT_OPEN_NAMED, path, reason);
}

void ReportWriteFailure(const char* path, const char* reason)
{
    Report(IDS_CANNOT_WRITE_NAMED, path, reason);
}

void GetFileErrorText(char* text, int size, UINT fallbackId)
{
    if (!text || size <= 0)
        return;
    if (const int error = GetFileError())
        std::snprintf(text, static_cast<std::size_t>(size), "%s", std::strerror(error));
    else
        LoadResString(fallbackId, text, size);
}

CShownFileName::CShownFileName(const char* temporary, const char* target)
    : m_temporary(temporary ? temporary : ""), m_target(target ? target : ""), m_outer(g_shownNames)
{
    g_shownNames = this;
}

CShownFileName::~CShownFileName()
{
    g_shownNames = m_outer;
}
