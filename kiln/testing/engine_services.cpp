#include "kiln/testing/engine_services.h"

#include "kiln/app/composition_root.h"
#include "kiln/color/separation_tables.h"

namespace kiln_test
{

int CTestProgress::Begin(const char*, int total, int)
{
    ++m_begins;
    m_lastTotal = total;
    return 1;
}

int CTestProgress::PollCancel()
{
    ++m_polls;
    return m_stopFromPoll > 0 && m_polls >= m_stopFromPoll ? 1 : 0;
}

CTestServices& TestServices()
{
    static CTestServices services;
    return services;
}

void InstallTestServices()
{
    RemoveTestServices();
    InstallServices();
    CTestServices& s = TestServices();
    s = CTestServices();
    g_progressService.Install(&s.m_progress);
    g_busyCursorService.Install(&s.m_busyCursor);
    g_frameWindowService.Install(&s.m_frameWindow);
    g_fileChangeService.Install(&s.m_fileChanges);
    g_systemErrorDialogService.Install(&s.m_systemErrorDialog);
    g_tileMemoryClientService.Install(&s.m_tileMemoryClient);
    g_splashStatusService.Install(&s.m_splashStatus);
    g_currentToolService.Install(&s.m_currentTool);
    g_loadFlagService.Install(&s.m_loadFlag);
}

void RemoveTestServices()
{
    for (CServiceSlotBase* slot = CServiceSlotBase::First(); slot; slot = slot->Next())
        slot->RemoveService();
}

} // namespace kiln_test
