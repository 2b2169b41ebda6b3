#include "kiln/tiles/tiled_image.h"

#include <gtest/gtest.h>
