#include "kiln/operations/operation_journal.h"

#include "kiln/operations/tile_operation.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/progress.h"
#include "kiln/tiles/tile.h"

#include <cstring>

namespace
{

// Offsets and positions are stored low byte first whatever the machine.
std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void WriteU16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 255);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

int EndOfRecord(const std::uint8_t* plane, int k)
{
    return k == 0 ? JOURNAL_PAGE_BYTES : ReadU16(plane + 2 * (k - 1));
}

// Where record k of a locked page lies; false when its offsets are not sound.
bool LocateRecord(const std::uint8_t* plane, int recordCount, int k, int* offset, int* length)
{
    if (k < 0 || k >= recordCount)
        return false;
    int start = ReadU16(plane + 2 * k);
    int end = EndOfRecord(plane, k);
    int n = end - start - 2;
    if (start < 2 * recordCount || end > JOURNAL_PAGE_BYTES || n < 0 || n > MAX_RECORD_BYTES)
        return false;
    *offset = start;
    *length = n;
    return true;
}

// Runs visit (tile, plane, offset, length) on one record of a page, with the page locked only
// for the visit; false when the page cannot be locked or its offsets for the record are not
// sound.
template <typename Visit>
int VisitRecord(CJournalPage* page, std::int32_t index, Visit&& visit)
{
    if (!page || !page->m_page->Lock())
        return 0;
    std::uint8_t* plane = page->m_page->GetData();
    int offset = 0;
    int n = 0;
    bool ok = LocateRecord(plane, page->m_recordCount, index - page->m_firstRecord, &offset, &n) &&
              visit(page->m_page, plane, offset, n);
    page->m_page->Unlock();
    return ok ? 1 : 0;
}

void DeletePage(CJournalPage* page)
{
    if (!page)
        return;
    if (page->m_page)
        page->m_page->Delete(1);
    delete page;
}

} // namespace

bool IsJournalPageConsistent(const std::uint8_t* plane, int recordCount, int freeBytes)
{
    if (recordCount < 0 || 2 * recordCount > JOURNAL_PAGE_BYTES)
        return false;
    int end = JOURNAL_PAGE_BYTES;
    for (int k = 0; k < recordCount; ++k)
    {
        int start = ReadU16(plane + 2 * k);
        int n = end - start - 2;
        if (n < 0 || n > MAX_RECORD_BYTES || start < 2 * recordCount)
            return false;
        end = start;
    }
    // Free bytes are what lies between the offset table and the lowest record.
    return freeBytes == end - 2 * recordCount;
}

COperationJournal::~COperationJournal()
{
    Clear();
}

void COperationJournal::LinkAtEnd(CJournalPage* page)
{
    page->m_next = nullptr;
    page->m_previous = m_lastPage;
    if (m_lastPage)
        m_lastPage->m_next = page;
    else
        m_firstPage = page;
    m_lastPage = page;
    ++m_pageCount;
}

void COperationJournal::UnlinkLast()
{
    CJournalPage* page = m_lastPage;
    if (!page)
        return;
    m_lastPage = page->m_previous;
    if (m_lastPage)
        m_lastPage->m_next = nullptr;
    else
        m_firstPage = nullptr;
    --m_pageCount;
    DeletePage(page);
}

void COperationJournal::Clear()
{
    while (m_lastPage)
        UnlinkLast();
    m_pageCount = 0;
    m_recordCount = 0;
}

CJournalPage* COperationJournal::FindPage(std::int32_t index) const
{
    if (index < 0 || index >= m_recordCount)
        return nullptr;
    for (CJournalPage* page = m_lastPage; page; page = page->m_previous)
        if (page->m_firstRecord <= index)
            return index - page->m_firstRecord < page->m_recordCount ? page : nullptr;
    return nullptr;
}

