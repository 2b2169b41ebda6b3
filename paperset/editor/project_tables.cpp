#include "project_tables.h"

#include "paperset/model/business_card_project.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project_types.h"

const CRuntimeClass* g_projectClasses[PROJECT_TYPE_COUNT] = {
    RUNTIME_CLASS(CPaperProject), RUNTIME_CLASS(CBusinessCardProject), RUNTIME_CLASS(CSignProject),
    RUNTIME_CLASS(CAwardProject), RUNTIME_CLASS(CLogoProject),
};

const CString g_projectExtensions[PROJECT_TYPE_COUNT + 1] = {
    "ppz", "bus", "sgn", "cer", "lgo", "web",
};

const CString g_projectFolders[PROJECT_TYPE_COUNT + 1] = {
    ".\\Projects\\Ppsetry", ".\\Projects\\Buscards", ".\\Projects\\Signs",
    ".\\Projects\\Certifs", ".\\Projects\\Logos",    ".\\Projects\\WebSites",
};

const CString g_projectTypeNames[PROJECT_TYPE_COUNT + 1] = {
    "Paperset", "Business Card", "Advertisement/Sign", "Certificate", "Logo Mode", "Web Sites",
};

const CString g_templateNames[PROJECT_TYPE_COUNT + 1] = {
    "Ppsetry", "Buscards", "Signs", "Certifs", "Logos", "WebSites",
};

const CString g_paperSourceNames[PAPER_SOURCE_COUNT] = {
    "Beaver Prints", "Larchmere", "Southworth", "Peacetree Recycled", "Printable Designs",
};

const CString g_paperSourceShortNames[PAPER_SOURCE_COUNT] = {
    "Beaver", "Larchmere", "Southworth", "Peacetree", "Printable",
};

int GetProjectTypeRow(const CRuntimeClass* projectClass)
{
    for (int row = 0; row < PROJECT_TYPE_COUNT; ++row)
    {
        if (projectClass != nullptr && g_projectClasses[row] == projectClass)
            return row;
    }
    return PROJECT_TYPE_COUNT;
}

CString GetProjectExtension(const CRuntimeClass* projectClass)
{
    return g_projectExtensions[GetProjectTypeRow(projectClass)];
}

CString GetProjectFolder(const CRuntimeClass* projectClass)
{
    return g_projectFolders[GetProjectTypeRow(projectClass)];
}

CString GetProjectTypeName(const CRuntimeClass* projectClass)
{
    return g_projectTypeNames[GetProjectTypeRow(projectClass)];
}

const CRuntimeClass* GetProjectClass(const char* fileName)
{
    CString name(fileName != nullptr ? fileName : "");
    name.MakeLower();
    for (int row = 0; row < PROJECT_TYPE_COUNT; ++row)
    {
        if (name.Find(CString(".") + g_projectExtensions[row]) >= 0)
            return g_projectClasses[row];
    }
    return nullptr;
}

BOOL IsProjectExtension(const char* fileName)
{
    return GetProjectClass(fileName) != nullptr;
}

CString GetPaperSourceName(const char* styleFileName, BOOL full)
{
    CString name(styleFileName != nullptr ? styleFileName : "");
    name.MakeLower();
    for (int i = 0; i < PAPER_SOURCE_COUNT; ++i)
    {
        if (name == g_paperSourceFiles[i])
            return full ? g_paperSourceNames[i] : g_paperSourceShortNames[i];
    }
    return CString();
}

CString GetPaperSourceFile(const char* shortName)
{
    CString name(shortName != nullptr ? shortName : "");
    for (int i = 0; i < PAPER_SOURCE_COUNT; ++i)
    {
        if (name == g_paperSourceShortNames[i])
            return CString(g_paperSourceFiles[i]);
    }
    return CString();
}

CString GetPaperSourceFileAt(int index)
{
    if (index < 0 || index >= PAPER_SOURCE_COUNT)
        return CString();
    return CString(g_paperSourceFiles[index]);
}
