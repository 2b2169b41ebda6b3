// The application's answers to the stroke recorders of the documents: the current brush, the
// nib's spacing and variation, the current texture and the Picker's colour.
#pragma once

class IStrokeBrushes;

IStrokeBrushes& GetApplicationStrokeBrushes();
