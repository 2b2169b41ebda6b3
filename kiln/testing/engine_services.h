// The engine set-up of kiln's tests: the composition root's services, and in place of the ones
// whose subsystems do not exist yet (or that belong to the application shell) small recording
// stand-ins. Every kiln test program installs them before its first test; a test that puts in
// its own service calls InstallTestServices again when it ends.
#pragma once

#include "kiln/color/separation_tables.h"
#include "kiln/formats/save_image_dialog.h"
#include "kiln/document/object_layer.h"
#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/frame_window.h"
#include "kiln/foundation/memory.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tile_services.h"

#include <vector>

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

class CTestTileMemoryClient final : public ITileMemoryClient
{
public:
    void OnTileMemoryChanged() override { ++m_changes; }
    void UpdateSwapSpaceDisplay() override { ++m_swapDisplays; }
    int IsSwapCheckOn() override { return m_swapCheckOn; }
    long GetOpenDocumentTiles() override { return m_openDocumentTiles; }
    int m_changes = 0;
    int m_swapDisplays = 0;
    int m_swapCheckOn = 1;
    long m_openDocumentTiles = 0;
};

class CTestSplashStatus final : public ISplashStatus
{
public:
    void ShowSplashStatus(unsigned stringId) override { m_ids.push_back(stringId); }
    std::vector<unsigned> m_ids;
};

class CTestCurrentTool final : public ICurrentTool
{
public:
    int GetCurrentTool() override { return m_tool; }
    int m_tool = -1;
};

// The application's load flag as the shell would hand it to the writers.
class CTestLoadFlag final : public ILoadFlagSource
{
public:
    int GetLoadFlag() override { return m_flag; }
    int m_flag = 0;
};

// MemAlloc's reclaimer when a refusal of the heap must be final: it gives nothing back.
class CNothingToReclaim final : public IMemoryReclaimer
{
public:
    int ReleaseForAllocation() override { return 0; }
};
inline CNothingToReclaim g_nothingToReclaim;

// The stand-ins, fresh after each InstallTestServices.
struct CTestServices
{
    CTestProgress m_progress;
    CTestBusyCursor m_busyCursor;
    CTestFrameWindow m_frameWindow;
    CTestFileChanges m_fileChanges;
    CTestSystemErrorDialog m_systemErrorDialog;
    CTestTileMemoryClient m_tileMemoryClient;
    CTestSplashStatus m_splashStatus;
    CTestCurrentTool m_currentTool;
    CTestLoadFlag m_loadFlag;
};

// The composition root's services with the test progress in place of the nested one, and the
// stand-ins above; the services of later subsystems stay out, so that a test reaching one
// without putting in its own meets the missing-service error.
void InstallTestServices();
void RemoveTestServices();
CTestServices& TestServices();

} // namespace kiln_test
