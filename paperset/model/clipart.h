// Pictures on the page: placeable metafiles played by our own player (rotating
// their polygons), raster pictures painted through the picture library.
#pragma once

#include <vector>

#include "drawable.h"

class CFilename;

enum ClipartKind {
    CLIPART_NONE = -1,
    CLIPART_RASTER = 0,
    CLIPART_METAFILE = 1,
};

class CClipart : public CDrawable {
    DECLARE_SERIAL(CClipart)
public:
    CClipart();
    CClipart(const CClipart& other);
    explicit CClipart(const char* path);
    ~CClipart() override;

    void Serialize(CArchive& ar) override;
    CDrawable* Clone() const override;
    void DrawShape(CDrawContext* context) override;
    CDrawable* Edit(CModelHost* host, BOOL start) override;
    virtual CClipart* Assign(const CClipart* other);
    virtual void SetFileName(const char* path);

    CString GetFullPath();
    // A picture's path as stored ("." standing for the artwork folder) made whole.
    static CString FullPathOf(const CString& path);
    void SetUseStamp(BOOL on) { m_useStamp = on; }

    CString m_path;
    LONG m_kind;
    DWORD m_useStamp;

private:
    void ResolvePath();
    LONG KindFromName(const CString& path);
    void DrawMetafile(CDrawContext* context, const CString& path);
    void PaintRaster(CDrawContext* context, const CString& path);
};

// A new clipart for the path with those bounds at that position; owned by the caller.
CClipart* CreateClipart(const char* path, const CDoubleRect& bounds, const CDoublePoint& position);

int GetPictureColorDepth(const char* fileName);
BOOL IsLoadablePicture(const char* fileName);

// A placeable metafile read from bytes and checked: the box, and the standard
// metafile whose size, header and every record fit the bytes read.
struct PlaceableMetafile {
    short left = 0, top = 0, right = 0, bottom = 0;
    std::vector<BYTE> bits;  // the standard metafile
};
// 0 on success; -4 not a placeable metafile, -5 a size or record that does not fit.
int ReadPlaceableMetafile(const BYTE* data, size_t size, PlaceableMetafile& out);
// Plays a checked metafile into the rectangle, rotating polygons and polylines.
void PlayPlaceableMetafile(CDC* dc, const PlaceableMetafile& mf, const CRect& content, double angle);
