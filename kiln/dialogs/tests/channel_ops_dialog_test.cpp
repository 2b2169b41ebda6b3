// The channel operations dialog without a document: the layout and lists each operation shows,
// by colour mode and channel count, and what OK collects from the lists and the number field,
// with the composite refusal.
#include "kiln/dialogs/channel_ops_dialog.h"

#include "kiln/color/color_modes.h"
#include "kiln/dialogs/tests/editor_dialog_shell_stand_in.h"
#include "kiln/operations/operation_ids.h"
#include "kiln/resources/string_ids.h"
#include "kiln/testing/dialog_choices.h"
#include "kiln/testing/headless_screen.h"

#include <win32.h>
#include <win32_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace w32;
using Entries = std::vector<std::string>;

// A fake window: the stand-in shell answers for it.
CDocumentWindow* const WINDOW = reinterpret_cast<CDocumentWindow*>(0x5000);

class ChannelOpsDialogTest : public kiln_test::CDialogScreenTest
{
protected:
    void SetUp() override
    {
        CDialogScreenTest::SetUp();
        m_previous = g_editorDialogShellService.Get();
        g_editorDialogShellService.Install(&m_shell);
    }
    void TearDown() override
    {
        g_editorDialogShellService.Install(m_previous);
        CDialogScreenTest::TearDown();
    }

    // What the dialog showed: caption, template, each list's entries and selection, and the
    // labels, then the script's own answer.
    struct CShown
    {
        std::string m_caption;
        std::string m_template;
        std::vector<Entries> m_lists;
        std::vector<std::string> m_selected;
        std::vector<std::string> m_labels;
        bool m_numberField = false;
    };
    CShown Show(int operation, int caption = IDS_CHANNEL_OP_ADD, int button = IDCANCEL)
    {
        CShown shown;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            shown.m_caption = d.m_caption;
            shown.m_template = d.m_templateName;
            for (int id = CHANOPS_FIRST_LIST; id < CHANOPS_FIRST_LIST + 2 * CHANOPS_MAX_LISTS;
                 id += 2)
            {
                HWND item = GetDlgItem(d.m_hwnd, id);
                if (!item)
                    break;
                char className[32] = "";
                GetClassNameA(item, className, sizeof className);
                if (std::string(className) != "ComboBox")
                {
                    shown.m_numberField = true;
                    shown.m_labels.push_back(HarnessItemText(d.m_hwnd, id - 1));
                    break;
                }
                shown.m_lists.push_back(kiln_test::ComboEntriesOf(d.m_hwnd, id));
                shown.m_selected.push_back(kiln_test::ComboTextOf(d.m_hwnd, id));
                shown.m_labels.push_back(HarnessItemText(d.m_hwnd, id - 1));
            }
            HarnessClickItem(d.m_hwnd, button);
        });
        EXPECT_TRUE(ShowChannelOpsDialog(WINDOW, caption, operation));
        return shown;
    }

    kiln_test::CEditorDialogShellStandIn m_shell;
    IEditorDialogShell* m_previous = nullptr;
};

