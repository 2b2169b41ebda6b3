#include "kiln/color/color_books.h"

#include "kiln/color/color_conversion.h"
#include "kiln/color/tests/color_test_support.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/paths.h"
#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Values = std::array<int, 4>;

Values ValuesOf(const CColor& color)
{
    return {color.GetChannel(0), color.GetChannel(1), color.GetChannel(2), color.GetChannel(3)};
}

// A book with every keyword; its entries carry CMYK then RGB values.
const char* const FULL_BOOK = "ACF 1.0\n"
                              "Kiln Test Process Colors\n"
                              "LibraryVersion: 2.0\n"
                              "Copyright: (c) Kiln test suite\n"
                              "AboutMessage: First line.\n"
                              "Second line.\n"
                              "Names: Full\n"
                              "Rows: 3\n"
                              "Entries: 4\n"
                              "Prefix: K\n"
                              "Suffix: CV\n"
                              "Models: CMYK RGB\n"
                              "Data:\n"
                              "0.5 0 0 0 0.5 0.8 0.9 Cyan 50\n"
                              "0 1 0 0 0.9 0 0.5 Magenta\n"
                              "0 0 1 0.25 1 1 0 Yellow Quarter Black\n"
                              "1 1 1 1 0 0 0 Registration\n";

class ColorBooksTest : public ::testing::Test
{
protected:
    ColorBooksTest() : m_folder("books")
    {
        color_test::ClearMessages();
        color_test::FillLinearCmyToRgb(&g_separationTables.m_cmyToRgb);
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(kiln_test::WriteFileText(path, text));
        return path;
    }

    color_test::SeparationTablesGuard m_guard;
    kiln_test::CScratchFolder m_folder;
};

TEST_F(ColorBooksTest, ABookParsedIntoNamedCmykColours)
{
    Write("process.acf", FULL_BOOK);
    CColorBooks books(m_folder.Path().c_str());
    ASSERT_EQ(books.IsLoaded(), 1);
    ASSERT_EQ(books.GetBookCount(), 1);
    EXPECT_TRUE(color_test::Messages().empty());
    EXPECT_STREQ(books.GetTitle(), "Kiln Test Process Colors");
    EXPECT_STREQ(books.GetNotice(), "(c) Kiln test suite");
    EXPECT_STREQ(books.GetAboutMessage(), "First line.Second line.");
    EXPECT_STREQ(books.GetPrefix(), " K");
    EXPECT_STREQ(books.GetSuffix(), " CV");
    EXPECT_EQ(books.GetRows(), 3);
    ASSERT_EQ(books.GetModelCount(), 2);
    EXPECT_STREQ(books.GetModelName(0), "CMYK");
    EXPECT_STREQ(books.GetModelName(1), "RGB");
    EXPECT_EQ(books.GetModelChannels(0), 4);
    EXPECT_EQ(books.GetModelChannels(1), 3);
    EXPECT_EQ(books.GetCmykModel(), 0);

    ASSERT_EQ(books.GetEntryCount(), 4);
    struct Entry
    {
        const char* name;
        Values percent;
    };
    const Entry entries[] = {{"Cyan 50", {50, 0, 0, 0}},
                             {"Magenta", {0, 100, 0, 0}},
                             {"Yellow Quarter Black", {0, 0, 100, 25}},
                             {"Registration", {100, 100, 100, 100}}};
    for (int i = 0; i < 4; ++i)
    {
        CNamedColor* entry = books.GetEntryAt(i);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->GetName(), entries[i].name);
        EXPECT_EQ(ValuesOf(entry->GetColor()), entries[i].percent) << entries[i].name;
    }
    EXPECT_EQ(books.GetEntryAt(4), nullptr);
    EXPECT_EQ(books.GetEntryAt(-1), nullptr);

    char text[256];
    books.GetEntryName(1, text, sizeof text);
    EXPECT_STREQ(text, "Magenta");
    // The prefix keeps the blank after its keyword.
    books.GetEntryDisplayName(0, text, sizeof text);
    EXPECT_STREQ(text, " K Cyan 50  CV");
    // Row 0 of column 1 is entry 3.
    books.SetColumn(1);
    books.GetEntryName(0, text, sizeof text);
    EXPECT_STREQ(text, "Registration");
    books.GetEntryName(1, text, sizeof text);
    EXPECT_STREQ(text, "");
    books.SetColumn(0);

    // 50 % cyan is the internal CMYK value 127, and shows through the separation model.
    CColor color(9, 9, 9, 9);
    books.GetEntryColor(&color, 0, COLOR_MODE_CMYK);
    EXPECT_EQ(ValuesOf(color), (Values{127, 0, 0, 0}));
    books.GetEntryColor(&color, 0, COLOR_MODE_RGB);
    std::uint16_t r, g, b;
    CmykToRgb(127, 0, 0, 0, &r, &g, &b);
    EXPECT_EQ(ValuesOf(color), (Values{r, g, b, 0}));
    books.GetEntryColor(&color, 3, COLOR_MODE_GRAY);
    EXPECT_EQ(color.GetChannel(0), 0);
    books.GetEntryColor(&color, 9, COLOR_MODE_RGB);
    EXPECT_EQ(ValuesOf(color), (Values{0, 0, 0, 0}));

    char title[64];
    books.ReadBookTitle(0, title, sizeof title);
    EXPECT_STREQ(title, "Kiln Test Process Colors");
    books.ReadBookTitle(1, title, sizeof title);
    EXPECT_STREQ(title, "");
}

