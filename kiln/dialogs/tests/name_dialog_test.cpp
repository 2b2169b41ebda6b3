#include "kiln/dialogs/name_dialog.h"

#include "kiln/palettes/name_entry.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/headless_screen.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

using namespace w32;

class NameDialogTest : public kiln_test::CDialogScreenTest
{
};

TEST_F(NameDialogTest, OpensWithTheCaptionThePromptAndTwelveCharactersOfTheName)
{
    char name[32] = "Twenty Characters Xy";
    ASSERT_EQ(std::strlen(name), 20u);
    std::string caption, templateName, prompt, field;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        caption = d.m_caption;
        templateName = d.m_templateName;
        prompt = HarnessItemText(d.m_hwnd, NAME_DIALOG_PROMPT);
        field = HarnessItemText(d.m_hwnd, NAME_DIALOG_EDIT);
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    EXPECT_TRUE(ShowNameDialog(IDS_NAME_BRUSH, IDS_NAME_PROMPT, name, 32));
    EXPECT_EQ(caption, "Name Brush");
    EXPECT_EQ(templateName, "GNAME_DIALOG");
    EXPECT_EQ(prompt, "Name:");
    EXPECT_EQ(field, "Twenty Chara");
    // Confirmed as shown: the name becomes what the field held.
    EXPECT_STREQ(name, "Twenty Chara");
}

TEST_F(NameDialogTest, TypedNamesAreCutToTheBufferAndAnEmptyFieldKeepsTheName)
{
    struct Case
    {
        const char* typed;  // null: the field is emptied
        int button;
        bool result;
        const char* expected;
    } cases[] = {
        {"Soft Round", IDOK, true, "Soft Round"},
        // 40 characters: the first 31 are kept.
        {"abcdefghijklmnopqrstuvwxyz0123456789ABCD", IDOK, true,
         "abcdefghijklmnopqrstuvwxyz01234"},
        {nullptr, IDOK, true, "Proposed"},
        {"Never Stored", IDCANCEL, false, "Proposed"},
    };
    for (const Case& c : cases)
    {
        char name[32] = "Proposed";
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            SetDlgItemTextA(d.m_hwnd, NAME_DIALOG_EDIT, "");
            if (c.typed)
                HarnessTypeIntoItem(d.m_hwnd, NAME_DIALOG_EDIT, c.typed);
            HarnessPumpUntilIdle();
            HarnessClickItem(d.m_hwnd, c.button);
        });
        EXPECT_EQ(ShowNameDialog(IDS_NAME_TEXTURE, IDS_NAME_PROMPT, name, 32), c.result)
            << (c.typed ? c.typed : "(empty)");
        EXPECT_STREQ(name, c.expected) << (c.typed ? c.typed : "(empty)");
    }
}

TEST_F(NameDialogTest, EscapeCancels)
{
    char name[32] = "Kept";
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        HarnessTypeIntoItem(d.m_hwnd, NAME_DIALOG_EDIT, "Other");
        HarnessKeyPress(VK_ESCAPE);
    });
    EXPECT_FALSE(ShowNameDialog(IDS_NAME_BRUSH, IDS_NAME_PROMPT, name, 32));
    EXPECT_STREQ(name, "Kept");
}

TEST_F(NameDialogTest, ThePalettesReachTheDialogThroughTheNameEntry)
{
    g_nameEntryService.Install(&GetNameDialog());
    char name[NAME_ENTRY_BYTES] = "Path 1";
    std::string caption;
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        caption = d.m_caption;
        SetDlgItemTextA(d.m_hwnd, NAME_DIALOG_EDIT, "");
        HarnessTypeIntoItem(d.m_hwnd, NAME_DIALOG_EDIT, "Outline");
        HarnessPumpUntilIdle();
        HarnessKeyPress(VK_RETURN);
    });
    EXPECT_TRUE(AskPaletteName(IDS_NAME_TEXTURE, IDS_NAME_PROMPT, name, NAME_ENTRY_BYTES));
    g_nameEntryService.Remove();
    EXPECT_EQ(caption, "Name Texture");
    EXPECT_STREQ(name, "Outline");
}

} // namespace
