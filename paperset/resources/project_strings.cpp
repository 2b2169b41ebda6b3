// Rows of the document model's projects, file names and databases.
#include "paperset/resources/string_table.h"

namespace
{

const w32::StringResource g_projectStrings[] = {
    {5002, "Are you sure you want to delete this page?"},
    {5010, "Could not open %s file: %s."},
    {5011, "Could not save %s file: %s."},
};

} // namespace

const w32::StringResource* PapersetProjectStrings(std::size_t* count)
{
    if (count)
        *count = sizeof(g_projectStrings) / sizeof(g_projectStrings[0]);
    return g_projectStrings;
}
