#include <mfc.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace
{
constexpr WORD kNullTag = 0x0000;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
constexpr DWORD kBigClassTag = 0x80000000u;
// Indices above this do not fit the tag forms.
constexpr DWORD kMaxMapCount = 0x3FFFFFFEu;
constexpr int kMinBufferSize = 16;
} // namespace

struct CArchive::LoadState
{
    enum Kind
    {
        kObject,
        kClass,
        kGone // an object deleted when its loading failed
    };
    struct Entry
    {
        Kind kind;
        void* pointer;
        UINT schema;
    };
    std::vector<Entry> entries{Entry{kObject, nullptr, 0}}; // index 0: the null reference
    DWORD fileRemaining = 0;
    int depth = 0;
    bool failed = false;
};

struct CArchive::StoreState
{
    std::unordered_map<const void*, DWORD> indices;
    DWORD nextIndex = 1;
};

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf)
    : m_nObjectSchema((UINT)-1), m_pFile(pFile), m_nMode(nMode), m_bLastObjectNew(FALSE),
      m_nBufSize(std::max(nBufSize, kMinBufferSize))
{
    ASSERT(pFile != NULL);
    if (lpBuf != NULL && nBufSize >= kMinBufferSize)
        m_lpBufStart = (BYTE*)lpBuf;
    else
    {
        m_ownedBuffer.reset(new BYTE[(size_t)m_nBufSize]);
        m_lpBufStart = m_ownedBuffer.get();
    }
    m_lpBufCur = m_lpBufStart;
    if (IsLoading())
    {
        m_lpBufMax = m_lpBufStart; // empty
        m_pLoad = std::make_unique<LoadState>();
        DWORD length = pFile->GetLength();
        DWORD position = pFile->GetPosition();
        m_pLoad->fileRemaining = length > position ? length - position : 0;
    }
    else
    {
        m_lpBufMax = m_lpBufStart + m_nBufSize;
        m_pStore = std::make_unique<StoreState>();
    }
    m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive()
{
    if (m_pFile == NULL || (m_nMode & bNoFlushOnDelete))
        return;
    try
    {
        Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    m_pFile = NULL;
}

BOOL CArchive::IsBufferEmpty() const
{
    return m_lpBufCur == m_lpBufMax;
}

UINT CArchive::GetObjectSchema()
{
    UINT schema = m_nObjectSchema;
    m_nObjectSchema = (UINT)-1;
    return schema;
}

void CArchive::CheckCanRead() const
{
    if (m_pFile == NULL)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    if (!IsLoading())
        AfxThrowArchiveException(CArchiveException::writeOnly, m_strFileName);
}

void CArchive::CheckCanWrite() const
{
    if (m_pFile == NULL)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    if (!IsStoring())
        AfxThrowArchiveException(CArchiveException::readOnly, m_strFileName);
}

DWORD CArchive::GetBytesLeft() const
{
    if (!IsLoading() || m_pFile == NULL)
        return 0;
    DWORD buffered = (DWORD)(m_lpBufMax - m_lpBufCur);
    DWORD total = m_pLoad->fileRemaining + buffered;
    return total < buffered ? 0xFFFFFFFFu : total;
}

// Makes at least nBytesNeeded bytes available in the buffer when the file has them.
void CArchive::FillBuffer(UINT nBytesNeeded)
{
    CheckCanRead();
    size_t kept = (size_t)(m_lpBufMax - m_lpBufCur);
    if (kept >= nBytesNeeded)
        return;
    ASSERT(nBytesNeeded <= (UINT)m_nBufSize);
    std::memmove(m_lpBufStart, m_lpBufCur, kept);
    m_lpBufCur = m_lpBufStart;
    m_lpBufMax = m_lpBufStart + kept;
    UINT room = (UINT)(m_nBufSize - kept);
    UINT got = m_pFile->Read(m_lpBufMax, room);
    m_lpBufMax += got;
    m_pLoad->fileRemaining = got >= m_pLoad->fileRemaining ? 0 : m_pLoad->fileRemaining - got;
}

UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckCanRead();
    BYTE* out = (BYTE*)lpBuf;
    UINT done = 0;
    while (done < nMax)
    {
        UINT buffered = (UINT)(m_lpBufMax - m_lpBufCur);
        if (buffered == 0)
        {
            UINT rest = nMax - done;
            if (rest >= (UINT)m_nBufSize)
            {
                UINT got = m_pFile->Read(out + done, rest);
                m_pLoad->fileRemaining =
                    got >= m_pLoad->fileRemaining ? 0 : m_pLoad->fileRemaining - got;
                done += got;
                break;
            }
            FillBuffer(1);
            buffered = (UINT)(m_lpBufMax - m_lpBufCur);
            if (buffered == 0)
                break;
        }
        UINT n = std::min(buffered, nMax - done);
        std::memcpy(out + done, m_lpBufCur, n);
        m_lpBufCur += n;
        done += n;
    }
    return done;
}

void CArchive::EnsureRead(void* lpBuf, UINT nMax)
{
    if (nMax > GetBytesLeft() || Read(lpBuf, nMax) != nMax)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
}

void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckCanWrite();
    const BYTE* in = (const BYTE*)lpBuf;
    while (nMax > 0)
    {
        UINT room = (UINT)(m_lpBufMax - m_lpBufCur);
        if (room == 0)
        {
            m_pFile->Write(m_lpBufStart, (UINT)(m_lpBufCur - m_lpBufStart));
            m_lpBufCur = m_lpBufStart;
            room = (UINT)m_nBufSize;
        }
        UINT n = std::min(room, nMax);
        std::memcpy(m_lpBufCur, in, n);
        m_lpBufCur += n;
        in += n;
        nMax -= n;
    }
}

