// The Effects menu of a test: a filter registry of its own installed in g_filterRegistry, the
// built-in filters and the filter modules in it, and the menu bar of the program's shape with
// the Effects pop-up built at its place.
#pragma once

#include <win32.h>

#include "kiln/app/effects_menu.h"
#include "kiln/operations/filter_registry.h"

namespace kiln_test
{

class CTestEffectsMenu
{
public:
    explicit CTestEffectsMenu(CApplication* app)
    {
        g_filterRegistry.Install(&m_registry);
        m_bar = CreateMenu();
        for (const char* title : {"&File", "&Edit", "&View", "&Select", "&Modify", "Effe&cts",
                                  "&Window", "&Help"})
            AppendMenuA(m_bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
        m_started = StartEffectsMenu(app, m_bar);
    }
    ~CTestEffectsMenu()
    {
        DestroyMenu(m_bar);
        FreeEffectsCommandMap();
        g_filterRegistry.Remove();
    }
    CTestEffectsMenu(const CTestEffectsMenu&) = delete;
    CTestEffectsMenu& operator=(const CTestEffectsMenu&) = delete;

    int Started() const { return m_started; }
    HMENU Bar() const { return m_bar; }
    HMENU Effects() const { return FindEffectsMenu(m_bar); }
    CFilterCategoryList& Registry() { return m_registry; }

private:
    CFilterCategoryList m_registry;
    HMENU m_bar = nullptr;
    int m_started = 0;
};

} // namespace kiln_test
