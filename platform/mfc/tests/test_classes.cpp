#include "test_classes.h"

namespace
{
int g_live = 0;
}

int LiveTestObjects()
{
    return g_live;
}

IMPLEMENT_SERIAL(CTestItem, CObject, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CTestDerived, CTestItem, VERSIONABLE_SCHEMA | 1001)
IMPLEMENT_SERIAL(CTestSheet, CObject, 2)
IMPLEMENT_DYNCREATE(CTestDynamic, CObject)

CTestItem::CTestItem()
{
    ++g_live;
}
CTestItem::CTestItem(LPCTSTR name) : m_name(name)
{
    ++g_live;
}
CTestItem::~CTestItem()
{
    POSITION pos = m_children.GetHeadPosition();
    while (pos != NULL)
        delete m_children.GetNext(pos);
    --g_live;
}

void CTestItem::AddChild(CTestItem* child)
{
    child->m_parent = this;
    m_children.AddTail(child);
}

void CTestItem::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_name << m_value << m_ratio;
        ar.WriteObject(m_parent);
        m_children.Serialize(ar);
    }
    else
    {
        ar >> m_name >> m_value >> m_ratio;
        // A parent is held, not owned: it must be an object read before.
        CObject* parent = ar.ReadObject(RUNTIME_CLASS(CTestItem));
        if (ar.WasLastObjectNew())
        {
            delete parent;
            AfxThrowArchiveException(CArchiveException::badIndex);
        }
        m_parent = (CTestItem*)parent;
        DWORD count = ar.ReadCount(2);
        while (count-- > 0)
        {
            CObject* child = ar.ReadObject(RUNTIME_CLASS(CTestItem));
            if (child != NULL && !ar.WasLastObjectNew())
                AfxThrowArchiveException(CArchiveException::badIndex);
            if (child != NULL)
                m_children.AddTail(child);
        }
    }
}

CTestDerived::CTestDerived() = default;

void CTestDerived::Serialize(CArchive& ar)
{
    CTestItem::Serialize(ar);
    if (ar.IsStoring())
        ar << m_flags;
    else
        ar >> m_flags;
}

CTestSheet::CTestSheet()
{
    ++g_live;
}
CTestSheet::~CTestSheet()
{
    for (int i = 0; i < m_slots.GetSize(); i++)
        delete m_slots[i];
    --g_live;
}

void CTestSheet::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_title << m_kind;
        m_slots.Serialize(ar);
        m_numbers.Serialize(ar);
    }
    else
    {
        ar >> m_title >> m_kind;
        DWORD count = ar.ReadCount(2);
        for (DWORD i = 0; i < count; i++)
        {
            CObject* slot = ar.ReadObject(RUNTIME_CLASS(CTestItem));
            if (slot != NULL && !ar.WasLastObjectNew())
                AfxThrowArchiveException(CArchiveException::badIndex);
            m_slots.Add(slot);
        }
        m_numbers.Serialize(ar);
    }
}

CTestDynamic::CTestDynamic()
{
    ++g_live;
}
CTestDynamic::~CTestDynamic()
{
    --g_live;
}

std::vector<BYTE> StoreObject(const CObject* object)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteObject(object);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBytes(), file.GetBytes() + file.GetLength());
}

CObject* LoadObject(const std::vector<BYTE>& bytes, const CRuntimeClass* expected)
{
    CMemFile file(bytes.data(), (UINT)bytes.size());
    CArchive ar(&file, CArchive::load);
    CObject* object = ar.ReadObject(expected);
    ar.Close();
    return object;
}
