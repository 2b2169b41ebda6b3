#include "kiln/ui/pane.h"

#include "kiln/ui/window.h"

CPane::~CPane()
{
    if (m_host)
        m_host->RemovePane(this);
}

void CPane::Toggle()
{
    if (!m_host)
        return;
    if (IsShown())
    {
        m_host->Hide();
        GetUiShell()->RefreshMenus();
        return;
    }
    ShowAsFrontTab();
}

void CPane::ShowAsFrontTab()
{
    if (!m_host)
        return;
    m_host->SetCurrentPaneIndex(GetTabIndex());
    m_host->BringToTop();
    m_host->Show();
    m_host->InvalidateAll();
    GetUiShell()->RefreshMenus();
}

void CPane::BringHostToTop()
{
    if (m_host)
        m_host->BringToTop();
}

bool CPane::IsShown() const
{
    return m_host && m_host->IsVisible() && IsFrontTab();
}

bool CPane::IsFrontTab() const
{
    return m_host && m_host->GetDocument() == this;
}

int CPane::GetTabIndex() const
{
    if (!m_host)
        return -1;
    for (int i = 0; i < m_host->GetPaneCount(); ++i)
        if (m_host->GetPane(i) == this)
            return i;
    return -1;
}
