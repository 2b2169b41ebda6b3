#include "platform/win32/gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace w32
{

namespace
{
// The size of a font whose height is 0: the cell of the classic dialog text.
const int DEFAULT_CELL_HEIGHT = 16;
// Larger requests are cut to this many pixels; nothing the programs draw comes near it.
const int MAX_FONT_PIXELS = 16384;
// Realised fonts kept for reuse.
const size_t FONT_CACHE_SIZE = 48;
// Glyph bitmaps kept per font.
const size_t GLYPH_CACHE_BYTES = 8u << 20;
// About 12 degrees, the slant of synthesized italics.
const double OBLIQUE_SHEAR = 0.2126;

std::string Lower(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool ContainsNoCase(const std::string& text, const char* word)
{
    return Lower(text).find(word) != std::string::npos;
}

struct SystemFace
{
    const char* name;
    const char* family;
};

const SystemFace SYSTEM_FACES[] = {
    {"system", "DejaVu Sans"},
    {"helv", "DejaVu Sans"},
    {"ms sans serif", "DejaVu Sans"},
    {"ms shell dlg", "DejaVu Sans"},
    {"ms shell dlg 2", "DejaVu Sans"},
    {"small fonts", "DejaVu Sans"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"times", "Liberation Serif"},
    {"tms rmn", "Liberation Serif"},
    {"ms serif", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"terminal", "DejaVu Sans Mono"},
    {"fixedsys", "DejaVu Sans Mono"},
};

const char* const SANS_FAMILY = "DejaVu Sans";
const char* const MONO_FAMILY = "DejaVu Sans Mono";
const char* const SERIF_FAMILY = "Liberation Serif";

FcConfig* Config(void* config)
{
    return static_cast<FcConfig*>(config);
}

bool ReadMatchedFace(FcPattern* pattern, MatchedFace* out)
{
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
        return false;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) != FcResultMatch || !family)
        return false;
    FcBool outline = FcFalse;
    if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline)
        return false;
    out->file = reinterpret_cast<const char*>(file);
    out->family = reinterpret_cast<const char*>(family);
    FcChar8* style = nullptr;
    out->style = FcPatternGetString(pattern, FC_STYLE, 0, &style) == FcResultMatch && style
                     ? reinterpret_cast<const char*>(style)
                     : "";
    int value = 0;
    out->index = FcPatternGetInteger(pattern, FC_INDEX, 0, &value) == FcResultMatch ? value : 0;
    out->fcWeight = FcPatternGetInteger(pattern, FC_WEIGHT, 0, &value) == FcResultMatch
                        ? value
                        : FC_WEIGHT_REGULAR;
    out->fcSlant =
        FcPatternGetInteger(pattern, FC_SLANT, 0, &value) == FcResultMatch ? value : FC_SLANT_ROMAN;
    out->mono =
        FcPatternGetInteger(pattern, FC_SPACING, 0, &value) == FcResultMatch && value >= FC_MONO;
    return true;
}

long Round26(double pixels)
{
    return std::lround(pixels * 64.0);
}

int ClampPixels(long value)
{
    return static_cast<int>(std::clamp<long>(value, -MAX_FONT_PIXELS, MAX_FONT_PIXELS));
}
} // namespace

// ---------------------------------------------------------------------------------------------

