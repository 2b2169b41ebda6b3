#include "kiln/paint/paint_random.h"

#include "kiln/kernels/noise_blur.h"

int NextPaintRandom()
{
    return DrawFilterRandom();
}
