// The drawing and hit tests of paths in the document window, as templates over the window
// class so that the path model sits below the window layer.
#pragma once

#include "kiln/document/path_collection.h"
