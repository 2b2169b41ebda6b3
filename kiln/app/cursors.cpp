#include "kiln/app/cursors.h"

#include <cstring>

namespace
{

// Per id: a system cursor or the name of the program's cursor resource.
struct CursorSource
{
    LPCSTR m_system;
    const char* m_resource;
};

const CursorSource CURSOR_SOURCES[LAST_CURSOR_ID] = {
    {IDC_ARROW, nullptr},           {IDC_IBEAM, nullptr},
    {nullptr, "FILLCURSOR"},        {nullptr, "BRUSHCURSOR"},
    {nullptr, "GRADCURSOR"},        {nullptr, "LASSOCURSOR"},
    {nullptr, "EMARQUEECURSOR"},    {nullptr, "RMARQUEECURSOR"},
    {nullptr, "ROTATECURSOR"},      {nullptr, "SKEWCURSOR"},
    {nullptr, "MASKBRUSHCURSOR"},   {nullptr, "RESIZECURSOR"},
    {nullptr, "ZOOMINCURSOR"},      {nullptr, "EYEDROPCURSOR"},
    {nullptr, "CROSSCURSOR"},       {nullptr, "STAMPCURSOR"},
    {nullptr, "ERASERCURSOR"},      {nullptr, "HANDCURSOR"},
    {nullptr, "DOWNCURSOR"},        {IDC_WAIT, nullptr},
    {nullptr, "CROSSCURSOR"},       {nullptr, "DOCCURSOR"},
    {nullptr, "MULTIDOCCURSOR"},    {nullptr, "NOCURSOR"},
    {nullptr, "UPCURSOR"},          {nullptr, "PREVIEWCURSOR"},
    {nullptr, "PENMOVECURSOR"},     {nullptr, "CROSSCURSOR"},
    {nullptr, "CROSSCURSOR"},       {nullptr, "SPONGECURSOR"},
    {nullptr, "CROPCURSOR"},        {nullptr, "CUTCURSOR"},
    {nullptr, "CROSSGRABCURSOR"},   {nullptr, "BLACKPTCURSOR"},
    {nullptr, "MIDPTCURSOR"},       {nullptr, "WHITEPTCURSOR"},
    {nullptr, "ZOOMOUTCURSOR"},     {nullptr, "RENDERCURSOR"},
    {nullptr, "HANDPOINTCURSOR"},   {nullptr, "HANDGRABCURSOR"},
    {IDC_SIZENWSE, nullptr},        {nullptr, "WANDCURSOR"},
};

struct CCursorState
{
    int m_changesEnabled = 1;
    CursorId m_current = CURSOR_ARROW;
    int m_busyDepth = 0;
    HCURSOR m_handles[LAST_CURSOR_ID] = {};
};

CCursorState g_cursors;

} // namespace

int LoadCursors()
{
    for (int i = 0; i < LAST_CURSOR_ID; ++i)
    {
        const CursorSource& s = CURSOR_SOURCES[i];
        if (s.m_system)
        {
            g_cursors.m_handles[i] = LoadCursorA(nullptr, s.m_system);
            continue;
        }
        // A resource shared by several ids is loaded once.
        HCURSOR shared = nullptr;
        for (int j = 0; j < i && !shared; ++j)
            if (CURSOR_SOURCES[j].m_resource &&
                std::strcmp(CURSOR_SOURCES[j].m_resource, s.m_resource) == 0)
                shared = g_cursors.m_handles[j];
        g_cursors.m_handles[i] = shared ? shared : LoadCursorA(GetModuleHandleA(nullptr), s.m_resource);
    }
    return 1;
}

void DestroyCursors()
{
    for (int i = 0; i < LAST_CURSOR_ID; ++i)
    {
        HCURSOR h = g_cursors.m_handles[i];
        if (!h || CURSOR_SOURCES[i].m_system)
            continue;
        DestroyCursor(h);
        for (int j = i; j < LAST_CURSOR_ID; ++j)
            if (g_cursors.m_handles[j] == h)
                g_cursors.m_handles[j] = nullptr;
    }
}

HCURSOR GetCursorHandle(CursorId id)
{
    if (id < 1 || id > LAST_CURSOR_ID)
        return nullptr;
    return g_cursors.m_handles[id - 1];
}

void SetCursorById(CursorId id)
{
    if (!g_cursors.m_changesEnabled)
        return;
    if (g_cursors.m_busyDepth == 0)
        g_cursors.m_current = id;
    if (id >= 1 && id <= LAST_CURSOR_ID)
        SetCursor(g_cursors.m_handles[id - 1]);
}

void PushBusyCursor()
{
    if (!g_cursors.m_changesEnabled)
        return;
    if (g_cursors.m_busyDepth++ == 0)
        SetCursorById(CURSOR_WAIT);
}

void PopBusyCursor()
{
    if (!g_cursors.m_changesEnabled)
        return;
    if (g_cursors.m_busyDepth-- == 1)
        SetCursorById(g_cursors.m_current);
}

void EnableCursorChanges(int flag)
{
    g_cursors.m_changesEnabled = flag;
}

void OnBusyBegin() {}
void OnBusyEnd() {}

CursorId GetCurrentCursorId()
{
    return g_cursors.m_current;
}

int GetBusyDepth()
{
    return g_cursors.m_busyDepth;
}

void ResetCursorState()
{
    g_cursors = CCursorState();
}
