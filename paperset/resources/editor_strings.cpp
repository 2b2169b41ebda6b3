// Rows of the editor: the prompts of every command ("prompt\ntip"), the status panes, the
// document template string and the editor's messages.
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

namespace
{

#define PAPERSET_PROMPT_ROW(name, id, prompt) {id, prompt},
#define PAPERSET_FRAMEWORK_PROMPT_ROW(id, prompt) {id, prompt},

const w32::StringResource g_commandRows[] = {PAPERSET_COMMANDS(PAPERSET_PROMPT_ROW)};

#undef PAPERSET_PROMPT_ROW

const w32::StringResource g_editorStrings[] = {
    PAPERSET_FRAMEWORK_PROMPTS(PAPERSET_FRAMEWORK_PROMPT_ROW)
    // The text style bar's boxes and colour button.
    {IDC_FONT_BOX, "Font Combo Box\nFont"},
    {IDC_SIZE_BOX, "Font Size Combo Box\nFont Size"},
    {IDC_COLOR_BUTTON, "Font Color Combo Box\nFont Color"},
    {IDS_BOX_FONT_FACE, "MS Sans Serif"},
    {IDS_DOCUMENT_TEMPLATE,
     "Paperset\nPaperset\nPaperset\nPaperset\nPaperset\nPaperset.Document\nPaperset Document"},
    // The status panes start as one blank each; the frame writes their texts.
    {IDS_PANE_PAPER, " "},
    {IDS_PANE_PROJECT, " "},
    {IDS_PANE_ITEM, " "},
    {IDS_PANE_SPARE, " "},
    {IDS_INVALID_CLIPART, "The selected file: %s is not a valid clipart file.  Please try again."},
    {IDS_NO_PRINTER, "This program requires an installed printer.\nPlease see your Windows "
                     "documentation for instructions on installing printers.\n\nQuiting..."},
    {IDS_SAVE_CHANGES, "Would you like to save changes to %s?"},
    {IDS_NOT_A_FILE_OF_TYPE, "File : %s is not a %s file.  Please try Again."},
    {IDS_MANY_COLORS_WARNING,
     "You are adding an image with 256 or more colors to the current display.  This may effect "
     "the display of the paper background.  You may turn off the paper background through the "
     "View menu, "},
    {IDS_MANY_COLORS_ADVICE,
     "or for best results, increase your Windows settings to display in 16-bit color."},
    {IDS_FILE_MISSING, "\"File: %s does not exist.\""},
    {IDS_WRONG_EXTENSION, "\"Cannot save %s file type as %s.  Use file extention %s instead.\""},
    {IDS_BAD_COMMAND_LINE_FILE,
     "\"The file %s does not appear to be a %s data file.\n\nProgram Quiting...\"\n"},
    {IDS_RECENT_FILE_MISSING, "The recent file %s no longer exists or has been moved.\n\n"},
    {IDS_PERSONAL_YOUR_NAME, "Name"},
    {IDS_PERSONAL_TITLE, "Title"},
    {IDS_PERSONAL_COMPANY_NAME, "Company Name"},
    {IDS_PERSONAL_PHONE1, "Phone 1"},
    {IDS_PERSONAL_PHONE2, "Phone 2"},
    {IDS_PERSONAL_MESSAGE, "Message"},
    {IDS_PERSONAL_FAX, "Fax"},
    {IDS_PERSONAL_EMAIL, "E-Mail/Internet"},
    {IDS_PERSONAL_ADDRESS, "Address"},
};

#undef PAPERSET_FRAMEWORK_PROMPT_ROW

// The command rows without a prompt stay out of the table, so that LoadString finds nothing
// for them as the framework expects.
struct PromptRows
{
    w32::StringResource m_rows[sizeof(g_commandRows) / sizeof(g_commandRows[0]) +
                               sizeof(g_editorStrings) / sizeof(g_editorStrings[0])];
    std::size_t m_count = 0;

    PromptRows()
    {
        for (const w32::StringResource& row : g_commandRows)
            if (row.text)
                m_rows[m_count++] = row;
        for (const w32::StringResource& row : g_editorStrings)
            m_rows[m_count++] = row;
    }
};

} // namespace

const w32::StringResource* PapersetEditorStrings(std::size_t* count)
{
    static const PromptRows rows;
    if (count)
        *count = rows.m_count;
    return rows.m_rows;
}
