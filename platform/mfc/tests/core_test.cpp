// Run-time classes, loading classes by name, and the exception macros.
#include "test_classes.h"

#include <gtest/gtest.h>

#include <memory>

TEST(RuntimeClass, NamesSchemasAndBases)
{
    CRuntimeClass* item = RUNTIME_CLASS(CTestItem);
    EXPECT_STREQ(item->m_lpszClassName, "CTestItem");
    EXPECT_EQ(item->m_wSchema, VERSIONABLE_SCHEMA | 1001);
    EXPECT_EQ(item->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(RUNTIME_CLASS(CTestDerived)->m_pBaseClass, item);
    EXPECT_EQ(RUNTIME_CLASS(CTestDynamic)->m_wSchema, 0xFFFFu);
    EXPECT_EQ(RUNTIME_CLASS(CFileException)->m_pBaseClass, RUNTIME_CLASS(CException));
}

TEST(RuntimeClass, KindOfCountsDerivedClasses)
{
    CTestDerived derived;
    CTestItem item;
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CTestDerived)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CTestItem)));
    EXPECT_TRUE(derived.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(item.IsKindOf(RUNTIME_CLASS(CTestDerived)));
    EXPECT_FALSE(item.IsKindOf(RUNTIME_CLASS(CTestSheet)));
    EXPECT_EQ(derived.GetRuntimeClass(), RUNTIME_CLASS(CTestDerived));
    EXPECT_TRUE(item.IsSerializable());
    CTestDynamic dynamic;
    EXPECT_FALSE(dynamic.IsSerializable());
}

TEST(RuntimeClass, RegistryFindsClassesByExactName)
{
    EXPECT_EQ(CRuntimeClass::FromName("CTestItem"), RUNTIME_CLASS(CTestItem));
    EXPECT_EQ(CRuntimeClass::FromName("CObList"), RUNTIME_CLASS(CObList));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("ctestitem"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CTestItem "), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST(RuntimeClass, FactoriesOnlyWhereDeclared)
{
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CTestDerived)->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetRuntimeClass(), RUNTIME_CLASS(CTestDerived));
    std::unique_ptr<CObject> dynamic(RUNTIME_CLASS(CTestDynamic)->CreateObject());
    EXPECT_TRUE(dynamic);
    EXPECT_EQ(RUNTIME_CLASS(CException)->CreateObject(), nullptr);
    EXPECT_EQ(RUNTIME_CLASS(CObject)->CreateObject(), nullptr);
}

namespace
{
int ThrowAndCatch(int cause)
{
    int seen = -1;
    TRY
    {
        AfxThrowArchiveException(cause);
    }
    CATCH(CFileException, e)
    {
        seen = 100;
    }
    AND_CATCH(CArchiveException, e)
    {
        seen = e->m_cause;
    }
    END_CATCH
    return seen;
}
} // namespace

TEST(Exceptions, MacrosPickTheHandlerAndDeleteTheException)
{
    // The sanitizer build reports a leak or a double delete here if either is wrong.
    EXPECT_EQ(ThrowAndCatch(CArchiveException::badClass), CArchiveException::badClass);
}

TEST(Exceptions, DeleteInsideAHandlerIsSafe)
{
    bool caught = false;
    TRY
    {
        AfxThrowFileException(CFileException::diskFull, 28, "x.ppz");
    }
    CATCH(CFileException, e)
    {
        caught = e->m_cause == CFileException::diskFull && e->m_lOsError == 28 &&
                 e->m_strFileName == "x.ppz";
        e->Delete();
    }
    END_CATCH
    EXPECT_TRUE(caught);
}

TEST(Exceptions, ThrowLastHandsTheSameExceptionOn)
{
    CException* inner = nullptr;
    CException* outer = nullptr;
    TRY{TRY{AfxThrowMemoryException();
}
CATCH_ALL(e)
{
    inner = e;
    THROW_LAST();
}
END_CATCH_ALL
}
CATCH(CMemoryException, e)
{
    outer = e;
}
END_CATCH
EXPECT_NE(inner, nullptr);
EXPECT_EQ(inner, outer);
}

TEST(Exceptions, PlainCatchDeletesWithDelete)
{
    try
    {
        AfxThrowArchiveException(CArchiveException::endOfFile, "f.sty");
    }
    catch (CException* e)
    {
        char text[128];
        ASSERT_TRUE(e->GetErrorMessage(text, sizeof(text)));
        EXPECT_NE(std::string(text).find("f.sty"), std::string::npos);
        EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
        e->Delete();
    }
}

TEST(Exceptions, StackExceptionsAreNotDeleted)
{
    CFileException onStack(CFileException::fileNotFound);
    onStack.m_bAutoDelete = FALSE;
    onStack.Delete(); // must not free a stack object
    EXPECT_EQ(onStack.m_cause, CFileException::fileNotFound);
}
