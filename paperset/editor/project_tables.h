// The project type table (class, extension, project folder, display name, template database)
// and the paper source table (vendor names and their paper style databases). The file
// commands, the main frame's status panes and bars and the developer menu look everything up
// here. The vendors' database files themselves are the model's g_paperSourceFiles, and the
// template file names the model's GetTemplateFileName: the tables below match them row by row.
#pragma once

#include "paperset/model/paper_style_db.h"
#include "paperset/model/template_db.h"

#include <mfc.h>

// Rows 0-4 are the listed classes; row PROJECT_TYPE_COUNT answers every other class.
enum { PROJECT_TYPE_COUNT = 5 };

extern const CRuntimeClass* g_projectClasses[PROJECT_TYPE_COUNT];
extern const CString g_projectExtensions[PROJECT_TYPE_COUNT + 1];
extern const CString g_projectFolders[PROJECT_TYPE_COUNT + 1];
extern const CString g_projectTypeNames[PROJECT_TYPE_COUNT + 1];
extern const CString g_templateNames[PROJECT_TYPE_COUNT + 1];

extern const CString g_paperSourceNames[PAPER_SOURCE_COUNT];
extern const CString g_paperSourceShortNames[PAPER_SOURCE_COUNT];

// The row of a class by identity (a subclass of a listed class is not that class): 0-4, or
// PROJECT_TYPE_COUNT for any other class or none.
int GetProjectTypeRow(const CRuntimeClass* projectClass);

CString GetProjectExtension(const CRuntimeClass* projectClass);
// Relative to the program folder.
CString GetProjectFolder(const CRuntimeClass* projectClass);
CString GetProjectTypeName(const CRuntimeClass* projectClass);

// The class of the first of rows 0-4 whose "." + extension occurs anywhere in the lower-cased
// name; none when no row matches (so web site files have no class).
const CRuntimeClass* GetProjectClass(const char* fileName);
BOOL IsProjectExtension(const char* fileName);

// The vendor of a paper style database: its name when `full` is non-zero, else its short name;
// "" when the lower-cased file name is no vendor's database.
CString GetPaperSourceName(const char* styleFileName, BOOL full);
// The database of the vendor with exactly this short name (case-sensitive); "" when none.
CString GetPaperSourceFile(const char* shortName);
// The database of vendor `index`; "" outside 0 to PAPER_SOURCE_COUNT - 1.
CString GetPaperSourceFileAt(int index);
