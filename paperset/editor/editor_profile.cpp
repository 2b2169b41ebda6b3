#include "editor_profile.h"

#include <cstdio>
#include <cstdlib>

namespace
{
CWinApp* Profile(const char* operation)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
    {
        std::fprintf(stderr, "paperset editor: %s before the application object exists\n", operation);
        std::abort();
    }
    return app;
}
} // namespace

int ReadProfileInt(const char* section, const char* key, int defaultValue)
{
    return (int)Profile("profile read")->GetProfileInt(section, key, defaultValue);
}

void WriteProfileInt(const char* section, const char* key, int value)
{
    Profile("profile write")->WriteProfileInt(section, key, value);
}

CString ReadProfileString(const char* section, const char* key, const char* defaultText)
{
    return Profile("profile read")->GetProfileString(section, key, defaultText);
}

void WriteProfileString(const char* section, const char* key, const char* text)
{
    Profile("profile write")->WriteProfileString(section, key, text);
}
