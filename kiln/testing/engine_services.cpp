#include "kiln/testing/engine_services.h"

namespace kiln_test
{
namespace
{

// The registered parts, in the order of the layers. The parts are globals of other translation
// units: the list head is initialised before any of them runs.
CTestServiceLayer*& FirstLayer()
{
    static CTestServiceLayer* first = nullptr;
    return first;
}

void InstallFoundationStandIns()
{
    CTestServices& s = TestServices();
    s = CTestServices();
    g_progressService.Install(&s.m_progress);
    g_busyCursorService.Install(&s.m_busyCursor);
    g_frameWindowService.Install(&s.m_frameWindow);
    g_fileChangeService.Install(&s.m_fileChanges);
    g_systemErrorDialogService.Install(&s.m_systemErrorDialog);
}

// Without the tile memory a refusal of the heap is final.
void InstallFoundationServices()
{
    g_memoryReclaimerService.Install(&g_nothingToReclaim);
}

CTestServiceLayer g_foundationLayer(TestLayer::Foundation, &InstallFoundationServices,
                                          &InstallFoundationStandIns);

} // namespace

CTestServiceLayer::CTestServiceLayer(TestLayer layer, void (*services)(), void (*standIns)())
    : m_layer(layer), m_services(services), m_standIns(standIns), m_next(nullptr)
{
    CTestServiceLayer** at = &FirstLayer();
    while (*at && (*at)->m_layer <= layer)
        at = &(*at)->m_next;
    m_next = *at;
    *at = this;
}

void CTestServiceLayer::InstallServices() const
{
    if (m_services)
        m_services();
}

void CTestServiceLayer::InstallStandIns() const
{
    if (m_standIns)
        m_standIns();
}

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
    for (const CTestServiceLayer* layer = FirstLayer(); layer; layer = layer->Next())
        layer->InstallServices();
    for (const CTestServiceLayer* layer = FirstLayer(); layer; layer = layer->Next())
        layer->InstallStandIns();
}

void RemoveTestServices()
{
    for (CServiceSlotBase* slot = CServiceSlotBase::First(); slot; slot = slot->Next())
        slot->RemoveService();
}

} // namespace kiln_test
