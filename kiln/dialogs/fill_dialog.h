// The Fill dialog ("FILL_DIALOG"): fills the selection of a document's selected objects with the
// foreground or the background colour at an opacity, both kept in the settings.
#pragma once

class CImageDocument;

constexpr int FILL_OPACITY_LABEL = 3;
constexpr int FILL_OPACITY = 4;
constexpr int FILL_COLOR_LABEL = 5;
constexpr int FILL_COLOR = 6;

// The fill's opacity byte of a percentage: percent x 255 / 100 truncated, held to 0..255.
int FillOpacityByte(int percent);

// false only when the dialog cannot be created. OK fills the document's selected objects (none
// without a document) and writes both settings; Cancel changes nothing.
bool ShowFillDialog(CImageDocument* document);