int COperationJournal::Append(std::int16_t position, const std::uint8_t* bytes, int length)
{
    // Every reader copies records into a buffer of 256 bytes.
    if (length < 0 || length > MAX_RECORD_BYTES)
        return 0;
    CJournalPage* page = m_lastPage;
    bool fresh = false;
    if (!page || page->m_freeBytes < length + 4)
    {
        page = new CJournalPage;
        if (!page)
            return 0;
        page->m_page = new CTile;
        if (!page->m_page)
        {
            delete page;
            return 0;
        }
        page->m_firstRecord = m_recordCount;
        fresh = true;
    }
    CTile* tile = page->m_page;
    if (!tile->Lock())
    {
        if (fresh)
            DeletePage(page);
        return 0;
    }
    tile->MarkDirty();
    std::uint8_t* plane = tile->GetData();
    int n = page->m_recordCount;
    int offset = EndOfRecord(plane, n) - (length + 2);
    WriteU16(plane + 2 * n, static_cast<std::uint16_t>(offset));
    WriteU16(plane + offset, static_cast<std::uint16_t>(position));
    if (length > 0)
    {
        if (bytes)
            std::memcpy(plane + offset + 2, bytes, static_cast<std::size_t>(length));
        else
            std::memset(plane + offset + 2, 0, static_cast<std::size_t>(length));
    }
    page->m_freeBytes -= length + 4;
    ++page->m_recordCount;
    tile->Unlock();
    if (fresh)
        LinkAtEnd(page);
    ++m_recordCount;
    return 1;
}

int COperationJournal::GetRecord(std::int32_t index, int* position, std::uint8_t* bytes,
                                 int* length)
{
    return VisitRecord(FindPage(index), index,
                       [&](CTile*, std::uint8_t* plane, int offset, int n)
                       {
                           if (position)
                               *position = static_cast<std::int16_t>(ReadU16(plane + offset));
                           if (bytes && n > 0)
                               std::memcpy(bytes, plane + offset + 2, static_cast<std::size_t>(n));
                           if (length)
                               *length = n;
                           return true;
                       });
}

int COperationJournal::GetPosition(std::int32_t index, int* position)
{
    return GetRecord(index, position, nullptr, nullptr);
}

int COperationJournal::GetRecordLength(std::int32_t index, int* length)
{
    return GetRecord(index, nullptr, nullptr, length);
}

int COperationJournal::Retype(std::int32_t index, std::int16_t position)
{
    return VisitRecord(FindPage(index), index,
                       [&](CTile* tile, std::uint8_t* plane, int offset, int)
                       {
                           tile->MarkDirty();
                           WriteU16(plane + offset, static_cast<std::uint16_t>(position));
                           return true;
                       });
}

int COperationJournal::RewriteData(std::int32_t index, const std::uint8_t* bytes, int length)
{
    if (length < 0 || (length > 0 && !bytes))
        return 0;
    return VisitRecord(FindPage(index), index,
                       [&](CTile* tile, std::uint8_t* plane, int offset, int n)
                       {
                           // A rewrite longer than the record would run into the record after it.
                           if (length > n)
                               return false;
                           if (length > 0)
                           {
                               tile->MarkDirty();
                               std::memcpy(plane + offset + 2, bytes,
                                           static_cast<std::size_t>(length));
                           }
                           return true;
                       });
}

int COperationJournal::CutGroups(std::int32_t groups, std::int16_t groupPosition)
{
    int g = 0;
    for (std::int32_t i = m_recordCount - 1; i >= 0 && g < groups; --i)
    {
        int position = 0;
        if (!GetPosition(i, &position))
            return 0;
        if (position == groupPosition)
            ++g;
    }
    while (g > 0 && m_recordCount > 0)
    {
        CJournalPage* page = m_lastPage;
        if (!page)
            return 0;
        if (page->m_recordCount > 0)
        {
            if (!page->m_page->Lock())
                return 0;
            const std::uint8_t* plane = page->m_page->GetData();
            while (g > 0 && page->m_recordCount > 0)
            {
                int k = page->m_recordCount - 1;
                int offset = 0;
                int n = 0;
                if (!LocateRecord(plane, page->m_recordCount, k, &offset, &n))
                {
                    page->m_page->Unlock();
                    return 0;
                }
                std::int16_t position = static_cast<std::int16_t>(ReadU16(plane + offset));
                page->m_freeBytes += n + 4;
                --page->m_recordCount;
                --m_recordCount;
                if (position == groupPosition)
                    --g;
            }
            page->m_page->Unlock();
        }
        // A page emptied exactly when the last group went stays and takes the next appends.
        if (g > 0 && page->m_recordCount == 0)
            UnlinkLast();
    }
    return 1;
}

