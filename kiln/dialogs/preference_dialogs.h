// The preference dialogs of the File menu's Preferences: General Preferences (display,
// transform, object, plug-in and exit preferences), Memory Preferences (the two swap folders and
// the undo levels) and Minimum Tablet Pressure. Each is modal over the frame window, centred on
// the screen, stores its settings on OK and changes nothing on Cancel; each answers true unless
// the dialog could not be made. They ask the application through the editor dialogs' shell.
#pragma once

bool ShowGeneralPreferencesDialog();
bool ShowMemoryPreferencesDialog();
bool ShowTabletPressureDialog();

// The undo levels Memory Preferences takes.
constexpr int MIN_UNDO_LEVELS = 1;
constexpr int MAX_UNDO_LEVELS = 20;
