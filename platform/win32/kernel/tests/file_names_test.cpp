#include <win32.h>

#include "platform/win32/testing/scratch_folder.h"

#include <gtest/gtest.h>

namespace
{

using w32test::CScratchFolder;

struct WildcardCase
{
    const char* pattern;
    const char* name;
    bool matches;
};

void PrintTo(const WildcardCase& c, std::ostream* os)
{
    *os << "'" << c.pattern << "' on '" << c.name << "'";
}

class Wildcards : public ::testing::TestWithParam<WildcardCase>
{
};

TEST_P(Wildcards, MatchAsWindowsDoes)
{
    const WildcardCase& c = GetParam();
    EXPECT_EQ(w32::MatchFileName(c.name, c.pattern), c.matches)
        << "pattern '" << c.pattern << "' name '" << c.name << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Wildcards,
    ::testing::Values(
        // Everything.
        WildcardCase{"*", "abc", true}, WildcardCase{"*", ".", true},
        WildcardCase{"*.*", "abc", true}, WildcardCase{"*.*", "a.b.c", true},
        WildcardCase{"*.*", "..", true}, WildcardCase{"*", "", true},
        // Extensions, any case.
        WildcardCase{"*.8BF", "blur.8bf", true}, WildcardCase{"*.8bf", "BLUR.8BF", true},
        WildcardCase{"*.8bf", "blur.8bfx", false}, WildcardCase{"*.8bf", "blur8bf", false},
        WildcardCase{"*.sty", "a.b.sty", true}, WildcardCase{"*.sty", ".sty", true},
        WildcardCase{"*.sty", "x.sty.bak", false}, WildcardCase{"*.jp*", "sky.jpeg", true},
        WildcardCase{"*.jp*", "sky.jpg", true}, WildcardCase{"*.jp*", "sky.png", false},
        // A trailing dot or ".*" also takes names without any dot.
        WildcardCase{"*.", "readme", true}, WildcardCase{"*.", "readme.txt", false},
        WildcardCase{"readme.*", "readme", true}, WildcardCase{"readme.", "README", true},
        WildcardCase{"readme.*", "readme.md", true}, WildcardCase{"readme.*", "readmes", false},
        // '?' is one character, or none before a dot or the end.
        WildcardCase{"a?c", "abc", true}, WildcardCase{"a?c", "ac", false},
        WildcardCase{"a?c", "abbc", false}, WildcardCase{"a??", "a", true},
        WildcardCase{"a??", "abc", true}, WildcardCase{"a??", "abcd", false},
        WildcardCase{"file?.txt", "file.txt", true}, WildcardCase{"file?.txt", "file1.txt", true},
        WildcardCase{"file?.txt", "file12.txt", false}, WildcardCase{"a?c", "a.c", false},
        WildcardCase{"?", "\xC3\xA9", true}, // one character of two bytes
        // Plain names compare without case.
        WildcardCase{"Kiln.ini", "kiln.INI", true}, WildcardCase{"Kiln.ini", "kiln.ini2", false},
        WildcardCase{"Kiln.ini", "Kiln", false},
        // Stars anywhere, backtracking.
        WildcardCase{"a*b*c", "aXbYc", true}, WildcardCase{"a*b*c", "aXbY", false},
        WildcardCase{"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
        WildcardCase{"*ab", "ab", true}, WildcardCase{"**", "x", true},
        WildcardCase{"", "x", false}, WildcardCase{"", "", true}));

TEST(MatchFileName, NullArgumentsDoNotMatch)
{
    EXPECT_FALSE(w32::MatchFileName(nullptr, "*"));
    EXPECT_FALSE(w32::MatchFileName("a", nullptr));
}

TEST(ResolvePath, ExactPathsAreKept)
{
    CScratchFolder dir;
    dir.MakeFolder("Images");
    dir.WriteFile("Images/Sky.TGA", "x");
    std::string out;
    EXPECT_TRUE(w32::ResolvePath((dir / "Images/Sky.TGA").c_str(), &out));
    EXPECT_EQ(out, dir / "Images/Sky.TGA");
}

TEST(ResolvePath, BackslashesAndWrongCaseFindTheEntry)
{
    CScratchFolder dir;
    dir.MakeFolder("Images/Brushes");
    dir.WriteFile("Images/Brushes/Soft.brs", "x");
    std::string out;
    std::string given = dir.Path() + "\\images\\BRUSHES\\soft.BRS";
    EXPECT_TRUE(w32::ResolvePath(given.c_str(), &out));
    EXPECT_EQ(out, dir / "Images/Brushes/Soft.brs");

    // A folder with a trailing separator.
    EXPECT_TRUE(w32::ResolvePath((dir.Path() + "/IMAGES/").c_str(), &out));
    EXPECT_EQ(out, dir / "Images/");
}

TEST(ResolvePath, AmbiguousOrMissingNamesStayAsGiven)
{
    CScratchFolder dir;
    dir.WriteFile("Notes.txt", "1");
    dir.WriteFile("NOTES.TXT", "2");
    dir.MakeFolder("Data");
    std::string out;
    EXPECT_FALSE(w32::ResolvePath((dir / "notes.txt").c_str(), &out));
    EXPECT_EQ(out, dir / "notes.txt");

    // A missing file in a folder of the wrong case: the folder is found, the name kept.
    EXPECT_FALSE(w32::ResolvePath((dir.Path() + "\\data\\New.ini").c_str(), &out));
    EXPECT_EQ(out, dir / "Data/New.ini");

    // Below a missing folder nothing is looked up.
    EXPECT_FALSE(w32::ResolvePath((dir / "gone/DATA/x").c_str(), &out));
    EXPECT_EQ(out, dir / "gone/DATA/x");
}

TEST(ResolvePath, RelativePathsResolveInTheCurrentFolder)
{
    CScratchFolder dir;
    dir.MakeFolder("Sub");
    dir.WriteFile("Sub/File.dat", "x");
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::string out;
    EXPECT_TRUE(w32::ResolvePath("sub\\file.DAT", &out));
    EXPECT_EQ(out, "Sub/File.dat");
    EXPECT_TRUE(w32::ResolvePath(".\\SUB\\..\\sub\\FILE.dat", &out));
    EXPECT_EQ(out, "./Sub/../Sub/File.dat");
    ASSERT_EQ(chdir(saved), 0);
}

TEST(ResolvePath, EmptyAndNull)
{
    std::string out = "unchanged";
    EXPECT_FALSE(w32::ResolvePath(nullptr, &out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(w32::ResolvePath("", &out));
    EXPECT_TRUE(w32::ResolvePath("/", &out));
    EXPECT_EQ(out, "/");
}

} // namespace