FontRequest FontRequest::FromLogFont(const LOGFONTA& font)
{
    FontRequest r;
    r.height = ClampPixels(font.lfHeight);
    r.width = ClampPixels(font.lfWidth);
    r.escapement = static_cast<int>(font.lfEscapement % 3600);
    r.weight = std::clamp<int>(font.lfWeight, 0, 1000);
    r.italic = font.lfItalic != 0;
    r.underline = font.lfUnderline != 0;
    r.strikeOut = font.lfStrikeOut != 0;
    r.charSet = font.lfCharSet;
    r.pitchAndFamily = font.lfPitchAndFamily;
    r.faceName.assign(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    return r;
}

std::string FontRequest::Key() const
{
    std::string key;
    for (int v : {height, width, escapement, weight, int(italic), int(underline), int(strikeOut),
                  charSet, pitchAndFamily})
    {
        key += std::to_string(v);
        key += '|';
    }
    key += Lower(faceName);
    return key;
}

std::string MappedSystemFamily(const std::string& faceName)
{
    const std::string name = Lower(faceName);
    for (const SystemFace& face : SYSTEM_FACES)
        if (name == face.name)
            return face.family;
    return std::string();
}

// ---------------------------------------------------------------------------------------------

CRealizedFont::~CRealizedFont()
{
    if (m_ftFace)
        FT_Done_Face(m_ftFace);
}

bool CRealizedFont::Open(void* library, const MatchedFace& face, const FontRequest& request)
{
    FT_Face ft = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library), face.file.c_str(), face.index, &ft) != 0)
        return false;
    m_ftFace = ft;
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0)
        return false;
    if (FT_Select_Charmap(ft, FT_ENCODING_UNICODE) != 0)
        FT_Select_Charmap(ft, FT_ENCODING_MS_SYMBOL);
    m_request = request;
    m_face = face;

    const double upem = ft->units_per_EM;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->version == 0xFFFF)
        os2 = nullptr;
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));

    // The cell is the Windows ascent and descent; faces without them use the typographic ones.
    double cellAscent = os2 ? os2->usWinAscent : 0;
    double cellDescent = os2 ? os2->usWinDescent : 0;
    if (cellAscent + cellDescent <= 0)
    {
        cellAscent = std::max<double>(0, ft->ascender);
        cellDescent = std::max<double>(0, -ft->descender);
    }
    if (cellAscent + cellDescent <= 0)
    {
        cellAscent = upem * 0.8;
        cellDescent = upem * 0.2;
    }
    const double cell = cellAscent + cellDescent;
    double averageUnits = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : 0;
    if (averageUnits <= 0)
    {
        const FT_UInt x = FT_Get_Char_Index(ft, 'x');
        if (x && FT_Load_Glyph(ft, x, FT_LOAD_NO_SCALE) == 0 && ft->glyph->advance.x > 0)
            averageUnits = static_cast<double>(ft->glyph->advance.x);
        else
            averageUnits = upem / 2;
    }

    int height = request.height == 0 ? DEFAULT_CELL_HEIGHT : request.height;
    double emY = height < 0 ? -height : height * upem / cell;
    emY = std::max(emY, 1.0);
    double emX = request.width != 0 ? std::abs(request.width) * upem / averageUnits : emY;
    emX = std::clamp(emX, 1.0, double(MAX_FONT_PIXELS));
    if (FT_Set_Char_Size(ft, Round26(emX), Round26(emY), 72, 72) != 0)
        return false;

    const double scaleY = emY / upem;
    const double scaleX = emX / upem;
    const bool wantBold = request.weight >= FW_SEMIBOLD;
    if (wantBold && face.fcWeight < FC_WEIGHT_DEMIBOLD)
        m_boldExtra = 64 * std::max<long>(1, std::lround(emX / 24.0));
    // Ask the face file itself: fontconfig's own synthesis rules relabel an upright face
    // "oblique" when an italic was asked for and none is installed.
    m_oblique = request.italic && (ft->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    m_escapement = request.escapement;
    m_angle = m_escapement * std::numbers::pi / 1800.0;
    const int boldPixels = static_cast<int>(m_boldExtra / 64);

    FontMetrics& m = m_metrics;
    m.unitsPerEm = ft->units_per_EM;
    m.cellUnits = static_cast<unsigned>(cell);
    m.averageWidthUnits = static_cast<unsigned>(averageUnits);
    m.ascent = static_cast<int>(std::lround(cellAscent * scaleY));
    if (height > 0)
        m.descent = std::max(0, height - m.ascent);
    else
        m.descent = static_cast<int>(std::lround(cellDescent * scaleY));
    m.height = m.ascent + m.descent;
    m.emPixels = height < 0 ? -height : static_cast<int>(std::lround(emY));
    m.internalLeading = std::max(0, m.height - m.emPixels);
    if (hhea)
    {
        const double gap = hhea->Line_Gap - (cell - (hhea->Ascender - hhea->Descender));
        m.externalLeading = std::max(0, static_cast<int>(std::lround(gap * scaleY)));
    }
    m.aveCharWidth = request.width != 0
                         ? std::abs(request.width)
                         : std::max(1, static_cast<int>(std::lround(averageUnits * scaleX)));
    m.aveCharWidth += boldPixels;
    m.maxCharWidth = std::max(
        m.aveCharWidth, static_cast<int>(std::lround(ft->max_advance_width * scaleX)) + boldPixels);
    if (m_boldExtra)
        m.weight = FW_BOLD;
    else if (os2 && os2->usWeightClass >= 100)
        m.weight = std::min<int>(os2->usWeightClass, 1000);
    else if (os2 && os2->usWeightClass > 0)
        m.weight = os2->usWeightClass * 100; // old faces give the weight in hundreds
    else
        m.weight = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    m.italic = request.italic;
    m.underline = request.underline;
    m.strikeOut = request.strikeOut;
    BYTE family = FF_SWISS;
    if (face.mono || FT_IS_FIXED_WIDTH(ft))
        family = FF_MODERN;
    else if (ContainsNoCase(face.family, "serif") && !ContainsNoCase(face.family, "sans"))
        family = FF_ROMAN;
    const bool fixed = face.mono || FT_IS_FIXED_WIDTH(ft);
    m.pitchAndFamily =
        static_cast<BYTE>(TMPF_TRUETYPE | TMPF_VECTOR | family | (fixed ? 0 : TMPF_FIXED_PITCH));
    m.charSet = (request.charSet == SYMBOL_CHARSET || request.charSet == OEM_CHARSET)
                    ? static_cast<BYTE>(request.charSet)
                    : static_cast<BYTE>(ANSI_CHARSET);

    // Underline and strike-out stay inside the cell.
    const double ulThickUnits = ft->underline_thickness > 0 ? ft->underline_thickness : upem / 14.0;
    m.underlineThickness = std::max(1, static_cast<int>(std::lround(ulThickUnits * scaleY)));
    const double ulCentre = ft->underline_position != 0 ? -ft->underline_position : upem / 10.0;
    m.underlineTop = static_cast<int>(std::lround(ulCentre * scaleY - m.underlineThickness / 2.0));
    m.underlineTop = std::min(m.underlineTop, m.descent - m.underlineThickness);
    m.underlineTop = std::max(m.underlineTop, std::min(1, m.descent - m.underlineThickness));
    m.underlineTop = std::max(m.underlineTop, 0);
    if (os2 && os2->yStrikeoutSize > 0)
    {
        m.strikeOutThickness =
            std::max(1, static_cast<int>(std::lround(os2->yStrikeoutSize * scaleY)));
        m.strikeOutTop = -static_cast<int>(std::lround(os2->yStrikeoutPosition * scaleY));
    }
    else
    {
        m.strikeOutThickness = m.underlineThickness;
        m.strikeOutTop = -static_cast<int>(std::lround(m.emPixels * 0.3));
    }
    m.strikeOutTop = std::clamp(m.strikeOutTop, -m.ascent, std::max(-m.ascent, -1));
    return true;
}

