// The application as the palettes' tests see it: it records the tools made current, the
// Window-menu checks and the commands run, and has no document.
#pragma once

#include <utility>
#include <vector>

#include "kiln/palettes/tests/palette_application_stand_in.h"

namespace kiln_test
{

class CToolsTestApplication : public CPaletteApplicationStandIn
{
public:
    void SetMenuCheck(int commandId, int flag) override
    {
        m_checks.push_back({commandId, flag});
    }
    void RefreshPalettesAndMenus() override { ++m_refreshes; }
    int RunCommand(int commandId) override
    {
        m_commands.push_back(commandId);
        return 1;
    }
    void SetCurrentTool(int tool) override
    {
        m_tool = tool;
        m_tools.push_back(tool);
    }
    int GetCurrentTool() override { return m_tool; }
    CImageDocument* GetActiveDocument() override { return nullptr; }
    CBrushSetManager* GetBrushSetManager() override { return nullptr; }

    std::vector<std::pair<int, int>> m_checks;
    std::vector<int> m_tools;
    std::vector<int> m_commands;
    int m_tool = 0;
    int m_refreshes = 0;
};

} // namespace kiln_test
