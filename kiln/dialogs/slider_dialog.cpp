#include "kiln/dialogs/slider_dialog.h"

#include "kiln/dialogs/color_dialog_common.h"
#include "kiln/ui/dialog_items.h"
#include "kiln/ui/dialog_slider.h"

using namespace w32;

namespace
{

void CloseSliderDialog(HWND dialog, int result, CDialogSlider*& slider)
{
    EndDialog(dialog, result);
    delete slider;
    slider = nullptr;
}

} // namespace

void PaintDialogSliders(HWND dialog, std::span<CDialogSlider* const> sliders)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(dialog, &ps);
    for (CDialogSlider* slider : sliders)
        if (slider)
            slider->Draw(dc, 1);
    EndPaint(dialog, &ps);
}

CDialogSlider* PressDialogSliders(LPARAM lParam, std::span<CDialogSlider* const> sliders)
{
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    for (CDialogSlider* slider : sliders)
        if (slider && slider->OnButtonDown(point))
            return slider;
    return nullptr;
}

void FreeDialogSliders(std::span<CDialogSlider*> sliders)
{
    for (CDialogSlider*& slider : sliders)
    {
        delete slider;
        slider = nullptr;
    }
}

INT_PTR HandleSliderDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                  CDialogSlider*& slider, bool opening, int boxId,
                                  void (*confirm)(HWND dialog))
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
        PressDialogSliders(lParam, std::span<CDialogSlider* const>(&slider, 1));
        return TRUE;
    case WM_COMMAND:
    {
        if (opening || !slider)
            return TRUE;
        const int id = LOWORD(wParam);
        if (id == boxId)
        {
            slider->SetValue(static_cast<double>(GetDialogItemLong(dialog, id)), 0);
            return TRUE;
        }
        if (id == IDOK)
        {
            confirm(dialog);
            CloseSliderDialog(dialog, IDOK, slider);
            return TRUE;
        }
        if (id == IDCANCEL)
        {
            CloseSliderDialog(dialog, IDCANCEL, slider);
            return TRUE;
        }
        return FALSE;
    }
    default:
    {
        INT_PTR result = 0;
        return HandleDialogCtlColor(wParam, lParam, &result, message);
    }
    }
}

INT_PTR HandleSliderBoxesMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                 std::span<CDialogSlider* const> sliders,
                                 std::span<const int> boxIds, bool opening,
                                 bool (*apply)(HWND dialog), void (*closed)())
{
    if (message == WM_LBUTTONDOWN && !sliders.empty())
    {
        PressDialogSliders(lParam, sliders);
        return TRUE;
    }
    switch (message)
    {
    case WM_COMMAND:
    {
        if (opening)
            return TRUE;
        const int id = LOWORD(wParam);
        // Typed values reach the sliders, so that OK keeps what the boxes show.
        for (std::size_t i = 0; i < boxIds.size() && i < sliders.size(); ++i)
            if (id == boxIds[i])
            {
                FollowSliderEdit(dialog, wParam, sliders[i]);
                return TRUE;
            }
        if (id == IDOK)
            FocusWindow(dialog);
        if ((id == IDOK && apply(dialog)) || id == IDCANCEL)
        {
            EndDialog(dialog, id);
            if (closed)
                closed();
        }
        return TRUE;
    }
    default:
        return DefaultColorDialogMessage(message, wParam, lParam);
    }
}
