// The written-down forms of the string and command tables: what they read, what the generator
// writes from them, and the faults that stop the build with the line that has them.
#include "kiln/resources/tables/resource_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

struct CFaultCase
{
    const char* what;
    const char* text;
    const char* error;
};

std::string StringTableFault(const char* text)
{
    std::vector<CStringTableRow> rows;
    std::string error;
    if (ReadStringTable(text, &rows, &error))
        return "read";
    return error;
}

std::string CommandTableFault(const char* text)
{
    std::vector<CCommandTableRow> rows;
    std::string error;
    if (ReadCommandTable(text, &rows, &error))
        return "read";
    return error;
}

TEST(ResourceTablesTest, AStringTableReadsNamedAndUnnamedRowsWithTheirSections)
{
    const char* text = "# the table's own comment\n"
                       "\n"
                       "# the first section\n"
                       "IDS_FIRST 1001 \"One\"\n"
                       "-         1002 \"Two '%s'.\\n\\\"quoted\\\"\"\n"
                       "\n"
                       "# the second\n"
                       "#\n"
                       "-         2000 \"\"\n"
                       "IDS_LAST  2001 \"Last\"\n";
    std::vector<CStringTableRow> rows;
    std::string error;
    ASSERT_TRUE(ReadStringTable(text, &rows, &error)) << error;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].m_name, "IDS_FIRST");
    EXPECT_EQ(rows[0].m_id, 1001u);
    EXPECT_EQ(rows[0].m_comments, std::vector<std::string>{"the first section"});
    EXPECT_EQ(rows[1].m_name, "");
    EXPECT_EQ(rows[1].m_literal, "\"Two '%s'.\\n\\\"quoted\\\"\"");
    EXPECT_EQ(rows[2].m_comments, (std::vector<std::string>{"the second", ""}));
    EXPECT_EQ(rows[3].m_line, 10);

    const std::string header = WriteStringIdsHeader(rows, "table.txt");
    EXPECT_NE(header.find("constexpr unsigned IDS_FIRST = 1001; // \"One\"\n"), std::string::npos);
    EXPECT_NE(header.find("// the second\n//\nconstexpr unsigned IDS_LAST = 2001;"),
              std::string::npos)
        << "a section's comments stand above its first named row\n"
        << header;
    EXPECT_EQ(header.find("1002"), std::string::npos) << "an unnamed row has no name";
    EXPECT_NE(header.find("table.txt"), std::string::npos);
    const std::string source = WriteStringTableSource(rows, "table.txt");
    EXPECT_NE(source.find("{IDS_FIRST, \"One\"},"), std::string::npos);
    EXPECT_NE(source.find("{1002, \"Two '%s'.\\n\\\"quoted\\\"\"},"), std::string::npos);
    EXPECT_NE(source.find("{\"IDS_LAST\", IDS_LAST, IDS_LAST},"), std::string::npos);
}

