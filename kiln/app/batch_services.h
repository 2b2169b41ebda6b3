// The services of a kiln program without a user interface (the resource generators that the
// build runs, the benchmarks): nothing on screen to refresh or show, and nobody to stop the work.
#pragma once

// The composition root's services, with these in place of the ones of the user interface: a
// progress that shows nothing and never stops, no free-space or memory figures to refresh, no
// splash, no current tool, no frame or palettes (GetNoUiShell) and no documents for the colour
// dialogs (GetNoDocumentColorDialogShell).
void InstallBatchServices();
