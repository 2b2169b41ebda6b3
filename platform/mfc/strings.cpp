#include <mfc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}
char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
}
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
int Sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}
const char* OrEmpty(LPCTSTR s)
{
    return s == NULL ? "" : s;
}
} // namespace

CString::CString() = default;
CString::CString(const CString& stringSrc) = default;
CString::CString(CString&& stringSrc) noexcept : m_data(std::move(stringSrc.m_data))
{
}
CString::CString(LPCTSTR lpsz) : m_data(OrEmpty(lpsz))
{
}
CString::CString(LPCTSTR lpch, int nLength)
{
    if (lpch != NULL && nLength > 0)
        m_data.assign(lpch, (size_t)nLength);
}
CString::CString(const unsigned char* psz) : m_data(OrEmpty((const char*)psz))
{
}
CString::CString(TCHAR ch, int nRepeat)
{
    if (nRepeat > 0)
        m_data.assign((size_t)nRepeat, ch);
}
CString::~CString() = default;

void CString::Empty()
{
    m_data.clear();
}

TCHAR CString::GetAt(int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    return m_data[(size_t)nIndex];
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    ASSERT(nIndex >= 0 && nIndex < GetLength());
    m_data[(size_t)nIndex] = ch;
}

const CString& CString::operator=(const CString& stringSrc)
{
    m_data = stringSrc.m_data;
    return *this;
}
const CString& CString::operator=(CString&& stringSrc) noexcept
{
    m_data = std::move(stringSrc.m_data);
    return *this;
}
const CString& CString::operator=(LPCTSTR lpsz)
{
    // The source may point into this string.
    std::string copy(OrEmpty(lpsz));
    m_data.swap(copy);
    return *this;
}
const CString& CString::operator=(const unsigned char* psz)
{
    return *this = (LPCTSTR)psz;
}
const CString& CString::operator=(TCHAR ch)
{
    m_data.assign(1, ch);
    return *this;
}

const CString& CString::operator+=(const CString& string)
{
    m_data += string.m_data;
    return *this;
}
const CString& CString::operator+=(LPCTSTR lpsz)
{
    std::string copy(OrEmpty(lpsz));
    m_data += copy;
    return *this;
}
const CString& CString::operator+=(TCHAR ch)
{
    m_data += ch;
    return *this;
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s(string1);
    s += string2;
    return s;
}
CString AFXAPI operator+(const CString& string, TCHAR ch)
{
    CString s(string);
    s += ch;
    return s;
}
CString AFXAPI operator+(TCHAR ch, const CString& string)
{
    CString s(ch);
    s += string;
    return s;
}
CString AFXAPI operator+(const CString& string, LPCTSTR lpsz)
{
    CString s(string);
    s += lpsz;
    return s;
}
CString AFXAPI operator+(LPCTSTR lpsz, const CString& string)
{
    CString s(lpsz);
    s += string;
    return s;
}

int CString::Compare(LPCTSTR lpsz) const
{
    return Sign(std::strcmp(m_data.c_str(), OrEmpty(lpsz)));
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    const unsigned char* a = (const unsigned char*)m_data.c_str();
    const unsigned char* b = (const unsigned char*)OrEmpty(lpsz);
    for (;; ++a, ++b)
    {
        unsigned char ca = (unsigned char)FoldAscii((char)*a);
        unsigned char cb = (unsigned char)FoldAscii((char)*b);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CString::Collate(LPCTSTR lpsz) const
{
    return Compare(lpsz);
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    int length = GetLength();
    if (nFirst >= length)
        return CString();
    if (nCount > length - nFirst)
        nCount = length - nFirst;
    return CString(m_data.c_str() + nFirst, nCount);
}

CString CString::Mid(int nFirst) const
{
    return Mid(nFirst, GetLength());
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    int length = GetLength();
    if (nCount >= length)
        return *this;
    return CString(m_data.c_str() + (length - nCount), nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    return Left((int)std::strspn(m_data.c_str(), OrEmpty(lpszCharSet)));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    return Left((int)std::strcspn(m_data.c_str(), OrEmpty(lpszCharSet)));
}

void CString::MakeUpper()
{
    for (char& c : m_data)
        c = UpperAscii(c);
}

void CString::MakeLower()
{
    for (char& c : m_data)
        c = FoldAscii(c);
}

void CString::MakeReverse()
{
    std::reverse(m_data.begin(), m_data.end());
}

void CString::TrimRight()
{
    size_t n = m_data.size();
    while (n > 0 && IsSpace(m_data[n - 1]))
        --n;
    m_data.resize(n);
}

void CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_data.size() && IsSpace(m_data[n]))
        ++n;
    m_data.erase(0, n);
}

void CString::TrimRight(TCHAR chTarget)
{
    size_t n = m_data.size();
    while (n > 0 && m_data[n - 1] == chTarget)
        --n;
    m_data.resize(n);
}

void CString::TrimRight(LPCTSTR lpszTargets)
{
    const char* set = OrEmpty(lpszTargets);
    size_t n = m_data.size();
    while (n > 0 && std::strchr(set, m_data[n - 1]) != nullptr && m_data[n - 1] != '\0')
        --n;
    m_data.resize(n);
}

void CString::TrimLeft(TCHAR chTarget)
{
    size_t n = 0;
    while (n < m_data.size() && m_data[n] == chTarget)
        ++n;
    m_data.erase(0, n);
}

void CString::TrimLeft(LPCTSTR lpszTargets)
{
    const char* set = OrEmpty(lpszTargets);
    size_t n = 0;
    while (n < m_data.size() && m_data[n] != '\0' && std::strchr(set, m_data[n]) != nullptr)
        ++n;
    m_data.erase(0, n);
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int count = 0;
    for (char& c : m_data)
        if (c == chOld)
        {
            c = chNew;
            ++count;
        }
    return count;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    std::string from(OrEmpty(lpszOld));
    std::string to(OrEmpty(lpszNew));
    if (from.empty())
        return 0;
    int count = 0;
    std::string out;
    size_t pos = 0;
    for (;;)
    {
        size_t hit = m_data.find(from, pos);
        if (hit == std::string::npos)
            break;
        out.append(m_data, pos, hit - pos);
        out += to;
        pos = hit + from.size();
        ++count;
    }
    out.append(m_data, pos, std::string::npos);
    m_data.swap(out);
    return count;
}

int CString::Remove(TCHAR chRemove)
{
    size_t before = m_data.size();
    m_data.erase(std::remove(m_data.begin(), m_data.end(), chRemove), m_data.end());
    return (int)(before - m_data.size());
}

int CString::Insert(int nIndex, TCHAR ch)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    m_data.insert(m_data.begin() + nIndex, ch);
    return GetLength();
}

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    nIndex = std::clamp(nIndex, 0, GetLength());
    std::string copy(OrEmpty(pstr));
    m_data.insert((size_t)nIndex, copy);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < GetLength())
        m_data.erase((size_t)nIndex, (size_t)std::min(nCount, GetLength() - nIndex));
    return GetLength();
}

