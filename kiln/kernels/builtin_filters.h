// kiln's own filters in the Effects menu: their registration in the filter category lists, the
// description of each filter's parameter dialog, and the menu callbacks that check the document
// and open the dialog (or, for the three filters without parameters, record at once).
#pragma once

#include "kiln/foundation/real_geometry.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>

class CApplication;
class CImageDocument;

constexpr int FILTER_PARAM_FIELDS = 5;
constexpr int BUILTIN_FILTER_COUNT = 28;
// The module path that marks an entry of the filter lists as built in.
constexpr const char* BUILTIN_FILTER_MODULE = "Test";

// One filter's dialog: string ids of the caption, the labels and the settings keys; ranges and
// defaults per field; tenths = 1 for a field with one decimal place, recorded times 10; the
// operation to record (a negative id is a compound operation). The fields are the leading
// non-zero labels.
struct CFilterParamSpec
{
    int m_title = 0;
    int m_labels[FILTER_PARAM_FIELDS] = {};
    double m_minimums[FILTER_PARAM_FIELDS] = {};
    double m_maximums[FILTER_PARAM_FIELDS] = {};
    double m_defaults[FILTER_PARAM_FIELDS] = {};
    int m_tenths[FILTER_PARAM_FIELDS] = {};
    int m_keys[FILTER_PARAM_FIELDS] = {};
    int m_operation = 0;

    int GetFieldCount() const;
};

// The value a field starts at: the stored value when its key holds one, else the default,
// clamped to the field's range.
double FilterFieldStartValue(const CFilterParamSpec& spec, int field, bool hasStored,
                             double stored);
// The integer a field's value records: its integer part, of ten times the value for a tenths
// field.
std::int32_t FilterFieldRecordValue(const CFilterParamSpec& spec, int field, double value);

using BuiltinFilterCallback = int (*)();

// What the filters ask of the application and its active document (the application shell and
// the documents).
class IFilterDocumentHost
{
public:
    virtual CImageDocument* GetActiveDocument() = 0;
    virtual void SoundBeep() = 0;
    virtual int CommitTransforms(CImageDocument* document) = 0;
    virtual void BeginObjectEdit(CImageDocument* document) = 0;
    virtual int RecordColorTableUndo(CImageDocument* document) = 0;
    virtual int GetColorMode(CImageDocument* document) = 0;
    virtual int CountSelectedObjects(CImageDocument* document) = 0;
    virtual int ApplyGradient(CImageDocument* document, CRealPoint start, CRealPoint end,
                              int mapFlag) = 0;
    // 0 while there is no current gradient to apply (the Tool Options palette keeps it).
    virtual int CanApplyGradient() = 0;
    virtual int CheckpointSelectedObjects(CImageDocument* document) = 0;
    virtual int ApplyToSelectedObjects(CImageDocument* document, int operation,
                                       const std::int32_t* parameters, int count) = 0;
    // The document window's refresh after a filter: outlines of the selected objects, the
    // render job, the menus and, with the flag, the whole document.
    virtual void RefreshAfterFilter(CImageDocument* document, int documentRefresh) = 0;
    // The swap-space checks before a run (CheckSwapForFilterRun and CheckSwapForSelectedObjects
    // of the tile memory over the document's composition).
    virtual int CheckSwapForFilterRun(CImageDocument* document) = 0;
    virtual int CheckSwapForSelectedObjects(CImageDocument* document) = 0;

protected:
    ~IFilterDocumentHost() = default;
};

// The parameter dialog with live preview (the editor dialogs): records on OK, after
// BeginFilterEdit.
class IFilterParameterDialog
{
public:
    virtual int ShowParameterDialog(CImageDocument* document, const CFilterParamSpec& spec) = 0;

protected:
    ~IFilterParameterDialog() = default;
};

// The filter category lists of the Effects menu (the plug-in hosting).
class IFilterMenuLists
{
public:
    virtual int GetFilterCount(CApplication* application) = 0;
    virtual int AddFilter(CApplication* application, const char* category, const char* menuText,
                          const char* modulePath, int index, BuiltinFilterCallback callback,
                          const char* entryName) = 0;

protected:
    ~IFilterMenuLists() = default;
};

extern CServiceSlot<IFilterDocumentHost> g_filterDocumentHostService;
extern CServiceSlot<IFilterParameterDialog> g_filterParameterDialogService;
extern CServiceSlot<IFilterMenuLists> g_filterMenuListsService;

// One row of the registration table.
struct CBuiltinFilterEntry
{
    int m_categoryId;
    int m_menuTextId;
    BuiltinFilterCallback m_callback;
};

const CBuiltinFilterEntry* GetBuiltinFilterEntries();

// Adds the 28 entries in order, all with the index the lists held when registration began.
// 0 when the lists cannot be reached or an entry cannot be added (the rest are still tried).
int RegisterBuiltinFilters(CApplication* application);

// What a filter's dialog does before it first records on the document: the colour table's undo
// for an indexed document, otherwise BeginObjectEdit (the undo record cleared, the objects
// marked modified).
void BeginFilterEdit(CImageDocument* document);

// The common path of the filters with parameters.
int RunBuiltinFilter(int title, const int* labels, const double* minimums, const double* maximums,
                     const double* defaults, const int* tenths, const int* keys, int operation);

// The description a callback fills for its filter; Tint has one per colour mode (RGB 0, CMYK
// 1). 0 for a callback without parameters.
int GetBuiltinFilterSpec(BuiltinFilterCallback callback, int colorMode, CFilterParamSpec* spec);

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
