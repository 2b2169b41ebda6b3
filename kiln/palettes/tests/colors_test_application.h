// The application as the Picker's and Swatches' tests see it: Window-menu checks recorded and
// an active document of the test's choice.
#pragma once

#include <map>

#include "kiln/palettes/tests/palette_application_stand_in.h"

namespace colors_test
{

class CTestPaletteApplication : public kiln_test::CPaletteApplicationStandIn
{
public:
    void SetMenuCheck(int commandId, int flag) override { m_checks[commandId] = flag; }
    void RefreshPalettesAndMenus() override {}
    int RunCommand(int) override { return 0; }
    void SetCurrentTool(int tool) override { m_tool = tool; }
    int GetCurrentTool() override { return m_tool; }
    CImageDocument* GetActiveDocument() override { return m_document; }
    CBrushSetManager* GetBrushSetManager() override { return nullptr; }
    void RedrawFastMaskWindows() override {}
    IPathView* GetDocumentPathView(CImageDocument*) override { return nullptr; }
    CImageDocument* GetDocumentAtScreenPoint(CIntPoint) override { return nullptr; }
    void DrawDocumentFrame(CImageDocument*) override {}
    void ActivateDocument(CImageDocument*) override {}

    std::map<int, int> m_checks;
    int m_tool = 0;
    CImageDocument* m_document = nullptr;
};

} // namespace colors_test