TEST_F(ColorBooksTest, ModelOrderDecidesWhichValuesAreCmyk)
{
    struct Case
    {
        const char* models;
        const char* data;
        Values percent;
        const char* name;
        int beeps;
    };
    const Case cases[] = {
        {"CMYK RGB", "0.1 0.2 0.3 0.4 9 9 9 First", {10, 20, 30, 40}, "First", 0},
        {"RGB CMYK", "9 9 9 0.1 0.2 0.3 0.4 First", {10, 20, 30, 40}, "First", 0},
        {"XYZ CMYK RGB", "9 9 9 0.5 0 0 1 8 8 8 Name", {50, 0, 0, 100}, "Name", 0},
        // Without CMYK the first four values are taken, the rest of model 0 skipped after.
        {"RGB XYZ", "0.1 0.2 0.3 0.4 9 9 9 Six", {10, 20, 30, 40}, "Six", 0},
        // An unknown model beeps and takes no values.
        {"LAB CMYK", "0.01 0.02 0.03 0.04 Odd", {1, 2, 3, 4}, "Odd", 1},
    };
    for (const Case& c : cases)
    {
        color_test::ClearMessages();
        std::string text = std::string("ACF 1.0 Models\nModels: ") + c.models +
                           "\nEntries: 1\nRows: 4\nData:\n" + c.data + "\n";
        std::string path = Write("models.acf", text);
        CColorBooks books(m_folder.Path().c_str());
        ASSERT_EQ(books.GetEntryCount(), 1) << c.models;
        EXPECT_EQ(ValuesOf(books.GetEntryAt(0)->GetColor()), c.percent) << c.models;
        EXPECT_STREQ(books.GetEntryAt(0)->GetName(), c.name) << c.models;
        EXPECT_EQ(color_test::BeepCount(), c.beeps) << c.models;
    }
}

TEST_F(ColorBooksTest, ModelsAreCappedAndNamesCut)
{
    CColorBooks books("");
    books.ParseModels("RGB RGB RGB RGB RGB RGB RGB RGB RGB RGB CMYK XYZ");
    EXPECT_EQ(books.GetModelCount(), MAX_COLOR_MODELS);
    EXPECT_EQ(books.GetCmykModel(), 0); // the CMYK name was the eleventh
    books.ParseModels("AVeryLongModelName CMYK");
    EXPECT_EQ(books.GetModelCount(), 2);
    EXPECT_STREQ(books.GetModelName(0), "AVeryLongMo");
    EXPECT_EQ(books.GetModelChannels(0), 0);
    EXPECT_EQ(books.GetCmykModel(), 1);

    // The same through a file with twelve models: every entry value is still found.
    color_test::ClearMessages();
    std::string text = "ACF 1.0 Many\nModels: XYZ XYZ XYZ XYZ XYZ XYZ XYZ XYZ XYZ CMYK RGB RGB\n"
                       "Entries: 1\nData:\n";
    for (int i = 0; i < 9 * 3; ++i)
        text += "7 ";
    text += "0.2 0.4 0.6 0.8 Tenth\n";
    Write("many.acf", text);
    CColorBooks fromFile(m_folder.Path().c_str());
    ASSERT_EQ(fromFile.GetEntryCount(), 1);
    EXPECT_EQ(ValuesOf(fromFile.GetEntryAt(0)->GetColor()), (Values{20, 40, 60, 80}));
    EXPECT_STREQ(fromFile.GetEntryAt(0)->GetName(), "Tenth");
    EXPECT_EQ(fromFile.GetModelCount(), MAX_COLOR_MODELS);
}