void CArchive::WriteString(LPCTSTR lpsz)
{
    if (lpsz != NULL)
        Write(lpsz, (UINT)std::strlen(lpsz));
}

LPTSTR CArchive::ReadString(LPTSTR lpsz, UINT nMax)
{
    ASSERT(lpsz != NULL && nMax > 0);
    UINT n = 0;
    bool any = false;
    while (n + 1 < nMax)
    {
        char c;
        if (Read(&c, 1) != 1)
            break;
        any = true;
        if (c == '\n')
            break;
        lpsz[n++] = c;
    }
    if (n > 0 && lpsz[n - 1] == '\r')
        --n;
    lpsz[n] = '\0';
    return any ? lpsz : NULL;
}

BOOL CArchive::ReadString(CString& rString)
{
    std::string line;
    bool any = false;
    char c;
    while (Read(&c, 1) == 1)
    {
        any = true;
        if (c == '\n')
            break;
        line += c;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    rString = CString(line.data(), (int)line.size());
    return any;
}

void CArchive::Flush()
{
    if (m_pFile == NULL)
        return;
    if (IsStoring())
    {
        UINT pending = (UINT)(m_lpBufCur - m_lpBufStart);
        m_lpBufCur = m_lpBufStart;
        if (pending > 0)
            m_pFile->Write(m_lpBufStart, pending);
    }
    else
    {
        // Hand back to the file what was read ahead and not used.
        LONG unread = (LONG)(m_lpBufMax - m_lpBufCur);
        if (unread > 0)
        {
            m_pFile->Seek(-unread, CFile::current);
            m_pLoad->fileRemaining += (DWORD)unread;
        }
        m_lpBufCur = m_lpBufMax = m_lpBufStart;
    }
}

void CArchive::Close()
{
    if (m_pFile == NULL)
        return;
    try
    {
        Flush();
    }
    catch (CException*)
    {
        m_pFile = NULL;
        throw;
    }
    m_pFile = NULL;
}

void CArchive::Abort()
{
    m_pFile = NULL;
}

// ---------------------------------------------------------------------------------------------
// Scalars, little-endian.

namespace
{
template <typename T>
T FromLittleEndian(const BYTE* p)
{
    std::uint64_t v = 0;
    for (size_t i = sizeof(T); i-- > 0;)
        v = (v << 8) | p[i];
    T out;
    if constexpr (sizeof(T) == 1)
        out = (T)v;
    else if constexpr (sizeof(T) == 2)
        out = (T)(std::uint16_t)v;
    else if constexpr (sizeof(T) == 4)
    {
        std::uint32_t u = (std::uint32_t)v;
        std::memcpy(&out, &u, 4);
    }
    else
        std::memcpy(&out, &v, 8);
    return out;
}

template <typename T>
void ToLittleEndian(T value, BYTE* p)
{
    std::uint64_t v = 0;
    if constexpr (sizeof(T) == 4)
    {
        std::uint32_t u;
        std::memcpy(&u, &value, 4);
        v = u;
    }
    else if constexpr (sizeof(T) == 8)
        std::memcpy(&v, &value, 8);
    else
        v = (std::uint64_t)value;
    for (size_t i = 0; i < sizeof(T); i++)
        p[i] = (BYTE)(v >> (8 * i));
}
} // namespace

#define ARCHIVE_SCALAR(TYPE)                                                                       \
    CArchive& CArchive::operator<<(TYPE value)                                                     \
    {                                                                                              \
        BYTE bytes[sizeof(TYPE)];                                                                  \
        ToLittleEndian<TYPE>(value, bytes);                                                        \
        Write(bytes, sizeof(TYPE));                                                                \
        return *this;                                                                              \
    }                                                                                              \
    CArchive& CArchive::operator>>(TYPE& value)                                                    \
    {                                                                                              \
        CheckCanRead();                                                                            \
        if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(TYPE))                                      \
            FillBuffer(sizeof(TYPE));                                                              \
        if ((size_t)(m_lpBufMax - m_lpBufCur) < sizeof(TYPE))                                      \
            AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);                 \
        value = FromLittleEndian<TYPE>(m_lpBufCur);                                                \
        m_lpBufCur += sizeof(TYPE);                                                                \
        return *this;                                                                              \
    }

