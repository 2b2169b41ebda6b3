#include "kiln/operations/lookup_table_store.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tile.h"

#include <algorithm>
#include <cstring>

namespace
{

void DeletePage(CLookupTablePage* page)
{
    if (!page)
        return;
    if (page->m_page)
        page->m_page->Delete(1);
    delete page;
}

} // namespace

std::uint16_t LookupTableChecksum(const std::uint8_t* table)
{
    unsigned sum = 0;
    for (int i = 0; i < LOOKUP_TABLE_BYTES; ++i)
        sum += table[i];
    return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

CLookupTableStore::~CLookupTableStore()
{
    Clear();
}

void CLookupTableStore::Clear()
{
    CLookupTablePage* page = m_firstPage;
    while (page)
    {
        CLookupTablePage* next = page->m_next;
        DeletePage(page);
        page = next;
    }
    m_firstPage = nullptr;
    m_lastPage = nullptr;
    m_count = 0;
}

std::int32_t CLookupTableStore::CountPages() const
{
    std::int32_t n = 0;
    for (CLookupTablePage* page = m_firstPage; page; page = page->m_next)
        ++n;
    return n;
}

int CLookupTableStore::FindTable(const std::uint8_t* table, std::int16_t* index)
{
    *index = -1;
    std::uint16_t checksum = LookupTableChecksum(table);
    int number = 0;
    for (CLookupTablePage* page = m_firstPage; page && number < m_count; page = page->m_next)
    {
        for (int slot = 0; slot < LOOKUP_TABLES_PER_PAGE && number < m_count; ++slot, ++number)
        {
            if (page->m_checksums[slot] != checksum)
                continue;
            if (!page->m_page->Lock())
                return 0;
            bool same = std::memcmp(page->m_page->GetData() + slot * LOOKUP_TABLE_BYTES, table,
                                    LOOKUP_TABLE_BYTES) == 0;
            page->m_page->Unlock();
            if (same)
            {
                *index = static_cast<std::int16_t>(number);
                return 1;
            }
        }
    }
    return 1;
}

int CLookupTableStore::AppendTable(const std::uint8_t* table)
{
    if (m_count >= MAX_LOOKUP_TABLES)
        return 0;
    bool fresh = false;
    if (m_count % LOOKUP_TABLES_PER_PAGE == 0)
    {
        auto* page = new CLookupTablePage;
        if (!page)
            return 0;
        page->m_page = new CTile;
        if (!page->m_page)
        {
            delete page;
            return 0;
        }
        if (m_lastPage)
            m_lastPage->m_next = page;
        else
            m_firstPage = page;
        m_lastPage = page;
        fresh = true;
    }
    CLookupTablePage* page = m_lastPage;
    if (!page->m_page->Lock())
    {
        if (fresh)
        {
            // Unlink the half-made page again.
            CLookupTablePage* previous = nullptr;
            for (CLookupTablePage* p = m_firstPage; p && p != page; p = p->m_next)
                previous = p;
            if (previous)
                previous->m_next = nullptr;
            else
                m_firstPage = nullptr;
            m_lastPage = previous;
            DeletePage(page);
        }
        return 0;
    }
    int slot = m_count % LOOKUP_TABLES_PER_PAGE;
    page->m_page->MarkDirty();
    std::memcpy(page->m_page->GetData() + slot * LOOKUP_TABLE_BYTES, table, LOOKUP_TABLE_BYTES);
    page->m_checksums[slot] = LookupTableChecksum(table);
    ++m_count;
    page->m_page->Unlock();
    return 1;
}

int CLookupTableStore::InternTable(const std::uint8_t* table, std::int16_t* index)
{
    if (!FindTable(table, index))
        return 0;
    if (*index >= 0)
        return 1;
    std::int32_t next = m_count;
    if (!AppendTable(table))
        return 0;
    *index = static_cast<std::int16_t>(next);
    return 1;
}

int CLookupTableStore::InternTables(const std::uint8_t* const* tables, int count,
                                    std::int16_t* indices)
{
    for (int c = 0; c < count; ++c)
        if (!InternTable(tables[c], &indices[c]))
            return 0;
    return 1;
}

int CLookupTableStore::GetTable(std::uint8_t* table, int index)
{
    if (index < 0 || index >= m_count)
        return 0;
    CLookupTablePage* page = m_firstPage;
    for (int i = 0; i < index / LOOKUP_TABLES_PER_PAGE && page; ++i)
        page = page->m_next;
    if (!page || !page->m_page->Lock())
        return 0;
    std::memcpy(table,
                page->m_page->GetData() + (index % LOOKUP_TABLES_PER_PAGE) * LOOKUP_TABLE_BYTES,
                LOOKUP_TABLE_BYTES);
    page->m_page->Unlock();
    return 1;
}

int CLookupTableStore::GetTables(std::uint8_t* const* tables, int count,
                                 const std::int16_t* indices)
{
    for (int c = 0; c < count; ++c)
        if (!GetTable(tables[c], indices[c]))
            return 0;
    return 1;
}

int CLookupTableStore::CopyFrom(const CLookupTableStore& other)
{
    if (&other == this)
        return 1;
    Clear();
    for (CLookupTablePage* source = other.m_firstPage; source; source = source->m_next)
    {
        auto* page = new CLookupTablePage;
        if (!page)
        {
            Clear();
            return 0;
        }
        page->m_page = new CTile;
        if (!page->m_page || !page->m_page->CopyFrom(source->m_page))
        {
            DeletePage(page);
            Clear();
            return 0;
        }
        std::memcpy(page->m_checksums, source->m_checksums, sizeof(page->m_checksums));
        if (m_lastPage)
            m_lastPage->m_next = page;
        else
            m_firstPage = page;
        m_lastPage = page;
    }
    m_count = other.m_count;
    return 1;
}

int CLookupTableStore::WriteStream(int file)
{
    if (!FileWriteInt32(file, CountPages(), ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_count, ORDER_LITTLE_ENDIAN))
        return 0;
    for (CLookupTablePage* page = m_firstPage; page; page = page->m_next)
    {
        for (std::uint16_t checksum : page->m_checksums)
            if (!FileWriteUInt16(file, checksum, ORDER_LITTLE_ENDIAN))
                return 0;
        if (!page->m_page->Lock())
            return 0;
        // Unlocked first, so that a uniform page can go out as one value.
        page->m_page->Unlock();
        if (!page->m_page->WriteStream(file, 0))
            return 0;
        StepProgress();
    }
    return 1;
}

int CLookupTableStore::ReadStream(int file)
{
    Clear();
    std::int32_t pageCount = 0;
    std::int32_t count = 0;
    if (!FileReadInt32(file, &pageCount, ORDER_LITTLE_ENDIAN) ||
        !FileReadInt32(file, &count, ORDER_LITTLE_ENDIAN))
        return 0;
    if (count < 0 || count > MAX_LOOKUP_TABLES ||
        pageCount != (count + LOOKUP_TABLES_PER_PAGE - 1) / LOOKUP_TABLES_PER_PAGE)
        return 0;
    for (std::int32_t i = 0; i < pageCount; ++i)
    {
        auto* page = new CLookupTablePage;
        if (!page)
        {
            Clear();
            return 0;
        }
        bool ok = true;
        for (std::uint16_t& checksum : page->m_checksums)
            ok = ok && FileReadUInt16(file, &checksum, ORDER_LITTLE_ENDIAN);
        page->m_page = ok ? new CTile : nullptr;
        ok = page->m_page && page->m_page->Lock();
        if (ok)
        {
            ok = page->m_page->ReadStream(file);
            page->m_page->MarkDirty();
            // A table whose bytes do not give its checksum is not the table the records meant.
            int used = std::min(LOOKUP_TABLES_PER_PAGE, count - i * LOOKUP_TABLES_PER_PAGE);
            for (int slot = 0; ok && slot < LOOKUP_TABLES_PER_PAGE; ++slot)
            {
                std::uint16_t expected =
                    slot < used
                        ? LookupTableChecksum(page->m_page->GetData() + slot * LOOKUP_TABLE_BYTES)
                        : page->m_checksums[slot];
                ok = page->m_checksums[slot] == expected;
            }
            page->m_page->Unlock();
        }
        if (m_lastPage)
            m_lastPage->m_next = page;
        else
            m_firstPage = page;
        m_lastPage = page;
        if (!ok)
        {
            Clear();
            return 0;
        }
        StepProgress();
    }
    m_count = count;
    return 1;
}