TEST_F(ColorBooksTest, GridRowsColumnsAndPrefixSearch)
{
    std::string text = "ACF 1.0 Grid\nRows: 7\nEntries: 30\nModels: CMYK\nData:\n";
    for (int i = 0; i < 30; ++i)
        text += "0 0 0 0 Entry" + std::to_string(i) + "\n";
    Write("grid.acf", text);
    CColorBooks books(m_folder.Path().c_str());
    ASSERT_EQ(books.GetEntryCount(), 30);
    books.SetColumn(2);
    char name[64];
    books.GetEntryName(3, name, sizeof name);
    EXPECT_STREQ(name, "Entry17");

    int row = -1;
    EXPECT_EQ(books.FindEntryByPrefix("Entry24", &row), 1);
    EXPECT_EQ(books.GetColumn(), 3);
    EXPECT_EQ(row, 3);
    // Found in the shown column: the grid does not move.
    EXPECT_EQ(books.FindEntryByPrefix("Entry22", &row), 0);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(books.FindEntryByPrefix("Nothing", &row), 0);
    EXPECT_EQ(books.GetColumn(), 3);
}

TEST_F(ColorBooksTest, RowsZeroNeverDivides)
{
    for (const char* rows : {"Rows: 0\n", "Rows: -4\n", ""})
    {
        std::string text = std::string("ACF 1.0 No rows\n") + rows +
                           "Entries: 3\nData:\n0 0 0 0 A\n0 0 0 0 B\n0 0 0 0 Cee\n";
        Write("rows.acf", text);
        CColorBooks books(m_folder.Path().c_str());
        ASSERT_EQ(books.GetEntryCount(), 3) << rows;
        EXPECT_EQ(books.GetRows(), 1) << rows;
        int row = -1;
        EXPECT_EQ(books.FindEntryByPrefix("Ce", &row), 1);
        EXPECT_EQ(books.GetColumn(), 2);
        EXPECT_EQ(row, 0);
    }
}

TEST_F(ColorBooksTest, InvalidHeadersStillLoadButSayNo)
{
    struct Case
    {
        const char* header;
        int entries;
    };
    // A header without version takes the next token as its version, as formatted input does.
    const Case cases[] = {
        {"ACX 1.0 Wrong tag\n", 1}, {"ACF 2.0 Wrong version\n", 1}, {"ACF\n", 0}, {"", 0}};
    for (const Case& c : cases)
    {
        Write("header.acf", std::string(c.header) + "Entries: 1\nData:\n0 0 0 0.5 Half\n");
        CColorBooks books(m_folder.Path().c_str());
        char title[64] = "stale";
        books.ReadBookTitle(0, title, sizeof title);
        EXPECT_STREQ(title, "") << c.header;
        EXPECT_EQ(books.SelectBook(0), 0) << c.header;
        ASSERT_EQ(books.GetEntryCount(), c.entries) << c.header;
        if (c.entries)
        {
            EXPECT_EQ(books.GetEntryAt(0)->GetColor().GetChannel(3), 50) << c.header;
        }
    }
    // A valid header's title in the book list is cut to 49 characters.
    Write("header.acf", "ACF 1.0 " + std::string(80, 't') + "\nEntries: 0\nData:\n");
    CColorBooks books(m_folder.Path().c_str());
    char title[256];
    books.ReadBookTitle(0, title, sizeof title);
    EXPECT_EQ(std::string(title), std::string(49, 't'));
    EXPECT_EQ(books.SelectBook(0), 1);
}

TEST_F(ColorBooksTest, LinesAndTextsAreBounded)
{
    std::string longName(150, 'n');
    std::string about = "ACF 1.0 Bounds\r\nAboutMessage: ";
    for (int i = 0; i < 40; ++i)
        about += "This line has twenty.\r\n"; // 21 characters, counted as 22
    about += "Names: ignored\r\nCopyright: " + std::string(400, 'c') + "\r\n";
    about += "Prefix: " + std::string(80, 'p') + "\r\nEntries: 2\r\nData:\r\n";
    about += "0 0 0 0 " + longName + "\r\n0.1 0 0 0 Second\r\n";
    Write("bounds.acf", about);
    CColorBooks books(m_folder.Path().c_str());
    ASSERT_EQ(books.GetEntryCount(), 2);
    // 22 lines fit below 500 (22 x 22 = 484); the 23rd would reach 506.
    std::string expected;
    for (int i = 0; i < 22; ++i)
        expected += "This line has twenty.";
    EXPECT_EQ(std::string(books.GetAboutMessage()), expected);
    EXPECT_EQ(std::string(books.GetNotice()), std::string(255, 'c'));
    EXPECT_EQ(std::string(books.GetPrefix()), " " + std::string(48, 'p'));
    EXPECT_EQ(std::string(books.GetEntryAt(0)->GetName()), std::string(99, 'n'));
    // The rest of the long name does not spill into the next entry; line ends lose their CR.
    EXPECT_STREQ(books.GetEntryAt(1)->GetName(), "Second");
    EXPECT_EQ(books.GetEntryAt(1)->GetColor().GetChannel(0), 10);
}

