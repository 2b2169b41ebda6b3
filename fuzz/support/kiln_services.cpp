// Compiled into every fuzz target that reaches kiln code: kiln's readers run as in a program
// without a user interface, with its batch services in place before the first input.
#include "kiln/app/batch_services.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InstallBatchServices();
    return 0;
}
