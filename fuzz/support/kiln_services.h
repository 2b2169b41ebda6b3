// kiln's readers run in the fuzz targets as in a program without a user interface: a target
// that reaches kiln code calls EnsureKilnServices first and links kiln_app.
#pragma once

#include "kiln/app/batch_services.h"

inline void EnsureKilnServices()
{
    static const bool installed = (InstallBatchServices(), true);
    (void)installed;
}
