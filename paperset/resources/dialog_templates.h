// The editor's dialog templates, for registration and for checks of the templates.
#pragma once

#include <win32.h>

#include <cstddef>

struct PapersetDialogResource
{
    UINT m_id;
    const w32::DialogTemplate* m_template;
};

// Templates 106 (splash), 196 (Go to Page), 179 (New Page), 130 (clipart bar), 195 (paper bar),
// 142 and 182 (rulers), 297 (First Template Search) and 296 (Vek Auto Test), 145 (Template
// Name) and 146 (Personal Information).
// The Text Effects pages: 188 (Background), 190 (Color Fill) and 194 (Shadow).
const PapersetDialogResource* GetPapersetDialogs(std::size_t* count);

void RegisterPapersetDialogs(HINSTANCE module);
