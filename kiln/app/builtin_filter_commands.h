// The menu commands of kiln's own filters: their registration in the filter registry, and the
// callbacks that check the active document and open the parameter dialog (or, for the three
// filters without parameters, record at once).
#pragma once

#include <cstdint>

class CApplication;
class CImageDocument;

using BuiltinFilterCallback = int (*)();

// Adds the 28 entries in order to the registry installed in g_filterRegistry, all with the
// number of entries it held when registration began. 0 when an entry cannot be added (the rest
// are still tried).
int RegisterBuiltinFilters(CApplication* application);

// The callback of a built-in filter (BuiltinFilter), or null.
BuiltinFilterCallback GetBuiltinFilterCallback(int filter);

// The document window's refresh after a filter recorded: outlines of the selected objects, the
// render job, the menus and, with the flag, the whole document.
void RefreshAfterFilter(CImageDocument* document, int documentRefresh);

// The common path of the filters with parameters: the pending transforms committed, then the
// modeless parameter dialog of the active document's window (a beep without a selected object).
int RunBuiltinFilter(int title, const int* labels, const double* minimums, const double* maximums,
                     const double* defaults, const int* tenths, const int* keys, int operation);

// 0 for an entry that cannot run in this program (Colorize without a current gradient): its
// menu item is grey and its callback refuses with a beep.
int IsBuiltinFilterAvailable(BuiltinFilterCallback callback);

// The filter stage of the application's command router: no command is a filter command.
int HandleFilterCommand(int commandId);

int OnFilterSharpen();
int OnFilterSharpenLuminosity();
int OnFilterUnsharpMask();
int OnFilterSimpleBlur();
int OnFilterGaussianBlur();
int OnFilterRadialBlur();
int OnFilterMotionBlur();
int OnFilterAddNoise();
int OnFilterHlsNoise();
int OnFilterCylinder();
int OnFilterFishEye();
int OnFilterRipple();
int OnFilterWave();
int OnFilterWhirlpool();
int OnFilterColorize();
int OnFilterDiffuse();
int OnFilterEmboss();
int OnFilterFindEdge();
int OnFilterGlowingEdge();
int OnFilterMosaic();
int OnFilterPosterize();
int OnFilterSolarize();
int OnFilterTint();
int OnFilterMaximum();
int OnFilterMinimum();
int OnFilterMedian();
int OnFilterOffset();
int OnFilterThreshold();
