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
    {3401, "Initializing Macro Manager"},
    {3402, "Initializing Command Manager"},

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
    {2370, "SBLURA"},
    {2371, "GBLURA"},
    {2372, "MBLURA"},
    {2373, "MBLURD"},
    {2374, "MBLURC"},
    {2375, "RBLURA"},
    {2376, "RBLURC"},
    {2380, "CYLA"},
    {2381, "FISHA"},
    {2382, "WAVEA"},
    {2383, "WAVEW"},
    {2384, "WHIRLA"},
    {2390, "ADDNA"},
    {2391, "REMNA"},
    {2392, "HLSNH"},
    {2393, "HLSNL"},
    {2394, "HLSNS"},
    {2400, "SHRPA"},
    {2401, "USHRPA"},
    {2402, "USHRPT"},
    {2403, "USHRPR"},
    {2404, "SHRPLA"},
    {2410, "GEA"},
    {2411, "GER"},
    {2412, "EMBD"},
    {2413, "EMBA"},
    {2414, "EMBC"},
    {2415, "DIFUA"},
    {2416, "MOSW"},
    {2417, "MOSH"},
    {2418, "POSTL"},
    {2420, "OFFX"},
    {2421, "OFFY"},
    {2422, "MAXR"},
    {2423, "MINR"},
    {2424, "MEDR"},
    {2425, "THRESHT"},
    {2470, "TINTR"},
    {2471, "TINTG"},
    {2472, "TINTB"},
    {2473, "TINTC"},
    {2474, "TINTM"},
    {2475, "TINTY"},
    {3180, "Line"},
    {3181, "Ellipse"},
    {3182, "Rectangle"},
    {3183, "Cone"},
    {3184, "Diamond"},
    {3185, "Hyperbola"},
    {3186, "Pinch"},
    {3187, "Satin"},
    {3188, "Folds"},
    {3335, "Simple Blur"},
    {3336, "Gaussian Blur"},
    {3337, "Motion Blur"},
    {3338, "Radial Blur"},
    {3340, "Cylinder"},
    {3341, "Fish Eye"},
    {3342, "Ripple"},
    {3343, "Wave"},
    {3344, "Whirlpool"},
    {3345, "Add Noise"},
    {3346, "HLS Noise"},
    {3347, "Sharpen..."},
    {3348, "Unsharp Mask..."},
    {3349, "Sharpen Luminosity"},
    {3350, "Glowing Edge"},
    {3351, "Emboss"},
    {3352, "Diffuse"},
    {3353, "Mosaic"},
    {3354, "Posterize"},
    {3355, "Tint"},
    {3360, "Offset"},
    {3361, "Maximum"},
    {3362, "Median"},
    {3363, "Minimum"},
    {3364, "Threshold"},
    {3700, "&Sharpen"},
    {3701, "&Blur"},
    {3702, "&Noise"},
    {3703, "&Distort"},
    {3704, "Styli&ze"},
    {3705, "&Other"},
    {3710, "&Basic..."},
    {3711, "&Luminosity..."},
    {3712, "&Unsharp Mask..."},
    {3713, "&Simple..."},
    {3714, "&Gaussian..."},
    {3715, "&Radial..."},
    {3716, "&Motion..."},
    {3717, "&Add..."},
    {3718, "Add &HLS..."},
    {3719, "&Cylinder..."},
    {3720, "&FishEye..."},
    {3721, "&Ripple..."},
    {3722, "&Wave..."},
    {3723, "Whirl&pool..."},
    {3724, "&Colorize"},
    {3725, "&Diffuse..."},
    {3726, "&Emboss..."},
    {3727, "&Find Edge"},
    {3728, "&Glowing Edge..."},
    {3729, "&Mosaic..."},
    {3730, "&Posterize..."},
    {3731, "&Solarize"},
    {3732, "&Tint..."},
    {3733, "&Maximum..."},
    {3734, "M&inimum..."},
    {3735, "M&edian..."},
    {3736, "&Offset..."},
    {3737, "&Threshold..."},
    {9001, "Contrast"},
    {9002, "Red"},
    {9003, "Green"},
    {9004, "Blue"},
    {9005, "Cyan"},
    {9006, "Magenta"},
    {9007, "Yellow"},
    {9008, "Hue"},
    {9009, "Lightness"},
    {9010, "Saturation"},
    {9011, "Amount"},
    {9012, "Angle"},
    {9013, "Distance"},
    {9014, "Copies"},
    {9015, "Level"},
    {9016, "Radius"},
    {9017, "Amplitude"},
    {9018, "Wavelength"},
    {9019, "Threshold"},
    {9020, "Depth"},
    {9021, "Width"},
    {9022, "Height"},
    {9023, "X"},
    {9024, "Y"},

    // subsystem 6: documents, objects and composition
    {1023, "File '%s' is in use.\nPlease select another file."},
    {2300, "NewImageWidth"},
    {2301, "NewImageHeight"},
    {2304, "NewImageUnits"},
    {3005, "Reading File..."},

    // subsystem 7: image file formats

    // subsystem 8: UI toolkit
    {3411, "Stop"},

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
