// The editor's menu and accelerator tables, for registration and for checks of the tables.
#pragma once

#include <win32.h>

#include <cstddef>

struct PapersetMenuResource
{
    UINT m_id;
    const w32::MenuTemplateItem* m_items;
    std::size_t m_count;
};

// Menus 128 and 132-137.
const PapersetMenuResource* GetPapersetMenus(std::size_t* count);
// The accelerators of the main frame (resource 128).
const ACCEL* GetPapersetAccelerators(std::size_t* count);

void RegisterPapersetMenus(HINSTANCE module);
