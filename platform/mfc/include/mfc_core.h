// Object model: CObject, CRuntimeClass and the DYNAMIC / DYNCREATE / SERIAL families.
#pragma once

#include <win32.h>

#include <cstddef>

#ifndef _T
#define _T(x) x
#endif
#ifndef _TEXT
#define _TEXT(x) x
#endif
typedef char TCHAR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
#ifndef _MAX_PATH
#define _MAX_PATH 260
#endif

#define AFXAPI
#define AFX_CDECL
#define AFX_DATA
#define AFX_STATIC static

// A failed framework assertion is a programming error: it reports the place and aborts, in
// every build, rather than running on over corrupted memory.
[[noreturn]] void AfxAssertFailedLine(const char* file, int line, const char* expression);
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#define ASSERT_VALID(p) ASSERT((p) != NULL)
#define TRACE(...) ((void)0)
#define TRACE0(s) ((void)0)
#define UNUSED(x) ((void)(x))
#define UNUSED_ALWAYS(x) ((void)(x))

class CObject;
class CArchive;
struct CRuntimeClass;

// A class's schema with this bit set accepts any stored schema; the stored one is handed to
// Serialize through CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serializable
    CObject* (*m_pfnCreateObject)(); // null: cannot be created by name
    CRuntimeClass* m_pBaseClass;

    // A new default-constructed object, owned by the caller; null when the class has no
    // factory.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // Writes the class as the archive's new-class record: WORD schema, WORD name length, name.
    void Store(CArchive& ar) const;
    // Reads that record and looks the class up by name; null when the name is empty, too long
    // or names no registered class (CArchiveException endOfFile when the record is cut short).
    // *pwSchemaNum gets the schema.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);

    // The registered class of that name (exact, case-sensitive), or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);

    CRuntimeClass* m_pNextClass; // registry chain
};

// Adds a class to the registry used by loading by name (IMPLEMENT_* do it at start-up).
struct AFX_CLASSINIT
{
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject
{
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject();

    BOOL IsSerializable() const;
    // True when the object's class is pClass or derived from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    virtual void Serialize(CArchive& ar);

    static CRuntimeClass classCObject;
    static CObject* PASCAL CreateObject() { return NULL; }

protected:
    CObject() {}
    // Copies carry no framework state; derived copy constructors copy their own members.
    CObject(const CObject&) {}
    CObject& operator=(const CObject&) { return *this; }
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    virtual CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* PASCAL CreateObject();

// Also declares the typed extraction operator: `ar >> pProject` reads an object reference
// restricted to the class and its subclasses.
#define DECLARE_SERIAL(class_name)                                                                 \
    DECLARE_DYNCREATE(class_name)                                                                  \
    friend CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb);

#define AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, pfnNew)                  \
    CRuntimeClass class_name::class##class_name = {                                                \
        #class_name, (int)sizeof(class_name),        (UINT)(wSchema),                              \
        pfnNew,      RUNTIME_CLASS(base_class_name), NULL};                                        \
    static const AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                 \
    CRuntimeClass* class_name::GetRuntimeClass() const                                             \
    {                                                                                              \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* PASCAL class_name::CreateObject()                                                     \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                     \
    CObject* PASCAL class_name::CreateObject()                                                     \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    AFX_IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, wSchema, class_name::CreateObject)    \
    CArchive& AFXAPI operator>>(CArchive& ar, class_name*& pOb)                                    \
    {                                                                                              \
        pOb = (class_name*)ar.ReadObject(RUNTIME_CLASS(class_name));                               \
        return ar;                                                                                 \
    }
