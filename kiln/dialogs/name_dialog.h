// The name dialog ("GNAME_DIALOG"): one edit field that proposes a name and gives back the one
// typed.
#pragma once

class INameEntry;

constexpr int NAME_DIALOG_PROMPT = 3;
constexpr int NAME_DIALOG_EDIT = 4;
// How much of the proposed name the field starts with.
constexpr int NAME_DIALOG_PREFILL = 12;

// `name` has room for maxLength bytes, terminator included: it holds the proposed name and,
// after OK on a field that is not empty, the typed text cut to maxLength - 1 characters. true
// when OK was pressed (also on an empty field, which leaves the name as it was).
bool ShowNameDialog(int captionId, int promptId, char* name, int maxLength);

// The dialog as the palettes ask for it.
INameEntry& GetNameDialog();
