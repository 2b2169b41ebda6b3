// The engine set-up of kiln's tests. A test program installs the services of the layers it links
// before its first test: each layer's own implementations, stand-ins for the ones that layers
// above it implement, and small recording stand-ins for what the application shell does (the
// progress, the busy cursor, the system error dialog, ...). The support of each layer adds its
// part (kiln/testing/*_test_services.cpp), so that a program links nothing above its folder; the
// services of later subsystems stay out, and a test reaching one without putting in its own
// meets the missing-service error. A test that puts in its own service calls InstallTestServices
// again when it ends.
#pragma once

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"

namespace kiln_test
{

// Counts what the work reports and stops when told to.
class CTestProgress final : public IProgress
{
public:
    int Begin(const char* title, int total, int noCancel) override;
    void Step() override { ++m_steps; }
    void End() override { ++m_ends; }
    int PollCancel() override;

    int m_begins = 0;
    int m_steps = 0;
    int m_ends = 0;
    int m_polls = 0;
    int m_lastTotal = 0;
    // The poll (counting from 1) from which on the user asks to stop; 0 never.
    int m_stopFromPoll = 0;
};

class CTestBusyCursor final : public IBusyCursor
{
public:
    void BeginBusy() override { ++m_begins; }
    void EndBusy() override { ++m_ends; }
    int m_begins = 0;
    int m_ends = 0;
};

// The frame window a test made, or none.
class CTestFrameWindow final : public IFrameWindow
{
public:
    HWND GetFrameWindow() override { return m_frame; }
    HWND m_frame = nullptr;
};

class CTestFileChanges final : public IFileChangeListener
{
public:
    void OnFileChanged() override { ++m_count; }
    int m_count = 0;
};

class CTestSystemErrorDialog final : public ISystemErrorDialog
{
public:
    int Run() override
    {
        ++m_runs;
        return m_result;
    }
    int m_runs = 0;
    int m_result = 0;
};

// MemAlloc's reclaimer when a refusal of the heap must be final: it gives nothing back.
class CNothingToReclaim final : public IMemoryReclaimer
{
public:
    int ReleaseForAllocation() override { return 0; }
};
inline CNothingToReclaim g_nothingToReclaim;

// The foundation's stand-ins, fresh after each InstallTestServices.
struct CTestServices
{
    CTestProgress m_progress;
    CTestBusyCursor m_busyCursor;
    CTestFrameWindow m_frameWindow;
    CTestFileChanges m_fileChanges;
    CTestSystemErrorDialog m_systemErrorDialog;
};

// The layers with a part in the set-up, lowest first.
enum class TestLayer
{
    Foundation,
    Color,
    Tiles,
    Document,
    Formats,
    Ui,
    Paint,
    App
};

// One layer's part of the set-up, registered by a global of the layer's support. Installing runs
// every part's Services in the order of the layers, so that a layer above puts its own
// implementations in place of the stand-ins below it, and then every part's StandIns, which
// replace what the application shell would install.
class CTestServiceLayer
{
public:
    CTestServiceLayer(TestLayer layer, void (*services)(), void (*standIns)());
    CTestServiceLayer(const CTestServiceLayer&) = delete;
    CTestServiceLayer& operator=(const CTestServiceLayer&) = delete;

    void InstallServices() const;
    void InstallStandIns() const;
    const CTestServiceLayer* Next() const { return m_next; }

private:
    TestLayer m_layer;
    void (*m_services)();
    void (*m_standIns)();
    CTestServiceLayer* m_next;
};

// Takes out every service, then installs the parts of the layers the program links.
void InstallTestServices();
void RemoveTestServices();
CTestServices& TestServices();

} // namespace kiln_test