int COperationJournal::CopyFrom(const COperationJournal& other)
{
    // A copy onto itself must not clear the records it is about to copy.
    if (&other == this)
        return 1;
    Clear();
    for (CJournalPage* source = other.m_firstPage; source; source = source->m_next)
    {
        auto* page = new CJournalPage;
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
        page->m_firstRecord = source->m_firstRecord;
        page->m_recordCount = source->m_recordCount;
        page->m_freeBytes = source->m_freeBytes;
        LinkAtEnd(page);
    }
    m_recordCount = other.m_recordCount;
    return 1;
}

std::int32_t COperationJournal::CountPages() const
{
    std::int32_t n = 0;
    for (CJournalPage* page = m_firstPage; page; page = page->m_next)
        ++n;
    return n;
}

int COperationJournal::WriteStream(int file)
{
    if (!FileWriteInt32(file, CountPages(), ORDER_LITTLE_ENDIAN) ||
        !FileWriteInt32(file, m_recordCount, ORDER_LITTLE_ENDIAN))
        return 0;
    for (CJournalPage* page = m_firstPage; page; page = page->m_next)
    {
        if (!FileWriteInt32(file, page->m_firstRecord, ORDER_LITTLE_ENDIAN) ||
            !FileWriteUInt16(file, page->m_recordCount, ORDER_LITTLE_ENDIAN) ||
            !FileWriteInt32(file, page->m_freeBytes, ORDER_LITTLE_ENDIAN) ||
            !page->m_page->WriteStream(file, 0))
            return 0;
        StepProgress();
    }
    return 1;
}

int COperationJournal::ReadStream(int file)
{
    Clear();
    std::int32_t pageCount = 0;
    std::int32_t recordCount = 0;
    if (!FileReadInt32(file, &pageCount, ORDER_LITTLE_ENDIAN) ||
        !FileReadInt32(file, &recordCount, ORDER_LITTLE_ENDIAN))
        return 0;
    // 4,096 records of no bytes fill a page; nothing holds more.
    if (pageCount < 0 || recordCount < 0 ||
        static_cast<long long>(pageCount) * (JOURNAL_PAGE_BYTES / 4) < recordCount)
        return 0;
    std::int32_t expectedFirst = 0;
    for (std::int32_t i = 0; i < pageCount; ++i)
    {
        std::int32_t first = 0;
        std::uint16_t count = 0;
        std::int32_t freeBytes = 0;
        if (!FileReadInt32(file, &first, ORDER_LITTLE_ENDIAN) ||
            !FileReadUInt16(file, &count, ORDER_LITTLE_ENDIAN) ||
            !FileReadInt32(file, &freeBytes, ORDER_LITTLE_ENDIAN))
            return 0;
        if (first != expectedFirst || count > JOURNAL_PAGE_BYTES / 4 ||
            static_cast<long long>(first) + count > recordCount || freeBytes < 0 ||
            freeBytes > JOURNAL_PAGE_BYTES)
            return 0;
        auto* page = new CJournalPage;
        if (!page)
            return 0;
        page->m_page = new CTile;
        if (!page->m_page || !page->m_page->ReadStream(file))
        {
            DeletePage(page);
            return 0;
        }
        if (!page->m_page->Lock())
        {
            DeletePage(page);
            return 0;
        }
        bool sound = IsJournalPageConsistent(page->m_page->GetData(), count, freeBytes);
        // The tile no longer refers to the document file once read.
        page->m_page->MarkDirty();
        page->m_page->Unlock();
        if (!sound)
        {
            DeletePage(page);
            return 0;
        }
        page->m_firstRecord = first;
        page->m_recordCount = count;
        page->m_freeBytes = freeBytes;
        LinkAtEnd(page);
        m_recordCount = first + count;
        expectedFirst = first + count;
        StepProgress();
    }
    return expectedFirst == recordCount ? 1 : 0;
}
