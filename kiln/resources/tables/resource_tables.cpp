#include "kiln/resources/tables/resource_tables.h"

#include <map>
#include <tuple>

namespace
{

constexpr unsigned LARGEST_ID = 65535;

// One line of a table: its indentation and its words, a string literal being one word with its
// quotes.
struct CLine
{
    int m_number = 0;
    int m_indent = 0;
    std::vector<std::string> m_words;
    bool m_comment = false;
    std::string m_commentText;
    bool m_blank = false;
};

std::string At(int line, const std::string& what)
{
    return "line " + std::to_string(line) + ": " + what;
}

bool IsEscapable(char c)
{
    return c == 'n' || c == 't' || c == 'r' || c == '\\' || c == '"' || c == '\'';
}

// The literal starting at text[*at] (a '"'); *at ends past its closing quote.
bool ScanLiteral(const std::string& text, std::size_t* at, std::string* literal, std::string* why)
{
    const std::size_t start = *at;
    std::size_t i = start + 1;
    while (i < text.size() && text[i] != '"')
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20)
        {
            *why = "a control character in a text (write \\t or \\n)";
            return false;
        }
        if (c == '\\')
        {
            if (i + 1 >= text.size() || !IsEscapable(text[i + 1]))
            {
                *why = "an escape other than \\n, \\t, \\r, \\\\, \\\" or \\' in a text";
                return false;
            }
            ++i;
        }
        ++i;
    }
    if (i >= text.size())
    {
        *why = "a text without its closing quote";
        return false;
    }
    *literal = text.substr(start, i + 1 - start);
    *at = i + 1;
    return true;
}

bool SplitLine(const std::string& text, int number, CLine* line, std::string* error)
{
    line->m_number = number;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    line->m_indent = static_cast<int>(i);
    if (i < text.size() && text[i] == '#')
    {
        line->m_comment = true;
        std::size_t from = i + 1;
        if (from < text.size() && text[from] == ' ')
            ++from;
        line->m_commentText = text.substr(from);
        return true;
    }
    while (i < text.size())
    {
        const char c = text[i];
        if (c == ' ')
        {
            ++i;
            continue;
        }
        if (c == '\t' || c == '\r')
        {
            *error = At(number, "a tab or carriage return (indent with spaces)");
            return false;
        }
        if (c == '"')
        {
            std::string literal;
            std::string why;
            if (!ScanLiteral(text, &i, &literal, &why))
            {
                *error = At(number, why);
                return false;
            }
            if (i < text.size() && text[i] != ' ')
            {
                *error = At(number, "something right after a text's closing quote");
                return false;
            }
            line->m_words.push_back(literal);
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '"')
        {
            if (text[i] == '\t' || text[i] == '\r' || text[i] == '#')
            {
                *error = At(number, "a tab, carriage return or '#' inside a row");
                return false;
            }
            ++i;
        }
        line->m_words.push_back(text.substr(start, i - start));
    }
    return true;
}

bool SplitLines(const std::string& text, std::vector<CLine>* lines, std::string* error)
{
    std::size_t start = 0;
    int number = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++number;
        CLine line;
        if (!SplitLine(text.substr(start, end - start), number, &line, error))
            return false;
        line.m_blank = !line.m_comment && line.m_words.empty();
        lines->push_back(line);
        start = end + 1;
    }
    return true;
}

// Comment lines gather for the row that follows them; a blank line drops what gathered, so
// comments apart from the next row, such as the file's own, belong to no row. True when the
// line is no row.
bool GathersComment(const CLine& line, std::vector<std::string>* comments)
{
    if (line.m_comment)
        comments->push_back(line.m_commentText);
    else if (line.m_blank)
        comments->clear();
    return line.m_comment || line.m_blank;
}

