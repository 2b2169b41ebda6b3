// Rows of the Select Template dialog's developer buttons.
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

namespace
{

const w32::StringResource g_selectTemplateStrings[] = {
    {IDS_CANNOT_DELETE_TEMPLATE, "Cannot delete this template."},
    {IDS_DELETE_TEMPLATE, "Are you sure you want to delete template %s?"},
    {IDS_CANNOT_DELETE_PAPER, "Cannot delete this paper style."},
    {IDS_DELETE_PAPER, "Are you sure you want to delete paper style %s?"},
};

} // namespace

const w32::StringResource* PapersetSelectTemplateStrings(std::size_t* count)
{
    if (count)
        *count = sizeof(g_selectTemplateStrings) / sizeof(g_selectTemplateStrings[0]);
    return g_selectTemplateStrings;
}