ARCHIVE_SCALAR(BYTE)
ARCHIVE_SCALAR(WORD)
ARCHIVE_SCALAR(LONG)
ARCHIVE_SCALAR(DWORD)
ARCHIVE_SCALAR(float)
ARCHIVE_SCALAR(double)

CArchive& CArchive::operator>>(short& w)
{
    WORD v;
    *this >> v;
    w = (short)v;
    return *this;
}

CArchive& CArchive::operator>>(char& ch)
{
    BYTE v;
    *this >> v;
    ch = (char)v;
    return *this;
}

// ---------------------------------------------------------------------------------------------
// Counts and strings.

void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF)
        *this << (WORD)dwCount;
    else
        *this << (WORD)0xFFFF << dwCount;
}

DWORD CArchive::ReadCount(UINT nMinElementSize)
{
    WORD w;
    *this >> w;
    DWORD count = w;
    if (w == 0xFFFF)
        *this >> count;
    if (nMinElementSize == 0)
        nMinElementSize = 1;
    if (count > GetBytesLeft() / nMinElementSize)
        AfxThrowArchiveException(CArchiveException::endOfFile, m_strFileName);
    return count;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CString& string)
{
    DWORD length = (DWORD)string.GetLength();
    if (length < 0xFF)
        ar << (BYTE)length;
    else if (length < 0xFFFF)
        ar << (BYTE)0xFF << (WORD)length;
    else
        ar << (BYTE)0xFF << (WORD)0xFFFF << length;
    ar.Write((LPCTSTR)string, (UINT)length);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CString& string)
{
    BYTE b;
    ar >> b;
    DWORD length = b;
    if (b == 0xFF)
    {
        WORD w;
        ar >> w;
        length = w;
        if (w == 0xFFFF)
            ar >> length;
    }
    if (length > ar.GetBytesLeft() || length > 0x7FFFFFFFu)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    CString text;
    if (length > 0)
        ar.EnsureRead(text.GetBufferSetLength((int)length), (UINT)length);
    string = std::move(text);
    return ar;
}

// ---------------------------------------------------------------------------------------------
// Objects and classes.

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    CheckCanWrite();
    ASSERT(pClassRef != NULL);
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    auto found = m_pStore->indices.find(pClassRef);
    if (found != m_pStore->indices.end())
    {
        DWORD index = found->second;
        if (index < kBigObjectTag)
            *this << (WORD)(kClassTag | index);
        else
            *this << kBigObjectTag << (DWORD)(kBigClassTag | index);
        return;
    }
    if (m_pStore->nextIndex > kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    *this << kNewClassTag;
    pClassRef->Store(*this);
    m_pStore->indices.emplace(pClassRef, m_pStore->nextIndex++);
}