bool IsName(const std::string& word, const std::string& prefix)
{
    if (word.size() <= prefix.size() || word.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < word.size(); ++i)
    {
        const char c = word[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

bool ParseNumber(const std::string& word, unsigned* value)
{
    if (word.empty() || word.size() > 5)
        return false;
    unsigned n = 0;
    for (char c : word)
    {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    *value = n;
    return true;
}

// The word as a row's name of that prefix; false with the fault in *error.
bool CheckName(const std::string& word, const std::string& prefix, int line, std::string* error)
{
    if (IsName(word, prefix))
        return true;
    *error = At(line, "'" + word + "' is no " + prefix + " name (capitals, digits, _)");
    return false;
}

bool ReadId(const std::string& word, int line, unsigned* id, std::string* error)
{
    if (ParseNumber(word, id))
        return true;
    *error = At(line, "'" + word + "' is no id");
    return false;
}

bool IsLiteral(const std::string& word)
{
    return word.size() >= 2 && word.front() == '"' && word.back() == '"';
}

// The shortcut after an item text's "\t", or "" when the text has none.
std::string ShortcutOfText(const std::string& literal)
{
    for (std::size_t i = 1; i + 1 < literal.size(); ++i)
    {
        if (literal[i] != '\\')
            continue;
        if (literal[i + 1] == 't')
            return literal.substr(i + 2, literal.size() - 1 - (i + 2));
        ++i;
    }
    return "";
}

// Ids and names handed out so far, for the checks that each is given once.
class CIdBook
{
public:
    bool TakeName(const std::string& name, int line, std::string* error)
    {
        auto [it, fresh] = m_names.emplace(name, line);
        if (!fresh)
            *error = At(line, name + " is named on line " + std::to_string(it->second) +
                                  " already");
        return fresh;
    }
    bool TakeIds(unsigned first, unsigned count, int line, std::string* error)
    {
        for (unsigned id = first; id < first + count; ++id)
        {
            auto [it, fresh] = m_ids.emplace(id, line);
            if (!fresh)
            {
                *error = At(line, "the id " + std::to_string(id) + " is given on line " +
                                      std::to_string(it->second) + " already");
                return false;
            }
        }
        return true;
    }

private:
    std::map<std::string, int> m_names;
    std::map<unsigned, int> m_ids;
};

bool CheckId(unsigned id, unsigned count, int line, std::string* error)
{
    if (id == 0 || count == 0 || id > LARGEST_ID || count > LARGEST_ID + 1 - id)
    {
        *error = At(line, "an id outside 1 .. 65535");
        return false;
    }
    return true;
}

// ---- writing ----

void AppendComments(std::string* out, const std::vector<std::string>& comments,
                    const char* indent)
{
    for (const std::string& c : comments)
        *out += std::string(indent) + (c.empty() ? "//" : "// " + c) + "\n";
}

std::string GeneratedNote(const std::string& source)
{
    return "// Written by the build from " + source + "; change that file, not this one.\n";
}

std::string ShortcutFlags(const CShortcut& s)
{
    std::string flags = "FVIRTKEY";
    if (s.m_ctrl)
        flags += " | FCONTROL";
    if (s.m_shift)
        flags += " | FSHIFT";
    if (s.m_alt)
        flags += " | FALT";
    return flags;
}

std::string ShortcutKey(const CShortcut& s)
{
    if (s.m_function)
        return "VK_F" + std::to_string(s.m_function);
    return std::string("'") + s.m_character + "'";
}

// A generated source's NAMES table of the rows given, and its NAME_COUNT.
void AppendNames(std::string* out, const std::string& names)
{
    if (!names.empty())
        *out += "const CResourceName NAMES[] = {\n" + names + "};\n"
                "constexpr std::size_t NAME_COUNT = sizeof(NAMES) / sizeof(NAMES[0]);\n";
    else
        *out += "const CResourceName* const NAMES = nullptr;\nconstexpr std::size_t NAME_COUNT = 0;\n";
}

std::string Id(unsigned id)
{
    return std::to_string(id);
}

} // namespace

bool ParseShortcut(const std::string& text, CShortcut* shortcut)
{
    CShortcut s;
    std::size_t at = 0;
    for (;;)
    {
        const std::size_t plus = text.find('+', at);
        if (plus == std::string::npos)
            break;
        const std::string modifier = text.substr(at, plus - at);
        bool* flag = modifier == "Ctrl" ? &s.m_ctrl : modifier == "Shift" ? &s.m_shift
                                                    : modifier == "Alt"   ? &s.m_alt
                                                                          : nullptr;
        if (!flag || *flag)
            return false;
        *flag = true;
        at = plus + 1;
    }
    const std::string key = text.substr(at);
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
        s.m_character = key[0];
    else if (key.size() >= 2 && key[0] == 'F')
    {
        unsigned n = 0;
        if (!ParseNumber(key.substr(1), &n) || n < 1 || n > 12 || key[1] == '0')
            return false;
        s.m_function = static_cast<int>(n);
    }
    else
        return false;
    // A plain key would take the letter from every text field.
    if (!s.m_ctrl && !s.m_alt && !s.m_function)
        return false;
    *shortcut = s;
    return true;
}

bool ReadStringTable(const std::string& text, std::vector<CStringTableRow>* rows,
                     std::string* error)
{
    std::vector<CLine> lines;
    if (!SplitLines(text, &lines, error))
        return false;
    CIdBook book;
    std::vector<std::string> comments;
    for (const CLine& line : lines)
    {
        if (GathersComment(line, &comments))
            continue;
        const std::vector<std::string>& w = line.m_words;
        if (line.m_indent != 0 || w.size() != 3)
        {
            *error = At(line.m_number, "a row is NAME ID \"text\" (or - ID \"text\"), unindented");
            return false;
        }
        CStringTableRow row;
        row.m_line = line.m_number;
        if (w[0] != "-")
        {
            if (!CheckName(w[0], "IDS_", line.m_number, error))
                return false;
            row.m_name = w[0];
        }
        if (!ReadId(w[1], line.m_number, &row.m_id, error) ||
            !CheckId(row.m_id, 1, line.m_number, error))
            return false;
        if (!IsLiteral(w[2]))
        {
            *error = At(line.m_number, "the text is not in quotes");
            return false;
        }
        row.m_literal = w[2];
        if (!row.m_name.empty() && !book.TakeName(row.m_name, row.m_line, error))
            return false;
        if (!book.TakeIds(row.m_id, 1, row.m_line, error))
            return false;
        row.m_comments.swap(comments);
        rows->push_back(row);
    }
    return true;
}

bool ReadCommandTable(const std::string& text, std::vector<CCommandTableRow>* rows,
                      std::string* error)
{
    std::vector<CLine> lines;
    if (!SplitLines(text, &lines, error))
        return false;
    CIdBook book;
    std::map<std::tuple<bool, bool, bool, char, int>, int> shortcuts;
    std::vector<std::string> comments;
    // The pop-ups open at each depth above the row at hand.
    std::size_t openPopups = 0;
    auto takeShortcut = [&](const CCommandTableRow& row) -> bool
    {
        if (row.m_shortcut.empty())
            return true;
        CShortcut s;
        if (!ParseShortcut(row.m_shortcut, &s))
        {
            *error = At(row.m_line, "'" + row.m_shortcut +
                                        "' is no shortcut (Ctrl+, Shift+, Alt+ and a letter, "
                                        "digit or F1..F12)");
            return false;
        }
        auto [it, fresh] = shortcuts.emplace(
            std::make_tuple(s.m_ctrl, s.m_shift, s.m_alt, s.m_character, s.m_function), row.m_line);
        if (!fresh)
            *error = At(row.m_line, row.m_shortcut + " is the shortcut of line " +
                                        std::to_string(it->second) + " already");
        return fresh;
    };
    for (const CLine& line : lines)
    {
        if (GathersComment(line, &comments))
            continue;
        const std::vector<std::string>& w = line.m_words;
        const std::string& kind = w[0];
        CCommandTableRow row;
        row.m_line = line.m_number;
        const bool menuRow = kind == "popup" || kind == "item" || kind == "separator";
        if (menuRow)
        {
            if (line.m_indent % 2 != 0)
            {
                *error = At(line.m_number, "an indentation that is no multiple of two spaces");
                return false;
            }
            row.m_level = line.m_indent / 2;
            if (static_cast<std::size_t>(row.m_level) > openPopups)
            {
                *error = At(line.m_number, "indented deeper than the pop-up above it");
                return false;
            }
            if (row.m_level == 0 && kind != "popup")
            {
                *error = At(line.m_number, "the menu bar holds pop-ups only");
                return false;
            }
            openPopups = static_cast<std::size_t>(row.m_level);
        }
        if (kind == "popup")
        {
            if (w.size() != 2 || !IsLiteral(w[1]))
            {
                *error = At(line.m_number, "a pop-up is popup \"text\"");
                return false;
            }
            row.m_kind = CommandRowKind::Popup;
            row.m_literal = w[1];
            ++openPopups;
        }
        else if (kind == "separator")
        {
            if (w.size() != 1)
            {
                *error = At(line.m_number, "a separator takes nothing more");
                return false;
            }
            row.m_kind = CommandRowKind::Separator;
        }
        else if (kind == "item")
        {
            const bool grayed = w.size() == 5 && w[4] == "grayed";
            if ((w.size() != 4 && !grayed) || !IsLiteral(w[3]))
            {
                *error = At(line.m_number, "an item is item NAME ID \"text\" [grayed]");
                return false;
            }
            row.m_kind = CommandRowKind::Item;
            row.m_grayed = grayed;
            row.m_literal = w[3];
            if (!ReadId(w[2], line.m_number, &row.m_id, error))
                return false;
            if (w[1] == "-")
            {
                // A placeholder that the program replaces at start.
                if (row.m_id != 0)
                {
                    *error = At(line.m_number, "an item without a name has the id 0");
                    return false;
                }
            }
            else
            {
                if (!CheckName(w[1], "ID_", line.m_number, error))
                    return false;
                row.m_name = w[1];
                if (!CheckId(row.m_id, 1, line.m_number, error) ||
                    !book.TakeName(row.m_name, row.m_line, error) ||
                    !book.TakeIds(row.m_id, 1, row.m_line, error))
                    return false;
            }
            row.m_shortcut = ShortcutOfText(row.m_literal);
            if (!takeShortcut(row))
                return false;
        }
        else if (kind == "command")
        {
            if (w.size() != 3 && w.size() != 4)
            {
                *error = At(line.m_number, "a command is command NAME ID [shortcut]");
                return false;
            }
            row.m_kind = CommandRowKind::Command;
            if (!CheckName(w[1], "ID_", line.m_number, error) ||
                !ReadId(w[2], line.m_number, &row.m_id, error))
                return false;
            row.m_name = w[1];
            if (w.size() == 4)
                row.m_shortcut = w[3];
            if (!CheckId(row.m_id, 1, line.m_number, error) ||
                !book.TakeName(row.m_name, row.m_line, error) ||
                !book.TakeIds(row.m_id, 1, row.m_line, error) || !takeShortcut(row))
                return false;
        }
        else if (kind == "range")
        {
            if (w.size() != 4)
            {
                *error = At(line.m_number, "a range is range NAME FIRST COUNT");
                return false;
            }
            row.m_kind = CommandRowKind::Range;
            if (!CheckName(w[1], "ID_", line.m_number, error))
                return false;
            row.m_name = w[1];
            if (!ParseNumber(w[2], &row.m_id) || !ParseNumber(w[3], &row.m_count))
            {
                *error = At(line.m_number, "a range's first id and count are numbers");
                return false;
            }
            if (!CheckId(row.m_id, row.m_count, line.m_number, error) ||
                !book.TakeName(row.m_name + "_FIRST", row.m_line, error) ||
                !book.TakeName(row.m_name + "_LAST", row.m_line, error) ||
                !book.TakeIds(row.m_id, row.m_count, row.m_line, error))
                return false;
        }
        else
        {
            *error = At(line.m_number,
                        "'" + kind + "' is none of popup, item, separator, command and range");
            return false;
        }
        row.m_comments.swap(comments);
        rows->push_back(row);
    }
    return true;
}

std::string WriteStringIdsHeader(const std::vector<CStringTableRow>& rows,
                                 const std::string& source)
{
    std::string out = "// kiln's string ids by name, for LoadStringA and the program's own look-ups.\n" +
                      GeneratedNote(source) + "#pragma once\n";
    // A section's comments stand above its first named row.
    std::vector<std::string> pending;
    for (const CStringTableRow& row : rows)
    {
        if (!row.m_comments.empty())
            pending = row.m_comments;
        if (row.m_name.empty())
            continue;
        if (!pending.empty())
        {
            out += "\n";
            AppendComments(&out, pending, "");
            pending.clear();
        }
        out += "constexpr unsigned " + row.m_name + " = " + Id(row.m_id) + "; // " +
               row.m_literal + "\n";
    }
    return out;
}

std::string WriteStringTableSource(const std::vector<CStringTableRow>& rows,
                                   const std::string& source)
{
    std::string out = "// kiln's string table.\n" + GeneratedNote(source) +
                      "#include \"kiln/resources/string_table.h\"\n\n"
                      "#include \"kiln/resources/string_ids.h\"\n\n"
                      "namespace\n{\n\nconst w32::StringResource ROWS[] = {\n";
    bool first = true;
    for (const CStringTableRow& row : rows)
    {
        if (!row.m_comments.empty() && !first)
            out += "\n";
        AppendComments(&out, row.m_comments, "    ");
        first = false;
        out += "    {" + (row.m_name.empty() ? Id(row.m_id) : row.m_name) + ", " + row.m_literal +
               "},\n";
    }
    out += "};\n\n";
    std::string names;
    for (const CStringTableRow& row : rows)
        if (!row.m_name.empty())
            names += "    {\"" + row.m_name + "\", " + row.m_name + ", " + row.m_name + "},\n";
    AppendNames(&out, names);
    out += "\n} // namespace\n\n"
           "const w32::StringResource* GetKilnStringTable(std::size_t* count)\n{\n"
           "    if (count)\n        *count = sizeof(ROWS) / sizeof(ROWS[0]);\n    return ROWS;\n}\n\n"
           "const CResourceName* GetKilnStringNames(std::size_t* count)\n{\n"
           "    if (count)\n        *count = NAME_COUNT;\n    return NAMES;\n}\n";
    return out;
}

std::string WriteCommandIdsHeader(const std::vector<CCommandTableRow>& rows,
                                  const std::string& source)
{
    std::string out = "// kiln's command ids by name: the items of the menu bar \"AppMenu\", the ids "
                      "no item carries\n// and the runs of ids that code reaches by offset.\n" +
                      GeneratedNote(source) + "#pragma once\n";
    for (const CCommandTableRow& row : rows)
    {
        if (!row.m_comments.empty())
        {
            out += "\n";
            AppendComments(&out, row.m_comments, "");
        }
        switch (row.m_kind)
        {
        case CommandRowKind::Popup:
            out += "// pop-up " + row.m_literal + "\n";
            break;
        case CommandRowKind::Item:
            if (!row.m_name.empty())
                out += "constexpr int " + row.m_name + " = " + Id(row.m_id) + "; // " +
                       row.m_literal + "\n";
            break;
        case CommandRowKind::Command:
            out += "constexpr int " + row.m_name + " = " + Id(row.m_id) + "; // no item" +
                   (row.m_shortcut.empty() ? "" : ", " + row.m_shortcut) + "\n";
            break;
        case CommandRowKind::Range:
            out += "constexpr int " + row.m_name + "_FIRST = " + Id(row.m_id) + "; // " +
                   Id(row.m_count) + " ids\n";
            out += "constexpr int " + row.m_name + "_LAST = " + Id(row.m_id + row.m_count - 1) +
                   ";\n";
            break;
        case CommandRowKind::Separator:
            break;
        }
    }
    return out;
}

std::string WriteCommandTableSource(const std::vector<CCommandTableRow>& rows,
                                    const std::string& source)
{
    std::string out = "// kiln's menu bar and accelerators.\n" + GeneratedNote(source) +
                      "#include \"kiln/resources/shell_resources.h\"\n\n"
                      "#include \"kiln/resources/command_ids.h\"\n\n"
                      "namespace\n{\n\n// Depth first.\nconst w32::MenuTemplateItem MENU[] = {\n";
    std::string accelerators;
    std::string names;
    for (const CCommandTableRow& row : rows)
    {
        const std::string level = std::to_string(row.m_level);
        switch (row.m_kind)
        {
        case CommandRowKind::Popup:
            out += "    {" + level + ", " + row.m_literal + ", 0, MF_POPUP},\n";
            break;
        case CommandRowKind::Separator:
            out += "    {" + level + ", nullptr, 0, MF_SEPARATOR},\n";
            break;
        case CommandRowKind::Item:
            out += "    {" + level + ", " + row.m_literal + ", " +
                   (row.m_name.empty() ? std::string("0") : row.m_name) + ", " +
                   (row.m_grayed ? "MF_GRAYED" : "0") + "},\n";
            break;
        case CommandRowKind::Command:
        case CommandRowKind::Range:
            break;
        }
        if (!row.m_shortcut.empty())
        {
            CShortcut s;
            ParseShortcut(row.m_shortcut, &s);
            accelerators += "    {" + ShortcutFlags(s) + ", " + ShortcutKey(s) + ", " +
                            row.m_name + "},\n";
        }
        if (row.m_kind == CommandRowKind::Range)
            names += "    {\"" + row.m_name + "\", " + row.m_name + "_FIRST, " + row.m_name +
                     "_LAST},\n";
        else if (!row.m_name.empty())
            names += "    {\"" + row.m_name + "\", " + row.m_name + ", " + row.m_name + "},\n";
    }
    out += "};\n\n";
    if (!accelerators.empty())
        out += "const ACCEL ACCELERATORS[] = {\n" + accelerators + "};\n"
               "constexpr std::size_t ACCELERATOR_COUNT = sizeof(ACCELERATORS) / "
               "sizeof(ACCELERATORS[0]);\n\n";
    else
        out += "const ACCEL* const ACCELERATORS = nullptr;\nconstexpr std::size_t "
               "ACCELERATOR_COUNT = 0;\n\n";
    AppendNames(&out, names);
    out += "\n} // namespace\n\n"
           "const w32::MenuTemplateItem* GetAppMenuItems(std::size_t* count)\n{\n"
           "    if (count)\n        *count = sizeof(MENU) / sizeof(MENU[0]);\n    return MENU;\n}\n\n"
           "const ACCEL* GetAppAccelerators(std::size_t* count)\n{\n"
           "    if (count)\n        *count = ACCELERATOR_COUNT;\n    return ACCELERATORS;\n}\n\n"
           "const CResourceName* GetKilnCommandNames(std::size_t* count)\n{\n"
           "    if (count)\n        *count = NAME_COUNT;\n    return NAMES;\n}\n";
    return out;
}
