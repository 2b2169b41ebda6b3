#include "kiln/document/brush_table.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/memory.h"

CBrushTableHooks g_brushTableHooks = {};

CObjectBrushTable::CObjectBrushTable(int kilnMode) : m_kilnMode(kilnMode)
{
}

CObjectBrushTable::~CObjectBrushTable()
{
    Clear();
}

void CObjectBrushTable::Clear()
{
    CBrushTableBlock* block = m_firstBlock;
    while (block)
    {
        for (CBrushNib* nib : block->m_entries)
            if (nib && g_brushTableHooks.m_deleteNib)
                g_brushTableHooks.m_deleteNib(nib);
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
    const CBrushTableHooks& hooks = g_brushTableHooks;
    if (!descriptor || !hooks.m_makeNib || !hooks.m_deleteNib || !hooks.m_buildDabCaches)
        return -1;
    CBrushNib* nib = hooks.m_makeNib(descriptor, m_kilnMode);
    if (!nib)
        return -1;
    if (!hooks.m_buildDabCaches(nib))
    {
        hooks.m_deleteNib(nib);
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
            hooks.m_deleteNib(nib);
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
    const CBrushTableHooks& hooks = g_brushTableHooks;
    if (!descriptor || !hooks.m_getDescriptor || !hooks.m_descriptorsEqual)
        return -1;
    auto matches = [&](int i)
    {
        CBrushNib* nib = GetAt(i);
        return nib && hooks.m_descriptorsEqual(hooks.m_getDescriptor(nib), descriptor);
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
    if (other.m_count > 0 && !g_brushTableHooks.m_getDescriptor)
        return 0;
    for (int i = 0; i < other.m_count; ++i)
    {
        CBrushNib* nib = other.GetAt(i);
        if (!nib || Add(g_brushTableHooks.m_getDescriptor(nib)) < 0)
        {
            Clear();
            return 0;
        }
    }
    return 1;
}

int CObjectBrushTable::Transform(const CMatrix2x2& matrix)
{
    const CBrushTableHooks& hooks = g_brushTableHooks;
    if (m_count == 0)
        return 1;
    if (!hooks.m_releaseDabCaches || !hooks.m_getDescriptor || !hooks.m_premultiplyTransform ||
        !hooks.m_buildDabCaches)
        return 0;
    int result = 1;
    for (int i = 0; i < m_count && result; ++i)
    {
        CBrushNib* nib = GetAt(i);
        if (!nib)
            return 0;
        hooks.m_releaseDabCaches(nib);
        hooks.m_premultiplyTransform(hooks.m_getDescriptor(nib), matrix);
        result = hooks.m_buildDabCaches(nib);
    }
    return result;
}

long CObjectBrushTable::GetMemorySize() const
{
    if (!g_brushTableHooks.m_dabCacheTiles)
        return 0;
    long total = 0;
    for (int i = 0; i < m_count; ++i)
        if (CBrushNib* nib = GetAt(i))
            total += g_brushTableHooks.m_dabCacheTiles(nib);
    return total;
}

int CObjectBrushTable::Write(int file) const
{
    const CBrushTableHooks& hooks = g_brushTableHooks;
    if (!FileWriteInt32(file, m_count, ORDER_LITTLE_ENDIAN))
        return 0;
    for (int i = 0; i < m_count; ++i)
    {
        CBrushNib* nib = GetAt(i);
        if (!nib || !hooks.m_getDescriptor || !hooks.m_writeDescriptor ||
            !hooks.m_writeDescriptor(hooks.m_getDescriptor(nib), file))
            return 0;
    }
    return 1;
}

int CObjectBrushTable::Read(int file)
{
    const CBrushTableHooks& hooks = g_brushTableHooks;
    Clear();
    std::int32_t n = 0;
    if (!FileReadInt32(file, &n, ORDER_LITTLE_ENDIAN) || n < 0)
        return 0;
    if (n > 0 && (!hooks.m_newDescriptor || !hooks.m_deleteDescriptor || !hooks.m_readDescriptor))
        return 0;
    // Each descriptor is read before anything is made for the next, so a count larger than the
    // file can hold only ends the loop at its first short read.
    for (std::int32_t i = 0; i < n; ++i)
    {
        CBrushDescriptor* descriptor = hooks.m_newDescriptor();
        bool ok = descriptor && hooks.m_readDescriptor(descriptor, file) && Add(descriptor) >= 0;
        if (descriptor)
            hooks.m_deleteDescriptor(descriptor);
        if (!ok)
        {
            Clear();
            return 0;
        }
    }
    return 1;
}
