// The font engine behind the GDI text functions: faces found through fontconfig, glyphs drawn
// by FreeType as monochrome bitmaps (never anti-aliased), realised fonts and their glyphs
// cached. Sizes are device pixels; the GDI facade converts logical units first.
#pragma once

#include <win32.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;

namespace w32
{

// What a logical font asks for, in device pixels.
struct FontRequest
{
    int height = 0;     // < 0: character (em) height; > 0: cell height; 0: the default size
    int width = 0;      // average character width; 0: in proportion to the height
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 0;     // FW_*; 0 means FW_NORMAL
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    int pitchAndFamily = 0;
    std::string faceName;

    static FontRequest FromLogFont(const LOGFONTA& font);
    std::string Key() const;
};

// One glyph as a packed monochrome bitmap (rows MSB first) placed relative to the pen position
// on the baseline; y grows downwards.
struct GlyphImage
{
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int pitch = 0; // bytes per row
    std::vector<std::uint8_t> bits;
    int advance = 0; // whole pixels along the baseline

    bool Ink(int x, int y) const
    {
        return (bits[static_cast<size_t>(y) * pitch + (x >> 3)] >> (7 - (x & 7))) & 1;
    }
};

// One point of a glyph outline in pixels from the pen position on the baseline, y down, with
// its PT_* type; the last point of each contour carries PT_CLOSEFIGURE and repeats its start.
struct OutlinePoint
{
    double x = 0;
    double y = 0;
    BYTE type = 0;
};

struct FontMetrics
{
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int weight = FW_NORMAL;
    int emPixels = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    BYTE pitchAndFamily = 0; // TEXTMETRIC form (TMPF_* bits and family)
    BYTE charSet = ANSI_CHARSET;
    int underlineTop = 0; // rows below the baseline
    int underlineThickness = 1;
    int strikeOutTop = 0; // rows below the baseline (negative: above)
    int strikeOutThickness = 1;
    unsigned unitsPerEm = 0;
    unsigned cellUnits = 0; // ascent + descent in font units
    unsigned averageWidthUnits = 0;
};

// A face file as fontconfig matched it.
struct MatchedFace
{
    std::string file;
    int index = 0;
    std::string family;
    std::string style;
    int fcWeight = 0;
    int fcSlant = 0;
    bool mono = false;
};

// A logical font made real at one size: metrics and glyphs.
class CRealizedFont
{
public:
    ~CRealizedFont();
    CRealizedFont(const CRealizedFont&) = delete;
    CRealizedFont& operator=(const CRealizedFont&) = delete;

    const FontMetrics& Metrics() const { return m_metrics; }
    const std::string& FamilyName() const { return m_face.family; }
    const MatchedFace& Face() const { return m_face; }
    const FontRequest& Request() const { return m_request; }
    bool SyntheticBold() const { return m_boldExtra > 0; }
    bool SyntheticItalic() const { return m_oblique; }
    // Escapement in radians, counter-clockwise on the screen.
    double Angle() const { return m_angle; }
    bool Rotated() const { return m_escapement != 0; }

    // Advance of one character in whole pixels along the baseline.
    int Advance(char32_t code);
    // The character's glyph; never null (a missing character shows the face's default glyph).
    const GlyphImage& Glyph(char32_t code);
    // The character's outline (with the font's bold, slant and escapement), curves as cubic
    // Beziers; false when the face has no outline for it (an empty list for a blank glyph).
    bool Outline(char32_t code, std::vector<OutlinePoint>* out);

private:
    friend class CFontEngine;
    CRealizedFont() = default;
    bool Open(void* library, const MatchedFace& face, const FontRequest& request);
    std::uint32_t GlyphIndex(char32_t code);
    GlyphImage Render(std::uint32_t glyphIndex, bool withBits);

    FontRequest m_request;
    MatchedFace m_face;
    FontMetrics m_metrics;
    FT_FaceRec_* m_ftFace = nullptr;
    long m_boldExtra = 0; // 26.6 widening of synthetic bold
    bool m_oblique = false;
    int m_escapement = 0;
    double m_angle = 0.0;
    std::unordered_map<std::uint32_t, GlyphImage> m_glyphs; // by glyph index
    std::unordered_map<std::uint32_t, int> m_advances;      // by glyph index
    std::unordered_map<char32_t, std::uint32_t> m_indices;
    GlyphImage m_scratch; // a glyph too large to keep
    size_t m_cachedBytes = 0;
};

// A family as the enumeration gives it: one entry per family, each style beside it.
struct FontFamilyInfo
{
    std::string family;
    std::vector<MatchedFace> styles;
};

class CFontEngine
{
public:
    static CFontEngine& Instance();

    // The realised font for a request; null when no face can be opened at all.
    std::shared_ptr<CRealizedFont> Realize(const FontRequest& request);

    // The family that a face name stands for: the system face names of the old Windows
    // fonts map to the faces installed here, an installed family is itself, and any other
    // name falls back by pitch and family (fixed pitch to a mono face, roman to a serif face,
    // the rest to a sans face).
    std::string ResolveFamily(const std::string& faceName, int pitchAndFamily);
    bool IsInstalledFamily(const std::string& family);

    // A font made from a given face file, without the face-name map or the cache.
    std::shared_ptr<CRealizedFont> RealizeFace(const MatchedFace& face, const FontRequest& request);

    // Fontconfig's best scalable face for a family, weight and slant.
    bool MatchFace(const std::string& family, int weight, bool italic, MatchedFace* out);

    // Every scalable family, sorted by name.
    const std::vector<FontFamilyInfo>& Families();

    size_t CachedFontCount() const { return m_cache.size(); }

private:
    CFontEngine();
    bool Ready();

    void* m_library = nullptr; // FT_Library
    void* m_config = nullptr;  // FcConfig*
    bool m_initTried = false;
    bool m_familiesLoaded = false;
    std::vector<FontFamilyInfo> m_families;
    std::map<std::string, bool> m_installed; // by lower-case family
    std::list<std::pair<std::string, std::shared_ptr<CRealizedFont>>> m_cache; // most recent first
};

// The face-name map alone (no file lookup): the family a system face name stands for, or
// empty when the name is not one of them.
std::string MappedSystemFamily(const std::string& faceName);

} // namespace w32