void CArchive::WriteObject(const CObject* pOb)
{
    CheckCanWrite();
    if (pOb == NULL)
    {
        *this << kNullTag;
        return;
    }
    auto found = m_pStore->indices.find(pOb);
    if (found != m_pStore->indices.end())
    {
        DWORD index = found->second;
        if (index < kBigObjectTag)
            *this << (WORD)index;
        else
            *this << kBigObjectTag << index;
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    if (m_pStore->nextIndex > kMaxMapCount)
        AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
    // Registered before its fields, so references back to it inside them resolve.
    m_pStore->indices.emplace(pOb, m_pStore->nextIndex++);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring())
    {
        if (m_pStore->indices.emplace(pOb, m_pStore->nextIndex).second)
            m_pStore->nextIndex++;
    }
    else
    {
        m_pLoad->entries.push_back({LoadState::kObject, const_cast<CObject*>(pOb), 0});
    }
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag)
{
    CheckCanRead();
    if (m_pLoad->failed)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    WORD tag;
    *this >> tag;
    DWORD obTag;
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if (tag != kNewClassTag && (obTag & kBigClassTag) == 0)
    {
        if (pObTag == NULL)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        *pObTag = obTag;
        return NULL;
    }

    CRuntimeClass* pClassRef;
    UINT schema = 0;
    if (tag == kNewClassTag)
    {
        pClassRef = CRuntimeClass::Load(*this, &schema);
        if (pClassRef == NULL || pClassRef->m_wSchema == 0xFFFF)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
        UINT own = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (own != schema && (pClassRef->m_wSchema & VERSIONABLE_SCHEMA) == 0)
            AfxThrowArchiveException(CArchiveException::badSchema, m_strFileName);
        if (m_pLoad->entries.size() > kMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        m_pLoad->entries.push_back({LoadState::kClass, pClassRef, schema});
    }
    else
    {
        DWORD index = obTag & ~kBigClassTag;
        if (index == 0 || index >= m_pLoad->entries.size() ||
            m_pLoad->entries[index].kind != LoadState::kClass)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pClassRef = (CRuntimeClass*)m_pLoad->entries[index].pointer;
        schema = m_pLoad->entries[index].schema;
    }
    if (pClassRefRequested != NULL && !pClassRef->IsDerivedFrom(pClassRefRequested))
        AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    if (pSchema != NULL)
        *pSchema = schema;
    return pClassRef;
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    CheckCanRead();
    m_bLastObjectNew = FALSE;
    if (m_pLoad->depth >= nMaxLoadDepth)
        AfxThrowArchiveException(CArchiveException::generic, m_strFileName);
    UINT schema = 0;
    DWORD obTag = 0;
    CObject* pOb = NULL;
    CRuntimeClass* pClassRef = NULL;
    try
    {
        pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);
        if (pClassRef == NULL)
        {
            if (obTag >= m_pLoad->entries.size() ||
                m_pLoad->entries[obTag].kind != LoadState::kObject)
                AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
            pOb = (CObject*)m_pLoad->entries[obTag].pointer;
            if (pOb != NULL && pClassRefRequested != NULL && !pOb->IsKindOf(pClassRefRequested))
                AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
            return pOb;
        }
        if (m_pLoad->entries.size() > kMaxMapCount)
            AfxThrowArchiveException(CArchiveException::badIndex, m_strFileName);
        pOb = pClassRef->CreateObject();
        if (pOb == NULL)
            AfxThrowArchiveException(CArchiveException::badClass, m_strFileName);
    }
    catch (...)
    {
        // Where the stream goes on is unknown now.
        m_pLoad->failed = true;
        throw;
    }
    size_t index = m_pLoad->entries.size();
    m_pLoad->entries.push_back({LoadState::kObject, pOb, schema});
    m_nObjectSchema = schema;
    ++m_pLoad->depth;
    try
    {
        pOb->Serialize(*this);
    }
    catch (...)
    {
        // Nobody holds the object yet. What it read is gone with it, so the stream cannot be
        // trusted further.
        --m_pLoad->depth;
        m_pLoad->entries[index].kind = LoadState::kGone;
        m_pLoad->failed = true;
        delete pOb;
        throw;
    }
    --m_pLoad->depth;
    m_bLastObjectNew = TRUE;
    return pOb;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}
