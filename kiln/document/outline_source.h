// The document's answer to the mask records that draw an object's outlines: the path
// collections of its path list.
#pragma once

#include "kiln/kernels/mask_operations.h"

IOutlineSource& GetDocumentOutlineSource();
