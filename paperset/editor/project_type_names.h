// What the file commands ask of the project type table.
#pragma once

#include <mfc.h>

const CRuntimeClass* GetProjectClass(const char* fileName);
BOOL IsProjectExtension(const char* fileName);
CString GetProjectExtension(const CRuntimeClass* projectClass);
CString GetProjectFolder(const CRuntimeClass* projectClass);
CString GetProjectTypeName(const CRuntimeClass* projectClass);
