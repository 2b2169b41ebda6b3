#include <mfc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Constant-initialised, so classes registered by other files' static initialisers find it.
CRuntimeClass* g_firstClass = nullptr;

// Class names longer than this are refused when loading, as the framework does.
constexpr WORD kMaxClassNameLength = 64;
} // namespace

void AfxAssertFailedLine(const char* file, int line, const char* expression)
{
    std::fprintf(stderr, "%s:%d: framework assertion failed: %s\n", file, line, expression);
    std::abort();
}

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL, NULL};
static const AFX_CLASSINIT g_initCObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass)
{
    for (CRuntimeClass* c = g_firstClass; c != nullptr; c = c->m_pNextClass)
        if (c == pNewClass)
            return;
    pNewClass->m_pNextClass = g_firstClass;
    g_firstClass = pNewClass;
}

CObject* CRuntimeClass::CreateObject()
{
    if (m_pfnCreateObject == NULL)
        return NULL;
    return (*m_pfnCreateObject)();
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* c = this; c != NULL; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD length = (WORD)std::strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << length;
    ar.Write(m_lpszClassName, length);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD schema = 0;
    WORD length = 0;
    ar >> schema >> length;
    if (length == 0 || length > kMaxClassNameLength)
        return NULL;
    if (length > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    char name[kMaxClassNameLength + 1];
    ar.EnsureRead(name, length);
    name[length] = '\0';
    if (std::memchr(name, '\0', length) != nullptr)
        return NULL;
    if (pwSchemaNum != NULL)
        *pwSchemaNum = schema;
    return FromName(name);
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (lpszClassName == NULL)
        return NULL;
    for (CRuntimeClass* c = g_firstClass; c != nullptr; c = c->m_pNextClass)
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0)
            return c;
    return NULL;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &CObject::classCObject;
}

CObject::~CObject() = default;

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void CObject::Serialize(CArchive&)
{
}
