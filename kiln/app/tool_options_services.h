// What the canvas tools read of the Tool Options palette: the marquee and crop records, Erase
// From Undo, and the gradient the gradient tool applies (the editor's present state). Until the
// palette is there the stored settings and the gradient set's current gradient answer.
#pragma once

class IToolOptions;

IToolOptions& GetPaletteToolOptions();
void InstallToolOptionsServices();
void RemoveToolOptionsServices();
