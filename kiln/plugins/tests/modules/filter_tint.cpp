// A test filter module with a dialog of its own: "Tint..." asks for an amount in percent in
// its parameters call and moves every pixel of the filter rectangle that far towards the
// foreground colour. The dialog is the host program's (the module calls its window functions),
// so a user can try it in the running program.
#include "kiln/plugins/plugin_interface.h"
#include "kiln/plugins/tests/modules/scan_module.h"

#include <win32.h>

#include <algorithm>

namespace
{

constexpr int IDC_AMOUNT = 101;

struct CTintParameters
{
    int m_amount = 50;
};
CTintParameters g_parameters;

const w32::DialogItem g_items[] = {
    w32::DlgLText("&Amount (%):", -1, 7, 9, 50, 8),
    w32::DlgEditText(IDC_AMOUNT, 60, 7, 30, 12, ES_NUMBER | WS_TABSTOP),
    w32::DlgDefPushButton("OK", IDOK, 100, 6, 40, 14, WS_TABSTOP),
    w32::DlgPushButton("Cancel", IDCANCEL, 100, 23, 40, 14, WS_TABSTOP),
};
const w32::DialogTemplate g_template = {"Tint",
                                        DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                        0,
                                        0,
                                        148,
                                        44,
                                        "MS Sans Serif",
                                        8,
                                        g_items,
                                        sizeof g_items / sizeof g_items[0]};

INT_PTR CALLBACK TintDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetDlgItemInt(dialog, IDC_AMOUNT, static_cast<UINT>(g_parameters.m_amount), FALSE);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            BOOL ok = FALSE;
            const UINT amount = GetDlgItemInt(dialog, IDC_AMOUNT, &ok, FALSE);
            g_parameters.m_amount = ok ? static_cast<int>(std::min<UINT>(amount, 100)) : 0;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

scan_module::CPropertyList g_list = scan_module::CPropertyList()
                                        .Pascal(scan_module::KEY_CATEGORY, "Test")
                                        .Pascal(scan_module::KEY_NAME, "Tint...")
                                        .Text(scan_module::KEY_ENTRY, "TintMain");
const PlugInResource g_resources[] = {scan_module::PiPL(g_list)};

void Tint(PlugInFilterRecord* r, int amount)
{
    const int width = r->outRect.right - r->outRect.left;
    const int height = r->outRect.bottom - r->outRect.top;
    const int planes = r->outHiPlane - r->outLoPlane + 1;
    auto* out = static_cast<std::uint8_t*>(r->outData);
    if (!out || width <= 0 || height <= 0)
        return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int p = 0; p < planes; ++p)
            {
                std::uint8_t& v = out[y * r->outRowBytes + x * planes + p];
                const int target = r->foreColor[std::min(r->outLoPlane + p, 3)];
                v = static_cast<std::uint8_t>(v + (target - v) * amount / 100);
            }
}

} // namespace

extern "C"
{

    __attribute__((visibility("default"))) void TintMain(std::int16_t selector, void* record,
                                                         std::intptr_t* data, std::int16_t* result)
    {
        auto* r = static_cast<PlugInFilterRecord*>(record);
        *result = 0;
        switch (selector)
        {
        case FILTER_SELECTOR_PARAMETERS:
        {
            HWND owner = r->platformData ? static_cast<HWND>(r->platformData->hwnd) : nullptr;
            auto* kept = static_cast<CTintParameters*>(r->parameters);
            if (kept)
                g_parameters = *kept;
            const INT_PTR chosen =
                DialogBoxIndirectParamA(nullptr, &g_template, owner, TintDialog, 0);
            if (chosen != IDOK)
            {
                *result = PLUGIN_USER_STOPPED;
                return;
            }
            // The host unloads the module after every run and keeps the parameters for the
            // replays, so they live in a block of their own, never in the module's data.
            if (!kept)
                kept = static_cast<CTintParameters*>(GlobalAlloc(GMEM_FIXED, sizeof *kept));
            if (!kept)
            {
                *result = PLUGIN_MEMORY_FULL;
                return;
            }
            *kept = g_parameters;
            r->parameters = kept;
            break;
        }
        case FILTER_SELECTOR_START:
            // One pass over the whole rectangle.
            r->inRect = r->outRect = r->filterRect;
            r->maskRect = r->haveMask ? r->filterRect : PIRect{0, 0, 0, 0};
            r->inLoPlane = r->outLoPlane = 0;
            r->inHiPlane = r->outHiPlane = static_cast<std::int16_t>(r->planes - 1);
            *data = 0;
            break;
        case FILTER_SELECTOR_CONTINUE:
        {
            const auto* p = static_cast<const CTintParameters*>(r->parameters);
            Tint(r, p ? p->m_amount : 0);
            r->inRect = r->outRect = r->maskRect = PIRect{0, 0, 0, 0};
            break;
        }
        default:
            break;
        }
    }

} // extern "C"

SCAN_MODULE_RESOURCES(g_resources)
