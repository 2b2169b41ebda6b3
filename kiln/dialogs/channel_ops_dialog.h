// The channel operations dialog: one of five layouts ("CHANOPS_DIALOG_ONE" .. "_FIVE") by the
// operation, channel lists and an optional number field, whose OK records the operation with
// the chosen channels on the selected objects of a document window.
#pragma once

class CDocumentWindow;

// The lists are 5, 7, 9 and 11 in order, each after its label (id - 1); the number field is
// 2 x lists + 5 after its label.
constexpr int CHANOPS_FIRST_LIST = 5;
constexpr int CHANOPS_MAX_LISTS = 4;

constexpr int CHANNEL_OPS_NUMBER_FIELD(int lists)
{
    return 2 * lists + 5;
}

struct CChannelOpsLayout
{
    const char* m_templateName;
    int m_lists;
    bool m_numberField;
};

// The layout of an operation id; false for an id that has none.
bool FindChannelOpsLayout(int operation, CChannelOpsLayout* layout);

// What OK collected in the dialog opened last (nothing when it was cancelled), in parameter order: one value per list (-1 the composite,
// otherwise a channel; the object's channel count for "New" in the last list), then the number
// field's integer when there is one.
struct CChannelOpsChoice
{
    int m_values[CHANOPS_MAX_LISTS + 1] = {};
    int m_count = 0;
    bool m_newChannel = false;
};
const CChannelOpsChoice& GetLastChannelOpsChoice();

// Opens the operation's dialog over the window (its lists from the composition's colour mode and
// the channels of the one selected object); OK records the operation, Cancel changes nothing.
// false when the operation has no layout or the dialog cannot be created.
bool ShowChannelOpsDialog(CDocumentWindow* window, int captionId, int operation);
