// The headless frame for the passive palettes (Info, status bar, Ribbon, Preview): an
// application side that records what they ask of it, a group window to hold the palette under
// test, and a clean settings file.
#pragma once

#include <win32.h>
#include <win32_harness.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kiln/palettes/tests/palette_application_stand_in.h"
#include "kiln/palettes/palette_table.h"
#include "kiln/palettes/placed_palette.h"
#include "kiln/testing/palette_host.h"

namespace kiln_test
{

// All the folder's tests link into one program: two fakes of one name would share one
// vtable, so each fixture's fake has a name of its own.
class CReadoutPaletteApplication final : public CPaletteApplicationStandIn
{
public:
    void SetMenuCheck(int commandId, int flag) override { m_checks.push_back({commandId, flag}); }
    void RefreshPalettesAndMenus() override { ++m_refreshes; }
    int RunCommand(int commandId) override
    {
        m_commands.push_back(commandId);
        return commandId == m_greyedCommand ? 0 : 1;
    }
    void SetCurrentTool(int tool) override { m_tool = tool; }
    int GetCurrentTool() override { return m_tool; }
    CImageDocument* GetActiveDocument() override { return m_document; }
    int GetMdiClientHeight() override { return m_mdiClientHeight; }
    CIntPoint GetScreenSize() override { return m_screenSize; }
    bool HasDocumentWindow() override { return m_documentWindow; }
    void SetPreviewRefreshPending(int flag) override { m_pending.push_back(flag); }

    std::vector<std::pair<int, int>> m_checks;
    int m_refreshes = 0;
    std::vector<int> m_commands;
    int m_greyedCommand = 0;
    int m_tool = 0;
    CImageDocument* m_document = nullptr;
    int m_mdiClientHeight = 400;
    CIntPoint m_screenSize = CIntPoint(1024, 768);
    bool m_documentWindow = false;
    std::vector<int> m_pending;
};

class CReadoutPaletteTest : public CPaletteHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        char folder[MAX_PATH];
        GetWindowsDirectoryA(folder, sizeof(folder));
        m_iniPath = std::string(folder) + "/Kiln.ini";
        std::remove(m_iniPath.c_str());
        g_paletteApplicationService.Install(&m_app);
    }
    void TearDown() override
    {
        for (CPaletteGroupWindow* group : m_groups)
            delete group;
        m_groups.clear();
        GetPalettes() = CPaletteSet();
        g_paletteApplicationService.Remove();
        std::remove(m_iniPath.c_str());
        CPaletteHostTest::TearDown();
    }
    // A group window at the rectangle (frame client coordinates) that owns the palette.
    CPaletteGroupWindow* Host(CPaletteBase* palette, const CIntRect& rect, bool tabs = true)
    {
        auto* group = new CPaletteGroupWindow(rect, tabs);
        m_groups.push_back(group);
        group->AddPalette(palette);
        return group;
    }
    // n group windows at (0, 0, 100, 100), as the start makes them.
    std::vector<CPaletteGroupWindow*> Groups(int n)
    {
        std::vector<CPaletteGroupWindow*> made;
        for (int i = 0; i < n; ++i)
        {
            made.push_back(new CPaletteGroupWindow(CIntRect(0, 0, 100, 100), true));
            m_groups.push_back(made.back());
        }
        return made;
    }
    COLORREF PixelAt(CWindow* host, CIntPoint client)
    {
        CIntPoint s = host->ClientToScreenPoint(client);
        return w32::HarnessScreenPixel(s.x, s.y);
    }

    CReadoutPaletteApplication m_app;
    std::vector<CPaletteGroupWindow*> m_groups;
    std::string m_iniPath;
};

} // namespace kiln_test
