// The Foundation Classes stand-in: paperset's object model, strings, collections, files, the
// archive, the application profile and the GDI wrapper classes, over the win32 layer. Programs
// and tests include this header and nothing below it.
#pragma once

#include <win32.h>

#include "mfc_app.h"
#include "mfc_archive.h"
#include "mfc_bars.h"
#include "mfc_collections.h"
#include "mfc_core.h"
#include "mfc_dialogs.h"
#include "mfc_docview.h"
#include "mfc_exceptions.h"
#include "mfc_file.h"
#include "mfc_gdi.h"
#include "mfc_geometry.h"
#include "mfc_print.h"
#include "mfc_string.h"
#include "mfc_window.h"
