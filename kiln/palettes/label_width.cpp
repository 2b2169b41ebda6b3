#include "kiln/palettes/label_width.h"

#include <win32.h>

#include <string>

#include "kiln/foundation/messages.h"
#include "kiln/ui/window.h"

int LabelTextWidth(const char* text)
{
    // The face CLabel draws with.
    return CWindow::MeasureLabelText(text, 9);
}

int LabelStringWidth(int stringId)
{
    char text[256] = "";
    LoadResString(static_cast<UINT>(stringId), text, sizeof(text));
    return LabelTextWidth(text);
}
