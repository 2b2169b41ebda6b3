// CObjectBrushTable: the brushes an object's recorded strokes use, so that replaying a stroke at
// any level and at any later time paints with the brush it was recorded with. Entries live in
// blocks of 64 and keep their index until the table is cleared.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/matrix.h"

#include <cstdint>

class CBrushDescriptor;
class CBrushNib;

constexpr int BRUSH_TABLE_BLOCK_ENTRIES = 64;

// What the table needs of the painting engine's brush classes; the painting engine sets these at
// start-up. While an entry is null, the step that needs it fails.
struct CBrushTableHooks
{
    // A nib made from a copy of the descriptor, or null.
    CBrushNib* (*m_makeNib)(const CBrushDescriptor* descriptor, int kilnMode);
    void (*m_deleteNib)(CBrushNib* nib);
    int (*m_buildDabCaches)(CBrushNib* nib);
    void (*m_releaseDabCaches)(CBrushNib* nib);
    CBrushDescriptor* (*m_getDescriptor)(CBrushNib* nib);
    // The 22 parameters, the dynamics table, the size exponent and the transform.
    int (*m_descriptorsEqual)(const CBrushDescriptor* a, const CBrushDescriptor* b);
    // Replaces the descriptor's transform by matrix x transform.
    void (*m_premultiplyTransform)(CBrushDescriptor* descriptor, const CMatrix2x2& matrix);
    long (*m_dabCacheTiles)(CBrushNib* nib);
    CBrushDescriptor* (*m_newDescriptor)();
    void (*m_deleteDescriptor)(CBrushDescriptor* descriptor);
    int (*m_readDescriptor)(CBrushDescriptor* descriptor, int file);
    int (*m_writeDescriptor)(const CBrushDescriptor* descriptor, int file);
};

extern CBrushTableHooks g_brushTableHooks;

struct CBrushTableBlock
{
    CBrushNib* m_entries[BRUSH_TABLE_BLOCK_ENTRIES];
    CBrushTableBlock* m_next;
    CBrushTableBlock* m_previous;
};

class CObjectBrushTable : public CCountedAllocation
{
public:
    explicit CObjectBrushTable(int kilnMode);
    ~CObjectBrushTable();
    CObjectBrushTable(const CObjectBrushTable&) = delete;
    CObjectBrushTable& operator=(const CObjectBrushTable&) = delete;

    void Clear();
    // The new entry's index, or -1 (the table is unchanged).
    int Add(const CBrushDescriptor* descriptor);
    // No bound check: 0 <= i < GetCount() is the caller's duty.
    CBrushNib* GetAt(int i) const;
    int GetCount() const { return m_count; }
    int Find(const CBrushDescriptor* descriptor);
    int CopyFrom(const CObjectBrushTable& other);
    int Transform(const CMatrix2x2& matrix);
    long GetMemorySize() const;
    // Entry count, then each entry's descriptor in its stream form. A failed read leaves the
    // table empty.
    int Read(int file);
    int Write(int file) const;

private:
    int m_kilnMode;
    CBrushTableBlock* m_firstBlock = nullptr;
    int m_count = 0;
    int m_lastFound = -1;
};