std::uint32_t CRealizedFont::GlyphIndex(char32_t code)
{
    auto it = m_indices.find(code);
    if (it != m_indices.end())
        return it->second;
    FT_UInt index = FT_Get_Char_Index(m_ftFace, code);
    if (index == 0 && code < 0x100 && m_ftFace->charmap &&
        m_ftFace->charmap->encoding == FT_ENCODING_MS_SYMBOL)
        index = FT_Get_Char_Index(m_ftFace, 0xF000 + code);
    m_indices.emplace(code, index);
    return index;
}

GlyphImage CRealizedFont::Render(std::uint32_t glyphIndex, bool withBits)
{
    GlyphImage g;
    FT_Face ft = m_ftFace;
    const FT_Int32 flags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(ft, glyphIndex, flags) != 0 &&
        FT_Load_Glyph(ft, glyphIndex, flags | FT_LOAD_NO_HINTING) != 0)
        return g;
    FT_GlyphSlot slot = ft->glyph;
    g.advance = static_cast<int>((slot->advance.x + m_boldExtra + 32) >> 6);
    if (!withBits || slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return g;
    FT_Outline* outline = &slot->outline;
    if (m_boldExtra)
    {
        FT_Outline_EmboldenXY(outline, m_boldExtra, 0);
        FT_Outline_Translate(outline, m_boldExtra / 2, 0);
    }
    if (m_oblique || m_escapement)
    {
        // Shear first, then turn: the slant follows the rotated baseline.
        const double c = std::cos(m_angle), s = std::sin(m_angle);
        const double shear = m_oblique ? OBLIQUE_SHEAR : 0.0;
        FT_Matrix matrix;
        matrix.xx = std::lround(c * 65536.0);
        matrix.xy = std::lround((c * shear - s) * 65536.0);
        matrix.yx = std::lround(s * 65536.0);
        matrix.yy = std::lround((s * shear + c) * 65536.0);
        FT_Outline_Transform(outline, &matrix);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer)
        return g;
    g.left = slot->bitmap_left;
    g.top = -slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.rows = static_cast<int>(bitmap.rows);
    g.pitch = (g.width + 7) / 8;
    g.bits.assign(static_cast<size_t>(g.pitch) * g.rows, 0);
    const int sourcePitch = std::abs(bitmap.pitch);
    for (int y = 0; y < g.rows; ++y)
    {
        const int sourceRow = bitmap.pitch >= 0 ? y : g.rows - 1 - y;
        const unsigned char* src = bitmap.buffer + static_cast<size_t>(sourceRow) * sourcePitch;
        std::uint8_t* dst = g.bits.data() + static_cast<size_t>(y) * g.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        {
            std::memcpy(dst, src, static_cast<size_t>(g.pitch));
        }
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            for (int x = 0; x < g.width; ++x)
                if (src[x] >= 128)
                    dst[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    }
    // Bits past the width stay clear so that a reader may look at whole bytes.
    if (g.width % 8)
    {
        const std::uint8_t keep = static_cast<std::uint8_t>(0xFF << (8 - g.width % 8));
        for (int y = 0; y < g.rows; ++y)
            g.bits[static_cast<size_t>(y) * g.pitch + g.pitch - 1] &= keep;
    }
    return g;
}

int CRealizedFont::Advance(char32_t code)
{
    const std::uint32_t index = GlyphIndex(code);
    auto it = m_advances.find(index);
    if (it != m_advances.end())
        return it->second;
    auto glyph = m_glyphs.find(index);
    const int advance =
        glyph != m_glyphs.end() ? glyph->second.advance : Render(index, false).advance;
    m_advances.emplace(index, advance);
    return advance;
}

const GlyphImage& CRealizedFont::Glyph(char32_t code)
{
    const std::uint32_t index = GlyphIndex(code);
    auto it = m_glyphs.find(index);
    if (it != m_glyphs.end())
        return it->second;
    GlyphImage image = Render(index, true);
    if (m_cachedBytes + image.bits.size() > GLYPH_CACHE_BYTES)
    {
        m_scratch = std::move(image);
        return m_scratch;
    }
    m_cachedBytes += image.bits.size();
    m_advances.emplace(index, image.advance);
    return m_glyphs.emplace(index, std::move(image)).first->second;
}

// ---------------------------------------------------------------------------------------------

CFontEngine::CFontEngine() = default;

CFontEngine& CFontEngine::Instance()
{
    // Kept for the whole run: stock fonts and font objects in the handle table outlive any
    // order of static destruction.
    static CFontEngine* engine = new CFontEngine();
    return *engine;
}

bool CFontEngine::Ready()
{
    if (!m_initTried)
    {
        m_initTried = true;
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) == 0)
            m_library = library;
        m_config = FcInitLoadConfigAndFonts();
        // Fontconfig keeps its patterns in a form that leak checkers cannot follow, so its
        // configuration goes at exit; matching after that point fails instead of crashing.
        if (m_config)
            std::atexit(
                []
                {
                    CFontEngine& engine = Instance();
                    if (engine.m_config)
                        FcConfigDestroy(Config(engine.m_config));
                    engine.m_config = nullptr;
                });
    }
    return m_library && m_config;
}

