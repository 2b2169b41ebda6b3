// CArchive: the framework's object stream over a CFile, byte for byte.
//
// Stream form (little-endian):
//   object reference  WORD 0x0000                      null
//                     WORD 0xFFFF, WORD schema, WORD name length, name   new class, then the
//                                                      object's Serialize
//                     WORD 0x8000 | class index       class already in the stream, then the
//                                                      object's Serialize
//                     WORD index                       object already in the stream
//                     WORD 0x7FFF, DWORD index         the same for indices from 0x7FFF on
//                                                      (with 0x80000000 for a class)
//   Classes and objects share one index that starts at 1, in order of first appearance; an
//   object takes its index before its Serialize runs, so references back to it resolve.
//   CString: BYTE length < 0xFF; else 0xFF, WORD length < 0xFFFF; else 0xFF, 0xFFFF, DWORD.
//   Counts: WORD < 0xFFFF; else 0xFFFF, DWORD.
//
// Reading is hardened: every length and count is checked against the bytes left, a reference
// must name an entry of the right kind (class or object) and of the class the caller expects,
// object nesting is bounded; each failure throws CArchiveException, never crashes. When an
// exception leaves the ReadObject that created an object, that object is deleted (nobody else
// holds it yet), and the archive reads no more objects: references into what was deleted
// cannot be handed out.
#pragma once

#include "mfc_core.h"
#include "mfc_exceptions.h"
#include "mfc_file.h"
#include "mfc_string.h"

#include <memory>

class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,
        bNoByteSwap = 4
    };

    // The archive does not own the file.
    CArchive(CFile* pFile, UINT nMode, int nBufSize = 512, void* lpBuf = NULL);
    // Flushes a storing archive (unless bNoFlushOnDelete); never throws.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    BOOL IsByteSwapping() const { return FALSE; }
    BOOL IsBufferEmpty() const;
    CFile* GetFile() const { return m_pFile; }

    // The schema of the class of the object being read, once; (UINT)-1 afterwards.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Raw bytes. Read returns the bytes read (fewer at the end of the file).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    // Reads exactly nMax bytes or throws CArchiveException endOfFile.
    void EnsureRead(void* lpBuf, UINT nMax);

    // Text lines: WriteString writes the characters without terminator; ReadString reads up to
    // and without "\n" (a "\r" before it is dropped).
    void WriteString(LPCTSTR lpsz);
    LPTSTR ReadString(LPTSTR lpsz, UINT nMax);
    BOOL ReadString(CString& rString);

    void Flush();
    void Close();
    void Abort();

    // Object references. ReadObject with a class refuses (badClass) a stored object or class
    // that is not pClassRefRequested or derived from it; the result is owned by the caller
    // unless it is a reference back to an object already read. Without a class any
    // serializable class is taken, the collections included, which do not own what they
    // read: readers of untrusted files name the class they expect.
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    void WriteObject(const CObject* pOb);
    // Class records alone.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = NULL, UINT* pSchema = NULL,
                             DWORD* pObTag = NULL);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Gives an object an index without writing it (as if it were already in the stream).
    void MapObject(const CObject* pOb);

    // Counts in the WORD / 0xFFFF + DWORD form. ReadCount refuses a count larger than the bytes
    // left divided by nMinElementSize.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount(UINT nMinElementSize = 1);

    // The layer's own: bytes still to be read (buffer and file).
    DWORD GetBytesLeft() const;
    // The layer's own: whether the last ReadObject made a new object (FALSE for a null or a
    // reference back to an object read before).
    BOOL WasLastObjectNew() const { return m_bLastObjectNew; }
    // The layer's own: the deepest nesting of ReadObject calls accepted.
    enum
    {
        nMaxLoadDepth = 200
    };

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(LONG l);
    CArchive& operator<<(DWORD dw);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    // int is LONG here (32-bit), so `ar << i` writes a LONG as the framework does.
    CArchive& operator<<(short w) { return operator<<((WORD)w); }
    CArchive& operator<<(char ch) { return operator<<((BYTE)ch); }
    CArchive& operator<<(bool) = delete; // no archive form of its own

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(DWORD& dw);
    CArchive& operator>>(LONG& l);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    CArchive& operator>>(short& w);
    CArchive& operator>>(char& ch);

    friend CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb);
    friend CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb);
    friend CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb);
    friend CArchive& AFXAPI operator<<(CArchive& ar, const CString& string);
    friend CArchive& AFXAPI operator>>(CArchive& ar, CString& string);

    CString m_strFileName;
    // The schema of the class being read (see GetObjectSchema).
    UINT m_nObjectSchema;

protected:
    void FillBuffer(UINT nBytesNeeded);
    void CheckCanRead() const;
    void CheckCanWrite() const;

    struct LoadState;
    struct StoreState;

    CFile* m_pFile;
    UINT m_nMode;
    BOOL m_bLastObjectNew;
    int m_nBufSize;
    BYTE* m_lpBufStart;
    BYTE* m_lpBufCur;
    BYTE* m_lpBufMax;
    std::unique_ptr<BYTE[]> m_ownedBuffer;
    std::unique_ptr<LoadState> m_pLoad;
    std::unique_ptr<StoreState> m_pStore;
};
