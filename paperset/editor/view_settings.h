// The view's profile values (CPapersetView::LoadSettings at construction and SaveSettings at
// destruction): its zoom choice and reduction, measuring units, snap grid and desktop colour.
#pragma once

#include "paperset/model/geometry.h"

#include <mfc.h>

struct CViewSettings {
    int zoomLevel = 0;                     // Settings/FitToPage
    double reduction = 1.0;                // Settings/Reduction in 1/100000
    int units = 0;                         // Preference/Units
    BOOL snapOn = FALSE;                   // Preference/SnapTo
    CDoublePoint snapSize{0.25, 0.25};     // Preference/SnapWidth and SnapHeight in 1/16 inch
    COLORREF desktopColor = 0x808000;      // Preference/DesktopColor

    // Reads the values and starts every run with Settings/AddedMarginGuides 0. A stored
    // reduction of 0 or less would make every pixel conversion divide by zero: it reads as 100%.
    void Load();
    // Settings/FitToPage is always written 0; Settings/Reduction as the reduction in
    // 1/100000, truncated; Settings/CurrentFile only while Debug/SaveFileName is set.
    void Save(const char* currentFile) const;
};

// Preference/ShowSnapTo: the grid marks are drawn while snapping is on.
BOOL IsSnapGridShown();
