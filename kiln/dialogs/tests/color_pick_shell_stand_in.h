// The colour dialogs' shell for the eyedropper and file dialogs' tests: it keeps the tool and the
// pick callback the dialog sets, and answers a file dialog with the path the test chose (none
// while that is empty). Each test says how it records what was asked, as their checks differ.
#pragma once

#include <cstdio>
#include <string>

#include "kiln/dialogs/color_dialog_shell.h"

namespace kiln_test
{

class CColorPickShellStandIn : public IColorDialogShell
{
public:
    int GetCurrentTool() override { return m_tool; }
    void SetCurrentTool(int tool) override { m_tool = tool; }
    ColorPickCallback GetColorPickCallback() override { return m_pick; }
    void SetColorPickCallback(ColorPickCallback callback) override { m_pick = callback; }
    bool ChooseFileOfType(int type, int save, char* path, int size) override
    {
        RecordFileAsked(type, save);
        if (m_choice.empty())
            return false;
        std::snprintf(path, static_cast<size_t>(size), "%s", m_choice.c_str());
        return true;
    }
    int m_tool = 4;
    ColorPickCallback m_pick = nullptr;
    std::string m_choice;

protected:
    virtual void RecordFileAsked(int type, int save) = 0;
};

} // namespace kiln_test
