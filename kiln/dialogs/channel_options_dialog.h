// Channel Options: the modal dialog of one row of the Channels palette, editing its display
// opacity, its display colour (a swatch that takes the Picker palette's colour when clicked) and
// its "Color Indicates Mask" flag. OK records each change as a channel operation through the
// channels context; Cancel changes nothing.
#pragma once

class CChannelsContext;
class CColor;

constexpr const char* CHANNEL_OPTIONS_TEMPLATE = "OPACITY_DIALOG";
constexpr int OPACITY_LABEL = 3;
constexpr int OPACITY_BOX = 4;
constexpr int OPACITY_MASK_CHECK = 5;

// Runs the dialog over the frame window for the row; 1 when it ran, 0 when it could not be
// created.
int ShowOpacityDialog(CChannelsContext* context, int row, int opacityPercent, const CColor& color,
                      int colorMode, int maskFlag);
// The row's own values read from the context, then ShowOpacityDialog.
int ShowChannelOptionsForRow(CChannelsContext* context, int row);
