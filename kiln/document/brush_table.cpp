#include "kiln/document/brush_table.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

CServiceSlot<IBrushEngine> g_brushEngineService("brush engine");

CObjectBrushTable::CObjectBrushTable(int kilnMode) : m_kilnMode(kilnMode)
{
}

CObjectBrushTable::~CObjectBrushTable()
{
    Clear();
}

void CObjectBrushTable::Clear()
{
    // Entries exist only where the engine made them.
    IBrushEngine* engine = m_count > 0 ? g_brushEngineService.Require() : nullptr;
    CBrushTableBlock* block = m_firstBlock;
    while (block)
    {
        for (CBrushNib* nib : block->m_entries)
            if (nib && engine)
                engine->DeleteNib(nib);
        CBrushTableBlock* next = block->m_next;
        MemFree(block);
        block = next;
    }
    m_firstBlock = nullptr;
    m_count = 0;
    m_lastFound = -1;
}

int CObjectBrushTable::Add(const CBrushDescriptor* descriptor)
{
    IBrushEngine* engine = descriptor ? g_brushEngineService.Require() : nullptr;
    if (!engine)
        return -1;
    CBrushNib* nib = engine->MakeNib(descriptor, m_kilnMode);
    if (!nib)
        return -1;
    if (!engine->BuildDabCaches(nib))
    {
        engine->DeleteNib(nib);
        return -1;
    }
    CBrushTableBlock* last = m_firstBlock;
    while (last && last->m_next)
        last = last->m_next;
    int place = m_count % BRUSH_TABLE_BLOCK_ENTRIES;
    if (place == 0)
    {
        auto* block = static_cast<CBrushTableBlock*>(MemAlloc(sizeof(CBrushTableBlock)));
        if (!block)
        {
            engine->DeleteNib(nib);
            return -1;
        }
        block->m_previous = last;
        if (last)
            last->m_next = block;
        else
            m_firstBlock = block;
        last = block;
    }
    last->m_entries[place] = nib;
    return m_count++;
}

CBrushNib* CObjectBrushTable::GetAt(int i) const
{
    CBrushTableBlock* block = m_firstBlock;
    for (int b = 0; b < i / BRUSH_TABLE_BLOCK_ENTRIES && block; ++b)
        block = block->m_next;
    return block ? block->m_entries[i % BRUSH_TABLE_BLOCK_ENTRIES] : nullptr;
}

int CObjectBrushTable::Find(const CBrushDescriptor* descriptor)
{
    if (!descriptor || m_count == 0)
        return -1;
    IBrushEngine* engine = g_brushEngineService.Require();
    if (!engine)
        return -1;
    auto matches = [&](int i)
    {
        CBrushNib* nib = GetAt(i);
        return nib && engine->DescriptorsEqual(engine->GetDescriptor(nib), descriptor);
    };
    if (m_lastFound != -1 && m_lastFound < m_count && matches(m_lastFound))
        return m_lastFound;
    for (int i = 0; i < m_count; ++i)
        if (matches(i))
        {
            m_lastFound = i;
            return i;
        }
    m_lastFound = -1;
    return -1;
}

int CObjectBrushTable::CopyFrom(const CObjectBrushTable& other)
{
    if (&other == this)
        return 1;
    Clear();
    if (other.m_count == 0)
        return 1;
    IBrushEngine* engine = g_brushEngineService.Require();
    if (!engine)
        return 0;
    for (int i = 0; i < other.m_count; ++i)
    {
        CBrushNib* nib = other.GetAt(i);
        if (!nib || Add(engine->GetDescriptor(nib)) < 0)
        {
            Clear();
            return 0;
        }
    }
    return 1;
}

int CObjectBrushTable::Transform(const CMatrix2x2& matrix)
{
    if (m_count == 0)
        return 1;
    IBrushEngine* engine = g_brushEngineService.Require();
    if (!engine)
        return 0;
    int result = 1;
    for (int i = 0; i < m_count && result; ++i)
    {
        CBrushNib* nib = GetAt(i);
        if (!nib)
            return 0;
        engine->ReleaseDabCaches(nib);
        engine->PremultiplyTransform(engine->GetDescriptor(nib), matrix);
        result = engine->BuildDabCaches(nib);
    }
    return result;
}

long CObjectBrushTable::GetMemorySize() const
{
    if (m_count == 0)
        return 0;
    IBrushEngine* engine = g_brushEngineService.Require();
    if (!engine)
        return 0;
    long total = 0;
    for (int i = 0; i < m_count; ++i)
        if (CBrushNib* nib = GetAt(i))
            total += engine->DabCacheTiles(nib);
    return total;
}

int CObjectBrushTable::Write(int file) const
{
    IBrushEngine* engine = m_count > 0 ? g_brushEngineService.Require() : nullptr;
    if (m_count > 0 && !engine)
        return 0;
    if (!FileWriteInt32(file, m_count, ORDER_LITTLE_ENDIAN))
        return 0;
    for (int i = 0; i < m_count; ++i)
    {
        CBrushNib* nib = GetAt(i);
        if (!nib || !engine->WriteDescriptor(engine->GetDescriptor(nib), file))
            return 0;
    }
    return 1;
}

int CObjectBrushTable::Read(int file)
{
    Clear();
    std::int32_t n = 0;
    if (!FileReadInt32(file, &n, ORDER_LITTLE_ENDIAN) || n < 0)
        return 0;
    IBrushEngine* engine = n > 0 ? g_brushEngineService.Require() : nullptr;
    if (n > 0 && !engine)
        return 0;
    // Each descriptor is read before anything is made for the next, so a count larger than the
    // file can hold only ends the loop at its first short read.
    for (std::int32_t i = 0; i < n; ++i)
    {
        CBrushDescriptor* descriptor = engine->NewDescriptor();
        bool ok = descriptor && engine->ReadDescriptor(descriptor, file) && Add(descriptor) >= 0;
        if (descriptor)
            engine->DeleteDescriptor(descriptor);
        if (!ok)
        {
            Clear();
            return 0;
        }
    }
    return 1;
}
