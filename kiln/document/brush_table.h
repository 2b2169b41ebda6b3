// CObjectBrushTable: the brushes an object's recorded strokes use, so that replaying a stroke at
// any level and at any later time paints with the brush it was recorded with. Entries live in
// blocks of 64 and keep their index until the table is cleared.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/matrix.h"
#include "kiln/foundation/service_slot.h"

#include <cstdint>

class CBrushDescriptor;
class CBrushNib;

constexpr int BRUSH_TABLE_BLOCK_ENTRIES = 64;

// What the table needs of the painting engine's brush classes.
class IBrushEngine
{
public:
    // A nib made from a copy of the descriptor, or null.
    virtual CBrushNib* MakeNib(const CBrushDescriptor* descriptor, int kilnMode) = 0;
    virtual void DeleteNib(CBrushNib* nib) = 0;
    virtual int BuildDabCaches(CBrushNib* nib) = 0;
    virtual void ReleaseDabCaches(CBrushNib* nib) = 0;
    virtual CBrushDescriptor* GetDescriptor(CBrushNib* nib) = 0;
    // The 22 parameters, the dynamics table, the size exponent and the transform.
    virtual int DescriptorsEqual(const CBrushDescriptor* a, const CBrushDescriptor* b) = 0;
    // Replaces the descriptor's transform by matrix x transform.
    virtual void PremultiplyTransform(CBrushDescriptor* descriptor, const CMatrix2x2& matrix) = 0;
    virtual long DabCacheTiles(CBrushNib* nib) = 0;
    virtual CBrushDescriptor* NewDescriptor() = 0;
    virtual void DeleteDescriptor(CBrushDescriptor* descriptor) = 0;
    virtual int ReadDescriptor(CBrushDescriptor* descriptor, int file) = 0;
    virtual int WriteDescriptor(const CBrushDescriptor* descriptor, int file) = 0;

protected:
    ~IBrushEngine() = default;
};

extern CServiceSlot<IBrushEngine> g_brushEngineService;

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
