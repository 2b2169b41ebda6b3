// The width of a text in the palettes' 9-pixel label type, for controls as wide as their text.
#pragma once

int LabelTextWidth(const char* text);
int LabelStringWidth(int stringId);