TEST_F(ColorBooksTest, LaterAboutMessageBlocksAppendWithinTheBuffer)
{
    // Each block alone fits; together they would run past the message into the prefix.
    std::string text = "ACF 1.0 About\nPrefix: P\n";
    for (int block = 0; block < 3; ++block)
    {
        text += "AboutMessage: \n";
        for (int i = 0; i < 4; ++i)
            text += std::string(90, static_cast<char>('a' + block)) + "\n";
        text += "Names: x\n";
    }
    text += "Entries: 1\nData:\n0 0 0 0 One\n";
    Write("about.acf", text);
    CColorBooks books(m_folder.Path().c_str());
    ASSERT_EQ(books.GetEntryCount(), 1);
    std::string about = books.GetAboutMessage();
    EXPECT_LT(about.size(), static_cast<std::size_t>(COLOR_BOOK_ABOUT_BYTES));
    // The first block whole, then lines of the second while they fit.
    EXPECT_EQ(about.substr(0, 360), std::string(360, 'a'));
    EXPECT_EQ(about.substr(360), std::string(90, 'b'));
    EXPECT_STREQ(books.GetPrefix(), " P");
}

TEST_F(ColorBooksTest, PercentagesStayWithinTheirRange)
{
    Write("range.acf", "ACF 1.0 Range\nEntries: 1\nData:\n-0.5 2.5 0.299 1 Odd\n");
    CColorBooks books(m_folder.Path().c_str());
    ASSERT_EQ(books.GetEntryCount(), 1);
    // 0.299 x 100 truncates to 29.
    EXPECT_EQ(ValuesOf(books.GetEntryAt(0)->GetColor()), (Values{0, 100, 29, 100}));
}

TEST_F(ColorBooksTest, DamagedBooksKeepThePreviousBook)
{
    Write("a-good.acf", FULL_BOOK);
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"fewer entries", "ACF 1.0 Short\nEntries: 5\nData:\n0 0 0 0 One\n0 0 0 0 Two\n"},
        {"cut in a value list", "ACF 1.0 Cut\nEntries: 1\nData:\n0 0.5"},
        {"negative count", "ACF 1.0 Neg\nEntries: -3\nData:\n"},
        {"count not a number", "ACF 1.0 Word\nEntries: many\nData:\n"},
        {"rows not a number", "ACF 1.0 Word\nRows: x\nEntries: 0\nData:\n"},
        {"value not a number", "ACF 1.0 Bad\nEntries: 1\nData:\n0 zero 0 0 Name\n"},
        {"no data section", "ACF 1.0 NoData\nEntries: 2\n"},
        {"huge count", "ACF 1.0 Huge\nEntries: 2147483647\nData:\n0 0 0 0 Only\n"},
        {"binary junk", "\x01\x02\xff\xfe ACF 1.0\nEntries: 9\nData:\n\x80\x81\x82"},
    };
    for (const Case& c : cases)
    {
        std::string path = Write("b-damaged.acf", std::string(c.text, std::strlen(c.text)));
        CColorBooks books(m_folder.Path().c_str());
        ASSERT_EQ(books.GetBookCount(), 2) << c.name;
        ASSERT_EQ(books.GetCurrentBook(), 0) << c.name;
        ASSERT_EQ(books.GetEntryCount(), 4) << c.name;
        color_test::ClearMessages();
        EXPECT_EQ(books.SelectBook(1), 0) << c.name;
        ASSERT_EQ(color_test::Messages().size(), 1u) << c.name;
        EXPECT_EQ(color_test::Messages()[0].m_text, "Cannot read color book " + path + ".");
        EXPECT_EQ(books.GetCurrentBook(), 0) << c.name;
        EXPECT_EQ(books.GetEntryCount(), 4) << c.name;
        EXPECT_STREQ(books.GetTitle(), "Kiln Test Process Colors") << c.name;
        EXPECT_EQ(books.GetRows(), 3) << c.name;
        EXPECT_STREQ(books.GetEntryAt(0)->GetName(), "Cyan 50") << c.name;
    }
    // A book whose file went away, and a path that names nothing.
    CColorBooks books(m_folder.Path().c_str());
    std::filesystem::remove(m_folder.File("b-damaged.acf"));
    color_test::ClearMessages();
    EXPECT_EQ(books.SelectBook(1), 0);
    EXPECT_EQ(color_test::Messages().size(), 1u);
    EXPECT_EQ(books.GetEntryCount(), 4);
    EXPECT_EQ(books.LoadBook(m_folder.File("none.acf").c_str()), 0);
    EXPECT_EQ(books.GetEntryCount(), 4);
    EXPECT_EQ(books.SelectBook(7), 0);
    EXPECT_EQ(books.SelectBook(-1), 0);
}

