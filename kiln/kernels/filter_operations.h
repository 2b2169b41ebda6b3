// The recorded operations that run the filter, distortion, gradient and fill kernels, registered
// at their registry positions before the registry is filled.
#pragma once

#include "kiln/operations/operation_ids.h"

// 1 when every registration was taken.
int RegisterFilterOperations();

// The ids registered, in registration order, and their count.
const OperationId* GetFilterOperationIds(int* count);
