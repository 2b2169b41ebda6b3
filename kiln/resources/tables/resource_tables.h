// The written-down forms of kiln's string table (string_table.txt) and of its menu bar,
// accelerators and command ids (command_table.txt): read into rows, checked, and written out as
// the id headers and the C++ tables that the resources register. The build's generator and the
// tests of the forms share this code; it knows nothing of the platform.
#pragma once

#include <string>
#include <vector>

struct CStringTableRow
{
    // Empty for a string that code reaches only by its number or from a neighbour's name.
    std::string m_name;
    unsigned m_id = 0;
    // The text as a C string literal, quotes and escapes as written.
    std::string m_literal;
    // The comment lines just above the row, without their '#'.
    std::vector<std::string> m_comments;
    int m_line = 0;
};

enum class CommandRowKind
{
    Popup,     // a pop-up of the menu bar or of another pop-up; its items follow, indented
    Item,      // a menu item
    Separator, // a menu separator
    Command,   // an id that no menu item carries
    Range,     // m_count ids from m_id that code reaches by offset (NAME_FIRST .. NAME_LAST)
};

struct CCommandTableRow
{
    CommandRowKind m_kind = CommandRowKind::Item;
    // Depth in the menu bar: 0 for its pop-ups.
    int m_level = 0;
    // Empty for pop-ups, separators and a placeholder item of id 0.
    std::string m_name;
    unsigned m_id = 0;
    unsigned m_count = 1;
    // Pop-ups and items: the text as a C string literal.
    std::string m_literal;
    bool m_grayed = false;
    // The accelerator as written ("Ctrl+N"): an item's comes after "\t" in its text.
    std::string m_shortcut;
    std::vector<std::string> m_comments;
    int m_line = 0;
};

// An accelerator taken apart: its modifiers and its key, a letter, a digit or F1 to F12.
struct CShortcut
{
    bool m_ctrl = false;
    bool m_shift = false;
    bool m_alt = false;
    char m_character = 0; // 'A'..'Z' or '0'..'9'
    int m_function = 0;   // 1..12 for F1..F12
};
// False when the text is no shortcut of that form.
bool ParseShortcut(const std::string& text, CShortcut* shortcut);

// Read and check the whole text; false with the first fault in *error ("line 12: ...").
bool ReadStringTable(const std::string& text, std::vector<CStringTableRow>* rows,
                     std::string* error);
bool ReadCommandTable(const std::string& text, std::vector<CCommandTableRow>* rows,
                      std::string* error);

// The generated files; `source` names the file the rows were read from.
std::string WriteStringIdsHeader(const std::vector<CStringTableRow>& rows,
                                 const std::string& source);
std::string WriteStringTableSource(const std::vector<CStringTableRow>& rows,
                                   const std::string& source);
std::string WriteCommandIdsHeader(const std::vector<CCommandTableRow>& rows,
                                  const std::string& source);
std::string WriteCommandTableSource(const std::vector<CCommandTableRow>& rows,
                                    const std::string& source);
