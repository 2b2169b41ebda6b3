// The Feather dialog ("FEATHER_DIALOG"): feathers the active document's selection by a radius in
// pixels, kept in the settings.
#pragma once

constexpr int FEATHER_RADIUS_LABEL = 3;
constexpr int FEATHER_RADIUS = 4;

// false only when the dialog cannot be created. OK feathers the active document's selection
// (a failure opens the system error dialog) and writes the radius; Cancel changes nothing.
bool ShowFeatherDialog();