TEST_F(ChannelOpsDialogTest, EachOperationOpensItsLayoutWithItsCaption)
{
    const Entries rgb = {"RGB", "Red", "Green", "Blue"};
    const Entries rgbNew = {"RGB", "Red", "Green", "Blue", "New"};
    struct Case
    {
        int operation;
        int caption;
        const char* captionText;
        const char* templateName;
        std::vector<std::string> labels;
        bool number;
    } cases[] = {
        {OP_CHANNEL_COPY, IDS_CHANNEL_OP_DUPLICATE, "Duplicate", "CHANOPS_DIALOG_TWO",
         {"From Channel:", "To Channel:"}, false},
        {OP_CHANNEL_MINIMUM, IDS_CHANNEL_OP_DARKEN, "Darken", "CHANOPS_DIALOG_FOUR",
         {"Source 1:", "Source 2:", "Destination:"}, false},
        {OP_CHANNEL_MAXIMUM, IDS_CHANNEL_OP_LIGHTEN, "Lighten", "CHANOPS_DIALOG_FOUR",
         {"Source 1:", "Source 2:", "Destination:"}, false},
        {OP_CHANNEL_BLEND, IDS_CHANNEL_OP_BLEND, "Blend", "CHANOPS_DIALOG_THREE",
         {"Source 1:", "Source 2:", "Destination:", "Offset:"}, true},
        {OP_CHANNEL_BLEND_MASKED, IDS_CHANNEL_OP_COMPOSITE, "Composite", "CHANOPS_DIALOG_FIVE",
         {"Source 1:", "Source 2:", "Mask:", "Destination:"}, false},
        {OP_CHANNEL_ADD, IDS_CHANNEL_OP_ADD, "Add", "CHANOPS_DIALOG_THREE",
         {"Source 1:", "Source 2:", "Destination:", "Offset:"}, true},
        {OP_CHANNEL_SUBTRACT, IDS_CHANNEL_OP_SUBTRACT, "Subtract", "CHANOPS_DIALOG_THREE",
         {"Source 1:", "Source 2:", "Destination:", "Offset:"}, true},
        {OP_CHANNEL_COMBINE, IDS_CHANNEL_OP_MULTIPLY, "Multiply", "CHANOPS_DIALOG_FOUR",
         {"Source 1:", "Source 2:", "Destination:"}, false},
        {OP_CHANNEL_MAP, IDS_CHANNEL_OP_BRIGHTNESS, "Brightness", "CHANOPS_DIALOG_ONE",
         {"Source:", "Offset:"}, true},
        {OP_CHANNEL_DIFFERENCE, IDS_CHANNEL_OP_DIFFERENCE, "Difference", "CHANOPS_DIALOG_FOUR",
         {"Source 1:", "Source 2:", "Destination:"}, false},
        {OP_CHANNEL_FILL, IDS_CHANNEL_OP_BRIGHTNESS, "Brightness", "CHANOPS_DIALOG_ONE",
         {"Source:", "Offset:"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.captionText);
        const CShown shown = Show(c.operation, c.caption);
        EXPECT_EQ(shown.m_caption, c.captionText);
        EXPECT_EQ(shown.m_template, c.templateName);
        EXPECT_EQ(shown.m_labels, c.labels);
        EXPECT_EQ(shown.m_numberField, c.number);
        ASSERT_FALSE(shown.m_lists.empty());
        for (std::size_t i = 0; i < shown.m_lists.size(); ++i)
        {
            EXPECT_EQ(shown.m_lists[i], i + 1 == shown.m_lists.size() ? rgbNew : rgb) << i;
            EXPECT_EQ(shown.m_selected[i], "RGB") << "every list starts at its first entry";
        }
    }
}

TEST_F(ChannelOpsDialogTest, AnOperationWithoutALayoutOpensNothing)
{
    for (int operation : {OP_CHANNEL_INVERT, OP_INVERT, 0, 78})
        EXPECT_FALSE(ShowChannelOpsDialog(WINDOW, IDS_CHANNEL_OP_ADD, operation)) << operation;
    EXPECT_TRUE(HarnessDialogLog().empty());
}

TEST_F(ChannelOpsDialogTest, TheListsFollowTheColourModeAndTheSelectedObjectsChannels)
{
    struct Case
    {
        const char* name;
        int mode;
        int channels;
        Entries first;
        Entries last;
    } cases[] = {
        // Several selected objects give no channel count: the composite alone, and no "New"
        // that would stand for channel 0 of every one of them.
        {"two selected objects", COLOR_MODE_RGB, 0, {"RGB"}, {"RGB"}},
        {"CMYK", COLOR_MODE_CMYK, 4, {"CMYK", "Cyan", "Magenta", "Yellow", "Black"},
         {"CMYK", "Cyan", "Magenta", "Yellow", "Black", "New"}},
        {"grey: no composite entry", COLOR_MODE_GRAY, 1, {"Gray"}, {"Gray", "New"}},
        {"RGB with alpha channels", COLOR_MODE_RGB, 5, {"RGB", "Red", "Green", "Blue", "# 4", "# 5"},
         {"RGB", "Red", "Green", "Blue", "# 4", "# 5", "New"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_shell.m_channelOpsColorMode = c.mode;
        m_shell.m_channelOpsChannels = c.channels;
        const CShown shown = Show(OP_CHANNEL_COPY, IDS_CHANNEL_OP_DUPLICATE);
        ASSERT_EQ(shown.m_lists.size(), 2u);
        EXPECT_EQ(shown.m_lists[0], c.first);
        EXPECT_EQ(shown.m_lists[1], c.last);
    }
    // An object with every channel plane taken has no room for a new one.
    m_shell.m_channelOpsColorMode = COLOR_MODE_GRAY;
    m_shell.m_channelOpsChannels = 32;
    const CShown full = Show(OP_CHANNEL_COPY, IDS_CHANNEL_OP_DUPLICATE);
    ASSERT_EQ(full.m_lists.size(), 2u);
    EXPECT_EQ(full.m_lists[1].size(), 32u);
    EXPECT_EQ(full.m_lists[1].back(), "# 32");
}

TEST_F(ChannelOpsDialogTest, OkCollectsTheChosenChannelsAndTheNumber)
{
    struct Case
    {
        const char* name;
        int mode;
        int channels;
        int operation;
        std::vector<int> positions;
        const char* number; // null: no number field
        std::vector<int> values;
        bool newChannel;
    } cases[] = {
        {"Add into New with an offset", COLOR_MODE_RGB, 3, OP_CHANNEL_ADD, {1, 3, 4}, "12",
         {0, 2, 3, 12}, true},
        {"composite sources into Blue", COLOR_MODE_RGB, 3, OP_CHANNEL_MAXIMUM, {0, 0, 3}, nullptr,
         {-1, -1, 2}, false},
        {"a number that is not one reads 0", COLOR_MODE_RGB, 3, OP_CHANNEL_SUBTRACT, {2, 1, 0},
         "abc", {1, 0, -1, 0}, false},
        {"grey: the first entry is channel 0", COLOR_MODE_GRAY, 2, OP_CHANNEL_COPY, {0, 2},
         nullptr, {0, 2}, true},
        {"negative offset", COLOR_MODE_GRAY, 1, OP_CHANNEL_MAP, {0}, "-40", {0, -40}, false},
        {"composite first, a single channel as the mask", COLOR_MODE_CMYK, 4,
         OP_CHANNEL_BLEND_MASKED, {0, 4, 2, 1}, nullptr, {-1, 3, 1, 0}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_shell.m_channelOpsColorMode = c.mode;
        m_shell.m_channelOpsChannels = c.channels;
        HarnessQueueDialogScript([&](const HarnessDialog& d) {
            for (std::size_t i = 0; i < c.positions.size(); ++i)
                kiln_test::ChooseComboEntry(d.m_hwnd, CHANOPS_FIRST_LIST + 2 * static_cast<int>(i),
                                            c.positions[i]);
            if (c.number)
                kiln_test::TypeIntoField(
                    d.m_hwnd, CHANNEL_OPS_NUMBER_FIELD(static_cast<int>(c.positions.size())),
                    c.number);
            HarnessClickItem(d.m_hwnd, IDOK);
        });
        EXPECT_TRUE(ShowChannelOpsDialog(WINDOW, IDS_CHANNEL_OP_ADD, c.operation));
        const CChannelOpsChoice& choice = GetLastChannelOpsChoice();
        EXPECT_EQ(std::vector<int>(choice.m_values, choice.m_values + choice.m_count), c.values);
        EXPECT_EQ(choice.m_newChannel, c.newChannel);
        EXPECT_EQ(HarnessDialogLog().back().m_result, IDOK);
    }
}

TEST_F(ChannelOpsDialogTest, ACompositeBetweenASingleFirstChannelAndTheLastIsRefused)
{
    // Red, then the composite as the second source: refused, the dialog stays open; with Green
    // it goes through.
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        kiln_test::ChooseComboEntry(d.m_hwnd, 5, 1);
        kiln_test::ChooseComboEntry(d.m_hwnd, 7, 0);
        kiln_test::ChooseComboEntry(d.m_hwnd, 9, 3);
        HarnessClickItem(d.m_hwnd, IDOK);
        HarnessPumpUntilIdle();
        EXPECT_TRUE(IsWindow(d.m_hwnd)) << "the dialog stays open";
        kiln_test::ChooseComboEntry(d.m_hwnd, 7, 2);
        HarnessClickItem(d.m_hwnd, IDOK);
    });
    const std::size_t boxes = HarnessMessageBoxLog().size();
    EXPECT_TRUE(ShowChannelOpsDialog(WINDOW, IDS_CHANNEL_OP_DARKEN, OP_CHANNEL_MINIMUM));
    ASSERT_EQ(HarnessMessageBoxLog().size(), boxes + 1);
    EXPECT_EQ(HarnessMessageBoxLog().back().m_text,
              "Cannot store a composite channel in a single channel.");
    const CChannelOpsChoice& choice = GetLastChannelOpsChoice();
    EXPECT_EQ(std::vector<int>(choice.m_values, choice.m_values + choice.m_count),
              (std::vector<int>{0, 1, 2}));
}

TEST_F(ChannelOpsDialogTest, CancelCollectsNothing)
{
    HarnessQueueDialogScript([&](const HarnessDialog& d) {
        kiln_test::ChooseComboEntry(d.m_hwnd, 5, 2);
        HarnessKeyPress(VK_ESCAPE);
    });
    EXPECT_TRUE(ShowChannelOpsDialog(WINDOW, IDS_CHANNEL_OP_DUPLICATE, OP_CHANNEL_COPY));
    EXPECT_EQ(GetLastChannelOpsChoice().m_count, 0);
    EXPECT_EQ(m_shell.m_refreshes, 0);
    EXPECT_EQ(m_shell.m_menuUpdates, 0);
}

} // namespace
