// CDabCache.
#include "kiln/paint/dab_cache.h"
