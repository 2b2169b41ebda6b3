#include "kiln/resources/string_table.h"

namespace
{

// One row per string: id and text. Keep each subsystem's rows in its own section; ids are
// unique across the whole table.
const w32::StringResource g_kilnStrings[] = {
    // subsystem 1: foundation types and platform services
    {1001, "Kiln Error"},
    {1006, "Cannot open %s"},
    {1033, "Render requires %ld MB of swap space\nOnly %ld MB are available"},
    {1034, "File requires %ld MB on volume\nOnly %ld MB are available"},
    {1041, "Number out of range, nearest value will be inserted."},
    {1042, "An integer between '%d' and '%d' must be entered."},
    {1043, "A number between '%g' and '%g' must be entered."},
    {1044, "Invalid number.  Please enter a valid number."},
    {2000, "Main"},
    {2010, "Kiln.ini"},
    {3083, "Save changes to Kiln Document '%s' before closing"},
    {3084, "Close"},
    {3110, "Pixels"},
    {3111, "Inches"},
    {3112, "Centimeters"},
    {3115, "Picas"},
    {3116, "Points"},
    {3117, "Percent"},
    {3452, " copy"},
    {4002, "bitmaps"},
    {4003, "fonts"},
    {4004, "kcb"},
    {4005, "Resource"},
    {4006, "texture"},
    {4007, "brushes"},
    {4008, "gradient"},
    {4009, "colors"},
    {4050, "Kilntext.txt"},

    // subsystem 2: tiled image memory
    {1003, "Memory manager error. No free tiles."},
    {1040, "Cannot read Contrast.tbl file."},
    {1045, "Could not open primary swap file '%s'"},
    {1046, "Could not open secondary swap file '%s'"},
    {1047, "Insufficient Swap disk space to complete operation. An additional %ld M is required"},
    {1048, "Insufficient Swap disk space to complete operation. An additional %ld K is required"},
    {2008, "Contrast.tbl"},
    {2350, "RedGamma"},
    {2351, "GreenGamma"},
    {2352, "BlueGamma"},
    {2353, "UseGamma"},
    {2950, "SelectionColor0"},
    {2951, "SelectionColor1"},
    {2952, "SelectionColor2"},
    {2953, "SelectionColor3"},
    {2954, "SelectionColorModel"},
    {2955, "SelectionColorOpacity"},
    {2956, "GrayPrimary"},
    {2993, "SwapPrimary"},
    {2994, "SwapSeconday"},
    {4001, "Kiln.swp"},

    // subsystem 3: operation engine

    // subsystem 4: colour models and separations
    {1036, "Cannot read %s color table.  Color conversions will not be accurate."},
    {1053, "No Color Information found.  Check the resource folder."},
    {1054, "Cannot read color book %s."},
    {1055, "Cannot read ink set %s."},
    {2011, "KilnCMY.kcb"},
    {2015, "KilnRGB.kcb"},
    {2019, "Default.inks"},
    {2040, "BlackStart"},
    {2041, "BlackLimit"},
    {2042, "BlackGamma"},
    {3050, "RGB"},
    {3051, "CMYK"},
    {3052, "HSB"},
    {3053, "HLS"},
    {3054, "YIQ"},
    {3055, "Grayscale"},
    {3066, "Red"},
    {3067, "Green"},
    {3068, "Blue"},
    {3069, "Cyan"},
    {3070, "Magenta"},
    {3071, "Yellow"},
    {3072, "Black"},
    {3073, "Gray"},
    {3074, "Y"},
    {3075, "I"},
    {3076, "Q"},
    {3077, "H"},
    {3078, "L"},
    {3079, "S"},
    {3080, "H"},
    {3081, "S"},
    {3082, "B"},
    {3088, "Indexed 256"},
    {3404, "Reading RGB Tables"},
    {3405, "Reading CMYK Tables"},

    // subsystem 5: image processing kernels and filters

    // subsystem 6: documents, objects and composition

    // subsystem 7: image file formats

    // subsystem 8: UI toolkit

    // subsystem 9: application shell and document windows

    // subsystem 10: painting engine

    // subsystem 11: canvas tools, selections and paths

    // (subsystems 12 to 14 are paperset's and keep their own table)

    // subsystem 15: palettes and inspectors

    // subsystem 16: editor dialogs

    // subsystem 17: plug-in hosting and acquisition
};

bool g_registered = false;

} // namespace

void RegisterKilnStrings()
{
    if (g_registered)
        return;
    g_registered = true;
    w32::RegisterStrings(GetModuleHandleA(NULL), g_kilnStrings,
                         sizeof(g_kilnStrings) / sizeof(g_kilnStrings[0]));
}

const w32::StringResource* GetKilnStringTable(std::size_t* count)
{
    if (count)
        *count = sizeof(g_kilnStrings) / sizeof(g_kilnStrings[0]);
    return g_kilnStrings;
}
