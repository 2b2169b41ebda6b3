// The application's side of the brush sets: its current brush and the palettes that show it.
#pragma once

class IBrushSetHost;

IBrushSetHost& GetApplicationBrushSetHost();
