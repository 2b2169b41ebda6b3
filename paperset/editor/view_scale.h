// The view's inch/pixel conversion at its current zoom, as a value: a model length of L
// inches is L x reduction x (vertical pixels per inch) screen pixels on both axes, the same
// rule as the model's ConvertLength between document inches and screen pixels. The view
// builds one from its reduction and resolution (or from the installed host) and hands it to
// the guideline, snapping, ruler and layout helpers.
#pragma once

#include "paperset/model/geometry.h"

struct CViewScale {
    double reduction = 1.0;
    int pixelsPerInch = 120;

    CViewScale() = default;
    CViewScale(double aReduction, int aPixelsPerInch) : reduction(aReduction), pixelsPerInch(aPixelsPerInch) {}

    // The installed model host's reduction and vertical screen resolution.
    static CViewScale FromHost();

    double Px(double inches) const { return inches * reduction * pixelsPerInch; }
    // Truncated toward zero.
    int PxTrunc(double inches) const { return TruncToInt(Px(inches)); }
    // Pixels back to inches; 0 when the scale is degenerate.
    double In(double pixels) const;
};

// The snap grid's step in pixels on each axis: the grid size in inches converted and
// truncated, but never below 1 pixel (at small zooms or with a zero size in the profile a
// truncated step of 0 would be divided by).
CSize GridStepPixels(const CDoublePoint& gridInches, const CViewScale& scale);
