// Writes an id header and its C++ table from one of kiln's written-down resource tables:
//   resource_table_generator strings|commands <table> <header> <source> <name of the table>
// A file whose text would not change is left as it is, so that nothing rebuilds for nothing.
#include "kiln/resources/tables/resource_tables.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

bool ReadWhole(const char* path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    *text = buffer.str();
    return !in.bad();
}

bool WriteIfChanged(const char* path, const std::string& text)
{
    std::string old;
    if (ReadWhole(path, &old) && old == text)
        return true;
    const std::string temporary = std::string(path) + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
            return false;
    }
    return std::rename(temporary.c_str(), path) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
    {
        std::fprintf(stderr,
                     "usage: %s strings|commands <table> <header> <source> <name of the table>\n",
                     argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    std::string text;
    if (!ReadWhole(argv[2], &text))
    {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 1;
    }
    std::string error;
    std::string header;
    std::string source;
    if (kind == "strings")
    {
        std::vector<CStringTableRow> rows;
        if (!ReadStringTable(text, &rows, &error))
        {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        header = WriteStringIdsHeader(rows, argv[5]);
        source = WriteStringTableSource(rows, argv[5]);
    }
    else if (kind == "commands")
    {
        std::vector<CCommandTableRow> rows;
        if (!ReadCommandTable(text, &rows, &error))
        {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        header = WriteCommandIdsHeader(rows, argv[5]);
        source = WriteCommandTableSource(rows, argv[5]);
    }
    else
    {
        std::fprintf(stderr, "%s: the kind is strings or commands\n", argv[1]);
        return 2;
    }
    if (!WriteIfChanged(argv[3], header) || !WriteIfChanged(argv[4], source))
    {
        std::fprintf(stderr, "cannot write %s or %s\n", argv[3], argv[4]);
        return 1;
    }
    return 0;
}