int CString::Find(TCHAR ch) const
{
    return Find(ch, 0);
}

int CString::Find(TCHAR ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= GetLength())
        return -1;
    size_t hit = m_data.find(ch, (size_t)nStart);
    return hit == std::string::npos ? -1 : (int)hit;
}

int CString::Find(LPCTSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetLength())
        return -1;
    size_t hit = m_data.find(OrEmpty(lpszSub), (size_t)nStart);
    return hit == std::string::npos ? -1 : (int)hit;
}

int CString::ReverseFind(TCHAR ch) const
{
    size_t hit = m_data.rfind(ch);
    return hit == std::string::npos ? -1 : (int)hit;
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    size_t hit = m_data.find_first_of(OrEmpty(lpszCharSet));
    return hit == std::string::npos ? -1 : (int)hit;
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    // The format may name this string's own text as an argument: build into a new buffer.
    va_list copy;
    va_copy(copy, argList);
    int needed = std::vsnprintf(nullptr, 0, OrEmpty(lpszFormat), copy);
    va_end(copy);
    if (needed < 0)
    {
        m_data.clear();
        return;
    }
    std::vector<char> buffer((size_t)needed + 1);
    std::vsnprintf(buffer.data(), buffer.size(), OrEmpty(lpszFormat), argList);
    m_data.assign(buffer.data(), (size_t)needed);
}

void CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void CString::Format(UINT nFormatID, ...)
{
    CString format;
    format.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID)
{
    const char* text = nullptr;
    int length = LoadStringA(AfxGetResourceHandle(), nID, (LPSTR)&text, 0);
    if (length <= 0 || text == nullptr)
    {
        m_data.clear();
        return FALSE;
    }
    m_data.assign(text, (size_t)length);
    return TRUE;
}

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_data.resize((size_t)nMinBufLength, '\0');
    return m_data.data();
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0 || nNewLength > GetLength())
        nNewLength = (int)strnlen(m_data.c_str(), m_data.size());
    m_data.resize((size_t)nNewLength);
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    m_data.resize((size_t)nNewLength, '\0');
    return m_data.data();
}

void CString::FreeExtra()
{
    m_data.shrink_to_fit();
}
LPTSTR CString::LockBuffer()
{
    return m_data.data();
}
void CString::UnlockBuffer()
{
}

BOOL AFXAPI operator==(const CString& s1, const CString& s2)
{
    return s1.str() == s2.str();
}
BOOL AFXAPI operator==(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) == 0;
}
BOOL AFXAPI operator==(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) == 0;
}
BOOL AFXAPI operator!=(const CString& s1, const CString& s2)
{
    return !(s1 == s2);
}
BOOL AFXAPI operator!=(const CString& s1, LPCTSTR s2)
{
    return !(s1 == s2);
}
BOOL AFXAPI operator!=(LPCTSTR s1, const CString& s2)
{
    return !(s1 == s2);
}
BOOL AFXAPI operator<(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) < 0;
}
BOOL AFXAPI operator<(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) < 0;
}
BOOL AFXAPI operator<(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) > 0;
}
BOOL AFXAPI operator>(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) > 0;
}
BOOL AFXAPI operator>(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) > 0;
}
BOOL AFXAPI operator>(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) < 0;
}
BOOL AFXAPI operator<=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) <= 0;
}
BOOL AFXAPI operator<=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) <= 0;
}
BOOL AFXAPI operator<=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) >= 0;
}
BOOL AFXAPI operator>=(const CString& s1, const CString& s2)
{
    return s1.Compare(s2) >= 0;
}
BOOL AFXAPI operator>=(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) >= 0;
}
BOOL AFXAPI operator>=(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) <= 0;
}
