// The application as the Paths and Mask palettes' tests see it: an active document of the
// test's choosing, the tool, and a log of what the palettes asked for.
#pragma once

#include <string>
#include <vector>

#include "kiln/palettes/tests/palette_application_stand_in.h"

class CPathsTestApplication final : public kiln_test::CPaletteApplicationStandIn
{
public:
    void SetMenuCheck(int commandId, int flag) override
    {
        m_checks.push_back(commandId * 10 + (flag ? 1 : 0));
    }
    void RefreshPalettesAndMenus() override { Log("refresh"); }
    int RunCommand(int commandId) override
    {
        m_commands.push_back(commandId);
        return 1;
    }
    void SetCurrentTool(int tool) override { m_tool = tool; }
    int GetCurrentTool() override { return m_tool; }
    CImageDocument* GetActiveDocument() override { return m_active; }

    void RedrawFastMaskWindows() override { Log("fast mask windows"); }
    IPathView* GetDocumentPathView(CImageDocument*) override { return nullptr; }
    CImageDocument* GetDocumentAtScreenPoint(CIntPoint) override { return m_under; }
    void DrawDocumentFrame(CImageDocument*) override { Log("frame"); }
    void ActivateDocument(CImageDocument* document) override
    {
        m_active = document;
        Log("activate");
    }

    void Log(const char* call) { m_calls.emplace_back(call); }
    int Count(const char* call) const
    {
        int n = 0;
        for (const std::string& c : m_calls)
            n += c == call ? 1 : 0;
        return n;
    }

    CImageDocument* m_active = nullptr;
    CImageDocument* m_under = nullptr;
    int m_tool = 0;
    std::vector<int> m_checks;
    std::vector<int> m_commands;
    std::vector<std::string> m_calls;
};
