// Persistent classes for the archive tests and the archive fuzz target. They own what they
// read the way a careful model does: a child must be a new object, never a reference to one
// that is already held, and a parent (held, not owned) must be one read before, so a hostile
// stream can make neither two owners of one object nor an object without one.
#pragma once

#include <mfc.h>

#include <vector>

// Live objects of the test classes, so tests can see that nothing leaked.
int LiveTestObjects();

class CTestItem : public CObject
{
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem();
    explicit CTestItem(LPCTSTR name);
    ~CTestItem() override;

    void AddChild(CTestItem* child); // takes ownership; sets the child's parent
    void Serialize(CArchive& ar) override;

    CString m_name;
    LONG m_value = 0;
    double m_ratio = 0.0;
    CTestItem* m_parent = nullptr; // not owned
    CObList m_children;            // owned
};

class CTestDerived : public CTestItem
{
    DECLARE_SERIAL(CTestDerived)
public:
    CTestDerived();
    void Serialize(CArchive& ar) override;

    WORD m_flags = 0;
};

// Not versionable: schema 2 exactly.
class CTestSheet : public CObject
{
    DECLARE_SERIAL(CTestSheet)
public:
    CTestSheet();
    ~CTestSheet() override;
    void Serialize(CArchive& ar) override;

    CString m_title;
    BYTE m_kind = 0;
    CObArray m_slots; // owned, null slots allowed
    CDWordArray m_numbers;
};

// Known by name, but not serializable.
class CTestDynamic : public CObject
{
    DECLARE_DYNCREATE(CTestDynamic)
public:
    CTestDynamic();
    ~CTestDynamic() override;
};

// Archive helpers over memory files.
std::vector<BYTE> StoreObject(const CObject* object);
// Reads one object of the class from the bytes; the result is owned by the caller.
CObject* LoadObject(const std::vector<BYTE>& bytes, const CRuntimeClass* expected);
