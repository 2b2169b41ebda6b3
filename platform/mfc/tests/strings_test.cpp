#include <mfc.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(CStringTest, ConstructionAndLength)
{
    EXPECT_TRUE(CString().IsEmpty());
    EXPECT_EQ(CString((LPCTSTR) nullptr).GetLength(), 0);
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_EQ(CString("abcdef", 3), "abc");
    CString s("hello");
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s[1], 'e');
    EXPECT_EQ(s[(size_t)4], 'o');
    EXPECT_STREQ((LPCTSTR)s, "hello");
    s.SetAt(0, 'j');
    EXPECT_EQ(s, "jello");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

struct Slice
{
    const char* source;
    int first;
    int count;
    const char* mid;
    const char* left;
    const char* right;
};

class CStringSlices : public ::testing::TestWithParam<Slice>
{
};

TEST_P(CStringSlices, ClampLikeTheFramework)
{
    const Slice& c = GetParam();
    CString s(c.source);
    EXPECT_EQ(s.Mid(c.first, c.count), c.mid);
    EXPECT_EQ(s.Left(c.count), c.left);
    EXPECT_EQ(s.Right(c.count), c.right);
}

INSTANTIATE_TEST_SUITE_P(Table, CStringSlices,
                         ::testing::Values(Slice{"abcdef", 1, 3, "bcd", "abc", "def"},
                                           Slice{"abcdef", 4, 10, "ef", "abcdef", "abcdef"},
                                           Slice{"abcdef", 6, 1, "", "a", "f"},
                                           Slice{"abcdef", -2, 2, "ab", "ab", "ef"},
                                           Slice{"abcdef", 2, -1, "", "", ""},
                                           Slice{"", 0, 3, "", "", ""}));

TEST(CStringTest, MidWithoutCountRunsToTheEnd)
{
    EXPECT_EQ(CString("abcdef").Mid(2), "cdef");
    EXPECT_EQ(CString("abcdef").Mid(9), "");
}

TEST(CStringTest, Finding)
{
    CString s("c:\\art\\logo.wmf");
    EXPECT_EQ(s.Find('\\'), 2);
    EXPECT_EQ(s.Find('\\', 3), 6);
    EXPECT_EQ(s.Find('q'), -1);
    EXPECT_EQ(s.Find("logo"), 7);
    EXPECT_EQ(s.Find("art", 4), -1);
    EXPECT_EQ(s.ReverseFind('\\'), 6);
    EXPECT_EQ(s.ReverseFind('#'), -1);
    EXPECT_EQ(s.FindOneOf(".:"), 1);
    EXPECT_EQ(s.Find('c', 99), -1);
    EXPECT_EQ(CString("a1b2").SpanIncluding("a1"), "a1");
    EXPECT_EQ(CString("name;rest").SpanExcluding(";"), "name");
}

TEST(CStringTest, CaseAndTrimming)
{
    CString s("  Mixed Case\t\r\n");
    s.TrimLeft();
    EXPECT_EQ(s, "Mixed Case\t\r\n");
    s.TrimRight();
    EXPECT_EQ(s, "Mixed Case");
    s.MakeLower();
    EXPECT_EQ(s, "mixed case");
    s.MakeUpper();
    EXPECT_EQ(s, "MIXED CASE");
    CString t("xx-value-xx");
    t.TrimLeft('x');
    t.TrimRight("x-");
    EXPECT_EQ(t, "-value");
    // Bytes beyond ASCII stay as they are.
    CString accented("\xC3\xA9T\xC3\xA9");
    accented.MakeLower();
    EXPECT_EQ(accented, "\xC3\xA9t\xC3\xA9");
    CString r("abc");
    r.MakeReverse();
    EXPECT_EQ(r, "cba");
}

TEST(CStringTest, Comparisons)
{
    CString a("apple"), b("banana");
    EXPECT_TRUE(a < b);
    EXPECT_TRUE(b > "apple");
    EXPECT_TRUE("apple" == a);
    EXPECT_TRUE(a != "Apple");
    EXPECT_TRUE(a <= "apple" && a >= "apple");
    EXPECT_EQ(a.Compare("apple"), 0);
    EXPECT_LT(a.Compare("apples"), 0);
    EXPECT_GT(b.Compare("apple"), 0);
    EXPECT_EQ(a.CompareNoCase("APPLE"), 0);
    EXPECT_LT(a.CompareNoCase("B"), 0);
    // Bytes compare unsigned: a CP1252 letter sorts after ASCII.
    EXPECT_GT(CString("\xE9").Compare("z"), 0);
}

TEST(CStringTest, Concatenation)
{
    CString s("a");
    s += "b";
    s += 'c';
    s += CString("d");
    EXPECT_EQ(s, "abcd");
    EXPECT_EQ(s + "e", "abcde");
    EXPECT_EQ("0" + s, "0abcd");
    EXPECT_EQ('<' + s + '>', "<abcd>");
    s += (LPCTSTR)s; // its own text
    EXPECT_EQ(s, "abcdabcd");
    s = s.Mid(2);
    EXPECT_EQ(s, "cdabcd");
    s = (LPCTSTR)s + 1;
    EXPECT_EQ(s, "dabcd");
}

TEST(CStringTest, ReplaceRemoveInsertDelete)
{
    CString s("a-b-c");
    EXPECT_EQ(s.Replace('-', '+'), 2);
    EXPECT_EQ(s, "a+b+c");
    EXPECT_EQ(s.Replace("+", "::"), 2);
    EXPECT_EQ(s, "a::b::c");
    EXPECT_EQ(s.Remove(':'), 4);
    EXPECT_EQ(s, "abc");
    s.Insert(1, "XY");
    s.Insert(99, '!');
    EXPECT_EQ(s, "aXYbc!");
    s.Delete(1, 2);
    EXPECT_EQ(s, "abc!");
    s.Delete(3, 50);
    EXPECT_EQ(s, "abc");
}

TEST(CStringTest, Format)
{
    CString s;
    s.Format("%d %s %.2f %04d", 42, "x", 1.5, 7);
    EXPECT_EQ(s, "42 x 1.50 0007");
    s.Format("%s and more", (LPCTSTR)s); // its own text as an argument
    EXPECT_EQ(s, "42 x 1.50 0007 and more");
    std::string big(5000, 'z');
    s.Format("[%s]", big.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
}

TEST(CStringTest, BufferAccess)
{
    CString s("ab");
    char* buffer = s.GetBuffer(10);
    std::strcpy(buffer, "filled in");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "filled in");
    buffer = s.GetBuffer(3);
    buffer[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_EQ(s, "fi");
    buffer = s.GetBufferSetLength(4);
    std::memcpy(buffer, "wxyz", 4);
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "wxy");
}

TEST(CStringTest, LoadStringFromTheStringTable)
{
    static const w32::StringResource table[] = {{61001, "File: %s does not exist."}};
    w32::RegisterStrings(GetModuleHandleA(NULL), table, 1);
    CString s;
    EXPECT_TRUE(s.LoadString(61001));
    EXPECT_EQ(s, "File: %s does not exist.");
    CString f;
    f.Format(61001, "a.ppz");
    EXPECT_EQ(f, "File: a.ppz does not exist.");
    EXPECT_FALSE(s.LoadString(61002));
    EXPECT_TRUE(s.IsEmpty());
}
