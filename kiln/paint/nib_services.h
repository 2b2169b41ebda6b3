// What the documents and the stroke operations ask of the brush nibs: the nibs of the objects'
// brush tables, their footprints for object transforms, and the renderer of recorded dabs.
// Installed by the composition root.
#pragma once

class IBrushEngine;
class IBrushFootprint;
class IStrokeDabRenderer;

IBrushEngine& GetNibBrushEngine();
IBrushFootprint& GetNibFootprints();
IStrokeDabRenderer& GetNibDabRenderer();
