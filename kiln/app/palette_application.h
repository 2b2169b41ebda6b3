// The palettes' questions to the application, answered by the running application object.
#pragma once

void InstallPaletteApplication();
void RemovePaletteApplication();
