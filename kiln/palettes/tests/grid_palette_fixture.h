// The Brushes and Textures palettes' tests: a palette group window on the headless screen with
// a running tile memory (the pictures are tiles), the application's side the palettes ask of it,
// the name entry answered from a script, and helpers that press, drag and double-click tiles.
#pragma once

#include "kiln/foundation/paths.h"
#include "kiln/foundation/settings.h"
#include "kiln/paint/brush_descriptor.h"
#include "kiln/paint/brush_sets.h"
#include "kiln/paint/thumbnail.h"
#include "kiln/palettes/name_entry.h"
#include "kiln/palettes/tests/palette_application_stand_in.h"
#include "kiln/palettes/tile_grid_palette.h"
#include "kiln/testing/files.h"
#include "kiln/testing/palette_host.h"
#include "kiln/tiles/tile_memory.h"
#include "platform/win32/testing/message_box_script.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kiln_test
{

using namespace w32;

class CGridFakeBrushHost final : public IBrushSetHost
{
public:
    CBrushDescriptor* GetCurrentBrush() override { return &m_current; }
    void OnCurrentBrushChanged() override { ++m_changes; }
    int IsStarting() override { return 0; }

    CBrushDescriptor m_current;
    int m_changes = 0;
};

class CGridFakeApplication final : public CPaletteApplicationStandIn
{
public:
    void SetMenuCheck(int commandId, int flag) override { m_checks.emplace_back(commandId, flag); }
    void RefreshPalettesAndMenus() override {}
    int RunCommand(int) override { return 0; }
    void SetCurrentTool(int) override {}
    int GetCurrentTool() override { return 0; }
    CImageDocument* GetActiveDocument() override { return nullptr; }
    CBrushSetManager* GetBrushSetManager() override { return m_manager; }

    CBrushSetManager* m_manager = nullptr;
    std::vector<std::pair<int, int>> m_checks;
};

// Each question takes the next answer: a name typed over the field, or nothing for Cancel.
class CScriptedNameEntry final : public INameEntry
{
public:
    struct Question
    {
        int m_captionId;
        int m_promptId;
        std::string m_proposed;
        int m_capacity;
    };
    bool AskName(int captionId, int promptId, char* name, int capacity) override
    {
        m_questions.push_back({captionId, promptId, name, capacity});
        if (m_answers.empty() || !m_answers.front())
        {
            if (!m_answers.empty())
                m_answers.erase(m_answers.begin());
            return false;
        }
        std::string typed = *m_answers.front();
        m_answers.erase(m_answers.begin());
        // As the dialog would: the field starts with 12 characters of the proposal, and an
        // empty answer confirms them.
        if (typed.empty())
            typed = std::string(name).substr(0, 12);
        std::strncpy(name, typed.c_str(), static_cast<size_t>(capacity - 1));
        name[capacity - 1] = '\0';
        return true;
    }

    std::vector<std::optional<std::string>> m_answers;
    std::vector<Question> m_questions;
};

class CGridPaletteTest : public CPaletteHostTest
{
protected:
    void SetUp() override
    {
        CPaletteHostTest::SetUp();
        w32test::ScriptMessageBoxes(&m_boxes);
        RemoveSettingsFile();
        ASSERT_TRUE(m_tileMemory.BuildProductTable());
        const std::string swap = m_scratch.File("Kiln.swp");
        ASSERT_TRUE(m_tileMemory.Init(4096, swap.c_str(), swap.c_str()));
        ASSERT_TRUE(AllocThumbnailBuffer());
        SetProgramFolderOverride(m_program.Path().c_str());
        m_program.MakeFolder("Resource");
        m_program.MakeFolder("Resource/brushes");
        g_brushSetHostService.Install(&m_host);
        g_paletteApplicationService.Install(&m_application);
        g_nameEntryService.Install(&m_names);
    }
    void TearDown() override
    {
        delete m_group;
        m_group = nullptr;
        g_nameEntryService.Remove();
        g_paletteApplicationService.Remove();
        g_brushSetHostService.Remove();
        SetProgramFolderOverride(nullptr);
        RemoveSettingsFile();
        FreeThumbnailBuffer();
        m_tileMemory.Shutdown();
        m_tileMemory.FreeProductTable();
        CPaletteHostTest::TearDown();
    }

    // The palette as the front tab of a group window at (100, 50) of the frame.
    void Host(CTileGridPalette* palette)
    {
        m_palette = palette;
        m_group = new CPaletteGroupWindow(CIntRect(100, 50, 310, 200), true);
        m_group->AddPalette(palette);
        m_group->SelectTab(0);
        m_group->Show();
        HarnessPumpUntilIdle();
    }
    CIntPoint Screen(CIntPoint palettePoint) const
    {
        return m_group->ClientToScreenPoint(palettePoint);
    }
    // The centre of the thumbnail of tile i (on the first rows shown).
    CIntPoint TileCentre(int i) const
    {
        CIntRect r = m_palette->GetTileRect(i);
        return CIntPoint(r.left + 24, r.top + 21);
    }
    // Each action starts well after the last, so that no two clicks make a double click.
    static void Pause() { HarnessAdvanceClock(1000); }
    void Click(CIntPoint p)
    {
        Pause();
        CIntPoint s = Screen(p);
        HarnessClick(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    void DoubleClick(CIntPoint p)
    {
        Pause();
        CIntPoint s = Screen(p);
        HarnessDoubleClick(s.x, s.y);
        HarnessPumpUntilIdle();
    }
    // Presses tile `from`, leaves it below and lets go at the point.
    void DragTile(int from, CIntPoint to)
    {
        Pause();
        CIntRect tile = m_palette->GetTileRect(from);
        CIntPoint a = Screen(TileCentre(from));
        CIntPoint out = Screen(CIntPoint(tile.left + 24, tile.bottom + 6));
        CIntPoint b = Screen(to);
        HarnessMouseMove(a.x, a.y);
        HarnessMouseDown(a.x, a.y);
        // Several moves at each place: the tracking loops take one input event a poll.
        for (int i = 0; i < 3; ++i)
            HarnessMouseMove(out.x + i, out.y);
        for (int i = 0; i < 3; ++i)
            HarnessMouseMove(b.x + (i & 1), b.y);
        HarnessMouseUp(b.x, b.y);
        HarnessPumpUntilIdle();
    }
    static CIntPoint DeleteButton() { return CIntPoint(45, 41); }
    static CIntPoint NewButton() { return CIntPoint(15, 41); }
    // The place just right of tile i: the drop goes after it.
    CIntPoint AfterTile(int i) const
    {
        CIntRect r = m_palette->GetTileRect(i);
        return CIntPoint(r.right + 20, r.top + 24);
    }
    static void WithAlt(bool down)
    {
        if (down)
            HarnessKeyDown(VK_MENU);
        else
            HarnessKeyUp(VK_MENU);
        HarnessPumpUntilIdle();
    }

    CScratchFolder m_scratch{"grid"};
    CScratchFolder m_program{"program"};
    CTileMemory m_tileMemory;
    CGridFakeBrushHost m_host;
    CGridFakeApplication m_application;
    CScriptedNameEntry m_names;
    std::vector<std::string> m_boxes;
    CPaletteGroupWindow* m_group = nullptr;
    CTileGridPalette* m_palette = nullptr;
};

} // namespace kiln_test