TEST_F(ColorBooksTest, FindingBooks)
{
    Write("top.acf", FULL_BOOK);
    Write("UPPER.ACF", FULL_BOOK);
    Write("notes.txt", "not a book");
    Write("sub/inner.acf", FULL_BOOK);
    Write("sub/deeper/deepest.acf", FULL_BOOK);
    Write(".hidden/secret.acf", FULL_BOOK);
    std::filesystem::create_directories(m_folder.File("folder.acf"));
    CColorBooks books(m_folder.Path().c_str());
    ASSERT_EQ(books.GetBookCount(), 4);
    std::vector<std::string> names;
    for (int i = 0; i < books.GetBookCount(); ++i)
        names.push_back(std::filesystem::path(books.GetBookPath(i)).filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"UPPER.ACF", "deepest.acf", "inner.acf", "top.acf"}));
    // The books of a folder come before those of its sub-folders.
    EXPECT_EQ(std::filesystem::path(books.GetBookPath(3)).filename(), "deepest.acf");
    EXPECT_EQ(books.GetBookPath(4), nullptr);
}

TEST_F(ColorBooksTest, AFolderLinkBackUpEnds)
{
    Write("sub/book.acf", FULL_BOOK);
    std::filesystem::create_directory_symlink(m_folder.Path(), m_folder.File("sub/loop"));
    CColorBooks books(m_folder.Path().c_str());
    // sub/book.acf, then sub/loop/sub/book.acf and so on, until the book limit.
    EXPECT_GE(books.GetBookCount(), 1);
    EXPECT_LE(books.GetBookCount(), MAX_COLOR_BOOKS);
    EXPECT_EQ(books.GetEntryCount(), 4);
}

TEST_F(ColorBooksTest, AtMostTwentyFiveBooks)
{
    for (int i = 0; i < 30; ++i)
        Write("book" + std::to_string(i) + ".acf", FULL_BOOK);
    CColorBooks books(m_folder.Path().c_str());
    EXPECT_EQ(books.GetBookCount(), MAX_COLOR_BOOKS);
    EXPECT_EQ(books.AddBookPath("/somewhere/else.acf"), 0);
    CColorBooks empty("");
    EXPECT_EQ(empty.AddBookPath(std::string(300, 'x').c_str()), 0);
    EXPECT_EQ(empty.AddBookPath("/a/b.acf"), 1);
    EXPECT_EQ(empty.GetBookCount(), 1);
}

TEST_F(ColorBooksTest, NoBooksAtAll)
{
    // The colors folder beside the test program does not exist.
    char colors[PATH_BUFFER];
    GetColorsFolder(colors);
    ASSERT_FALSE(std::filesystem::exists(colors));
    CColorBooks* books = new CColorBooks;
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->IsLoaded(), 0);
    EXPECT_EQ(books->GetEntryCount(), 0);
    ASSERT_EQ(color_test::Messages().size(), 1u);
    EXPECT_EQ(color_test::Messages()[0].m_text,
              "No Color Information found.  Check the resource folder.");
    delete books;

    // An empty folder finds nothing and says nothing when it was named by the caller.
    color_test::ClearMessages();
    CColorBooks named(m_folder.Path().c_str());
    EXPECT_EQ(named.IsLoaded(), 0);
    EXPECT_TRUE(color_test::Messages().empty());
    EXPECT_EQ(named.FindBooks(""), 0);
}

} // namespace
