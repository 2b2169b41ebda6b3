// CPathCollection: one named path of the Paths palette, made of any number of Bezier paths,
// with its bounds and thumbnail. Its record is the whole of a ".pth" file and is embedded in PXD
// documents and LRG files.
#pragma once

#include "kiln/document/path.h"

constexpr int FILE_FORMAT_PATH = 21;
constexpr int PATH_THUMBNAIL_SIZE = 32;

// The paths of one collection; the collection deletes them.
class CPathItemList : public CPointerList
{
public:
    ~CPathItemList() override;
};

class CPathCollection : public CBaseObject
{
public:
    CPathCollection();
    ~CPathCollection() override;
    CPathCollection(const CPathCollection&) = delete;
    CPathCollection& operator=(const CPathCollection&) = delete;

    int GetCount() const { return m_paths.GetCount(); }
    // Path i, or null outside 0 .. count - 1.
    CPath* GetPath(int i) const;
    const char* GetName() const { return m_name; }
    // A copy of the text replaces the name; null clears it. False out of memory (name kept).
    bool SetName(const char* text);
    CRealRect GetBounds() const { return m_bounds; }
    CPathThumbnail* GetThumbnail() const { return m_thumbnail; }
    // No path has two or more anchors.
    bool IsEmpty() const;

    bool AppendNewPath();
    // Takes ownership of the path (appended); false, not taken, when the list cannot grow.
    bool AppendPath(CPath* path);
    bool AddAnchorToExtendablePath(CRealPoint point, int* pathIndex, int* anchorIndex);
    bool AddAnchorToLastPath(CRealPoint point);
    void RemovePath(int i);
    void Clear();
    void RemoveAnchor(int path, int* anchor);
    void SelectPath(int i, bool toggle);
    int GetSelectedKind() const;
    int SetKindOfSelected(AnchorKind kind);
    void Offset(CRealPoint v);
    int OffsetActivePaths(CRealPoint v);
    int OffsetSelectedAnchors(CRealPoint v);
    int Transform(const CMatrix2x2& m1, CRealPoint o1, const CMatrix2x2& m2, CRealPoint o2);

    void DeleteSelection(IPathView* window, const CIntRect& clip);
    void DuplicateActivePaths(IPathView* window, const CIntRect& clip);
    int SelectAnchorsInRect(IPathView* window, const CIntRect& rect, bool toggle);
    bool HitAnchor(CIntPoint click, IPathView* window, bool preferAnchor, int* path, int* anchor,
                   AnchorPart* part) const;
    bool HitFirstAnchorOfActivePaths(CIntPoint click, IPathView* window, int* path,
                                     int* anchor) const;
    bool HitLastAnchorOfActivePaths(CIntPoint click, IPathView* window, int* path,
                                    int* anchor) const;
    bool HitCurve(CIntPoint click, IPathView* window, int* path, int* segment, double* t) const;
    int MakeSelectedSymmetrical(IPathView* window, const CIntRect& clip);
    int DrawAll(IPathView* window, const CIntRect& clip) const;
    int DrawActive(IPathView* window, const CIntRect& clip) const;
    int DrawSelectedParts(IPathView* window, const CIntRect& clip) const;
    int HideAnchors(IPathView* window);
    int UnshowAnchors(IPathView* window);
    int ShowAllAnchors(IPathView* window);

    // Bounds of the paths flattened at level 0; false (bounds as far as they got) when a
    // flattening fails.
    bool UpdateBounds(const CObjectLayer* object);
    bool ComputeBounds(CRealRect* bounds) const;
    bool UpdateThumbnail();
    // Empties this collection and copies the other's paths, bounds, name and thumbnail; false,
    // left empty, when a path cannot be copied.
    bool Assign(const CPathCollection& other);
    // Paths and bounds; no name, a white thumbnail. Null when out of memory.
    CPathCollection* Clone() const;
    bool Equals(const CPathCollection& other) const;

    // The collection record: name length and name, path count, path records. Lengths and counts
    // are bounded by the bytes left; a failed read leaves no paths.
    int Read(int file, double resolution);
    int Write(int file, double resolution) const;
    // ".pth" files: exactly one record at PATH_RECORD_RESOLUTION. Saving writes a temporary file
    // beside the target and renames it.
    int ReadPathFile(const char* path);
    int WritePathFile(const char* path) const;
    // The PostScript clip text of every path, normalised by the composite's level-0 size; false
    // at the first failed write or when the size is not positive.
    bool WriteEpsClip(int file, int width, int height) const;

private:
    CPathItemList m_paths;
    CRealRect m_bounds;
    char* m_name = nullptr;
    CPathThumbnail* m_thumbnail = nullptr;
};