bool CFontEngine::IsInstalledFamily(const std::string& family)
{
    if (family.empty() || !Ready())
        return false;
    const std::string key = Lower(family);
    auto it = m_installed.find(key);
    if (it != m_installed.end())
        return it->second;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* set = FcFontList(Config(m_config), pattern, objects);
    const bool installed = set && set->nfont > 0;
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    m_installed.emplace(key, installed);
    return installed;
}

std::string CFontEngine::ResolveFamily(const std::string& faceName, int pitchAndFamily)
{
    std::string mapped = MappedSystemFamily(faceName);
    if (!mapped.empty())
        return mapped;
    if (IsInstalledFamily(faceName))
        return faceName;
    const int pitch = pitchAndFamily & 0x03;
    const int family = pitchAndFamily & 0xF0;
    if (pitch == FIXED_PITCH || family == FF_MODERN)
        return MONO_FAMILY;
    if (family == FF_ROMAN)
        return SERIF_FAMILY;
    return SANS_FAMILY;
}

bool CFontEngine::MatchFace(const std::string& family, int weight, bool italic, MatchedFace* out)
{
    if (!Ready())
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? FW_NORMAL : weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(Config(m_config), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Config(m_config), pattern, &result);
    bool ok = false;
    if (match)
    {
        ok = ReadMatchedFace(match, out);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ok;
}

std::shared_ptr<CRealizedFont> CFontEngine::Realize(const FontRequest& request)
{
    if (!Ready())
        return nullptr;
    const std::string key = request.Key();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
    {
        if (it->first == key)
        {
            if (it != m_cache.begin())
                m_cache.splice(m_cache.begin(), m_cache, it);
            return m_cache.front().second;
        }
    }
    const std::string family = ResolveFamily(request.faceName, request.pitchAndFamily);
    const int weight = request.weight <= 0 ? FW_NORMAL : request.weight;
    std::shared_ptr<CRealizedFont> font;
    for (const std::string& candidate :
         {family, std::string(SANS_FAMILY), std::string("sans-serif")})
    {
        MatchedFace face;
        if (!MatchFace(candidate, weight, request.italic, &face))
            continue;
        font = RealizeFace(face, request);
        if (font)
            break;
    }
    if (!font)
        return nullptr;
    m_cache.emplace_front(key, font);
    while (m_cache.size() > FONT_CACHE_SIZE)
        m_cache.pop_back();
    return font;
}

std::shared_ptr<CRealizedFont> CFontEngine::RealizeFace(const MatchedFace& face,
                                                        const FontRequest& request)
{
    if (!Ready())
        return nullptr;
    std::shared_ptr<CRealizedFont> font(new CRealizedFont());
    if (!font->Open(m_library, face, request))
        return nullptr;
    return font;
}

const std::vector<FontFamilyInfo>& CFontEngine::Families()
{
    if (m_familiesLoaded || !Ready())
        return m_families;
    m_familiesLoaded = true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT,
                                            FC_SLANT, FC_SPACING, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(Config(m_config), pattern, objects);
    std::map<std::string, FontFamilyInfo> byName;
    if (set)
    {
        for (int i = 0; i < set->nfont; ++i)
        {
            MatchedFace face;
            if (!ReadMatchedFace(set->fonts[i], &face))
                continue;
            FcChar8* name = nullptr;
            for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
                 ++k)
            {
                if (!name || !*name)
                    continue;
                const std::string family = reinterpret_cast<const char*>(name);
                FontFamilyInfo& info = byName[Lower(family)];
                if (info.family.empty())
                    info.family = family;
                MatchedFace styled = face;
                styled.family = info.family;
                info.styles.push_back(styled);
            }
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    for (auto& entry : byName)
    {
        auto& styles = entry.second.styles;
        std::sort(styles.begin(), styles.end(),
                  [](const MatchedFace& a, const MatchedFace& b)
                  {
                      if (a.fcWeight != b.fcWeight)
                          return a.fcWeight < b.fcWeight;
                      if (a.fcSlant != b.fcSlant)
                          return a.fcSlant < b.fcSlant;
                      return a.file < b.file;
                  });
        m_families.push_back(std::move(entry.second));
    }
    return m_families;
}

} // namespace w32
