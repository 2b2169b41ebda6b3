// The foundation's geometry as the tile code uses it.
#pragma once

#include "kiln/foundation/int_geometry.h"