TEST(ResourceTablesTest, AStringTableFaultNamesItsLine)
{
    const CFaultCase cases[] = {
        {"an id twice", "IDS_A 1001 \"a\"\nIDS_B 1001 \"b\"\n",
         "line 2: the id 1001 is given on line 1 already"},
        {"an id twice, unnamed", "IDS_A 1001 \"a\"\n- 1001 \"b\"\n",
         "line 2: the id 1001 is given on line 1 already"},
        {"a name twice", "IDS_A 1001 \"a\"\nIDS_A 1002 \"b\"\n",
         "line 2: IDS_A is named on line 1 already"},
        {"no IDS_ name", "ID_A 1001 \"a\"\n", "line 1: 'ID_A' is no IDS_ name"},
        {"small letters", "IDS_a 1001 \"a\"\n", "line 1: 'IDS_a' is no IDS_ name"},
        {"id 0", "IDS_A 0 \"a\"\n", "line 1: an id outside 1 .. 65535"},
        {"too large an id", "IDS_A 65536 \"a\"\n", "line 1: an id outside 1 .. 65535"},
        {"no number", "IDS_A 10x1 \"a\"\n", "line 1: '10x1' is no id"},
        {"no closing quote", "IDS_A 1001 \"a\n", "line 1: a text without its closing quote"},
        {"an unknown escape", "IDS_A 1001 \"a\\q\"\n", "line 1: an escape other than"},
        {"a word after the text", "IDS_A 1001 \"a\" more\n", "line 1: a row is NAME ID"},
        {"no text", "IDS_A 1001 a\n", "line 1: the text is not in quotes"},
        {"an indented row", "  IDS_A 1001 \"a\"\n", "line 1: a row is NAME ID"},
        {"a tab", "IDS_A\t1001 \"a\"\n", "line 1: a tab"},
        {"a raw tab in a text", "IDS_A 1001 \"a\tb\"\n", "line 1: a control character"},
        {"a quote glued to a word", "IDS_A 1001 \"a\"b\n", "line 1: something right after"},
    };
    for (const CFaultCase& c : cases)
    {
        const std::string error = StringTableFault(c.text);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

TEST(ResourceTablesTest, ShortcutsAreAModifierAndALetterDigitOrFunctionKey)
{
    struct CCase
    {
        const char* text;
        bool ok;
        bool ctrl = false, shift = false, alt = false;
        char character = 0;
        int function = 0;
    };
    const CCase cases[] = {
        {"Ctrl+N", true, true, false, false, 'N', 0},
        {"Ctrl+Shift+Z", true, true, true, false, 'Z', 0},
        {"Alt+3", true, false, false, true, '3', 0},
        {"Ctrl+F12", true, true, false, false, 0, 12},
        {"F5", true, false, false, false, 0, 5},
        {"Shift+F1", true, false, true, false, 0, 1},
        {"N", false},
        {"Shift+N", false},
        {"Ctrl+n", false},
        {"Ctrl+F13", false},
        {"Ctrl+F0", false},
        {"Ctrl+F01", false},
        {"Ctrl+Ctrl+N", false},
        {"Win+N", false},
        {"Ctrl+", false},
        {"Ctrl+Space", false},
    };
    for (const CCase& c : cases)
    {
        CShortcut s;
        ASSERT_EQ(ParseShortcut(c.text, &s), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(s.m_ctrl, c.ctrl) << c.text;
        EXPECT_EQ(s.m_shift, c.shift) << c.text;
        EXPECT_EQ(s.m_alt, c.alt) << c.text;
        EXPECT_EQ(s.m_character, c.character) << c.text;
        EXPECT_EQ(s.m_function, c.function) << c.text;
    }
}

TEST(ResourceTablesTest, ACommandTableReadsTheMenuItsCommandsAndTheirShortcuts)
{
    const char* text = "# the File menu\n"
                       "popup \"&File\"\n"
                       "  item ID_FILE_NEW 10101 \"&New...\\tCtrl+N\"\n"
                       "  separator\n"
                       "  popup \"&Export\"\n"
                       "    item ID_FILE_EXPORT_LRG 10551 \"&LRG...\"\n"
                       "  item ID_FILE_EXIT 10120 \"E&xit\\tCtrl+Q\"\n"
                       "  command ID_FILE_HIDDEN 10111\n"
                       "popup \"Effe&cts\"\n"
                       "  item - 0 \"Last Plug-in\" grayed\n"
                       "  command ID_CURVES 10956 Ctrl+M\n"
                       "  range ID_EFFECTS 12000 100\n";
    std::vector<CCommandTableRow> rows;
    std::string error;
    ASSERT_TRUE(ReadCommandTable(text, &rows, &error)) << error;
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].m_kind, CommandRowKind::Popup);
    EXPECT_EQ(rows[0].m_comments, std::vector<std::string>{"the File menu"});
    EXPECT_EQ(rows[1].m_level, 1);
    EXPECT_EQ(rows[1].m_shortcut, "Ctrl+N");
    EXPECT_EQ(rows[4].m_level, 2);
    EXPECT_EQ(rows[5].m_level, 1) << "back out of the Export pop-up";
    EXPECT_EQ(rows[8].m_grayed, true);
    EXPECT_EQ(rows[8].m_id, 0u);
    EXPECT_EQ(rows[10].m_count, 100u);

    const std::string header = WriteCommandIdsHeader(rows, "commands.txt");
    for (const char* line :
         {"constexpr int ID_FILE_NEW = 10101; // \"&New...\\tCtrl+N\"\n",
          "constexpr int ID_FILE_EXPORT_LRG = 10551;", "constexpr int ID_FILE_HIDDEN = 10111;",
          "constexpr int ID_CURVES = 10956; // no item, Ctrl+M\n",
          "constexpr int ID_EFFECTS_FIRST = 12000;", "constexpr int ID_EFFECTS_LAST = 12099;\n",
          "// the File menu\n// pop-up \"&File\"\n"})
        EXPECT_NE(header.find(line), std::string::npos) << line << "\n" << header;
    const std::string source = WriteCommandTableSource(rows, "commands.txt");
    for (const char* line :
         {"{0, \"&File\", 0, MF_POPUP},", "{1, \"&New...\\tCtrl+N\", ID_FILE_NEW, 0},",
          "{1, nullptr, 0, MF_SEPARATOR},", "{1, \"&Export\", 0, MF_POPUP},",
          "{2, \"&LRG...\", ID_FILE_EXPORT_LRG, 0},", "{1, \"Last Plug-in\", 0, MF_GRAYED},",
          "{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},", "{FVIRTKEY | FCONTROL, 'Q', ID_FILE_EXIT},",
          "{FVIRTKEY | FCONTROL, 'M', ID_CURVES},",
          "{\"ID_EFFECTS\", ID_EFFECTS_FIRST, ID_EFFECTS_LAST},",
          "{\"ID_FILE_HIDDEN\", ID_FILE_HIDDEN, ID_FILE_HIDDEN},"})
        EXPECT_NE(source.find(line), std::string::npos) << line << "\n" << source;
    EXPECT_EQ(source.find("ID_FILE_HIDDEN, 0}"), std::string::npos) << "no menu item";
}

TEST(ResourceTablesTest, ACommandTableFaultNamesItsLine)
{
    const CFaultCase cases[] = {
        {"an item in the bar", "item ID_A 1 \"a\"\n", "line 1: the menu bar holds pop-ups only"},
        {"too deep", "popup \"p\"\n    item ID_A 1 \"a\"\n",
         "line 2: indented deeper than the pop-up above it"},
        {"under an item", "popup \"p\"\n  item ID_A 1 \"a\"\n    item ID_B 2 \"b\"\n",
         "line 3: indented deeper"},
        {"an odd indentation", "popup \"p\"\n item ID_A 1 \"a\"\n", "line 2: an indentation"},
        {"an id twice", "popup \"p\"\n  item ID_A 1 \"a\"\n  command ID_B 1\n",
         "line 3: the id 1 is given on line 2 already"},
        {"an id inside a range", "popup \"p\"\n  range ID_R 10 5\n  item ID_A 14 \"a\"\n",
         "line 3: the id 14 is given on line 2 already"},
        {"a name twice", "popup \"p\"\n  item ID_A 1 \"a\"\n  item ID_A 2 \"b\"\n",
         "line 3: ID_A is named on line 2 already"},
        {"a range's end named", "popup \"p\"\n  range ID_R 10 5\n  command ID_R_LAST 20\n",
         "line 3: ID_R_LAST is named on line 2 already"},
        {"a range past the largest id", "popup \"p\"\n  range ID_R 65530 7\n",
         "line 2: an id outside 1 .. 65535"},
        {"an empty range", "popup \"p\"\n  range ID_R 10 0\n", "line 2: an id outside"},
        {"a shortcut twice", "popup \"p\"\n  item ID_A 1 \"a\\tCtrl+A\"\n  command ID_B 2 Ctrl+A\n",
         "line 3: Ctrl+A is the shortcut of line 2 already"},
        {"no shortcut", "popup \"p\"\n  item ID_A 1 \"a\\tCtrl+Space\"\n",
         "line 2: 'Ctrl+Space' is no shortcut"},
        {"a placeholder with an id", "popup \"p\"\n  item - 5 \"a\"\n",
         "line 2: an item without a name has the id 0"},
        {"id 0 with a name", "popup \"p\"\n  item ID_A 0 \"a\"\n", "line 2: an id outside"},
        {"no ID_ name", "popup \"p\"\n  command IDS_A 5\n", "line 2: 'IDS_A' is no ID_ name"},
        {"an unknown row", "popup \"p\"\n  menuitem ID_A 5 \"a\"\n",
         "line 2: 'menuitem' is none of popup"},
        {"a pop-up without text", "popup p\n", "line 1: a pop-up is popup \"text\""},
        {"an item without text", "popup \"p\"\n  item ID_A 5\n", "line 2: an item is item NAME"},
        {"a word after grayed", "popup \"p\"\n  item ID_A 5 \"a\" grayed now\n",
         "line 2: an item is item NAME"},
        {"a separator with text", "popup \"p\"\n  separator \"s\"\n", "line 2: a separator"},
    };
    for (const CFaultCase& c : cases)
    {
        const std::string error = CommandTableFault(c.text);
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
    }
}

} // namespace
