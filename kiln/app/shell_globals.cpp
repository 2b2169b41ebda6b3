#include "kiln/app/shell_globals.h"

CShell::CShell(HINSTANCE instance)
    : m_instance(instance), m_cmdLineMessage(RegisterWindowMessageA("CmdLineMsg")),
      m_previous(s_current)
{
    s_current = this;
}

CShell::~CShell()
{
    if (m_accelerators)
        DestroyAcceleratorTable(m_accelerators);
    if (m_uiFont)
        DeleteObject(m_uiFont);
    s_current = m_previous;
}

CShell& Shell()
{
    if (CShell* current = CShell::Current())
        return *current;
    // Never deleted: nothing it might hold is freed after the platform has gone.
    static CShell& nobodys = *new CShell(CShell::CNobodys{});
    return nobodys;
}
