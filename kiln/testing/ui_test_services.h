// The toolkit's part of the test set-up (kiln_testing_ui): the meter window behind the nested
// progress.
#pragma once

#include "kiln/ui/meter_window.h"
