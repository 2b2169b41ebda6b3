#include "command_line.h"

#include "project_tables.h"

#include "paperset/model/filename.h"
#include "paperset/resources/resource_ids.h"
#include "paperset/resources/string_table.h"

CString g_artworkDir;

namespace
{

CString WithoutQuotes(const char* text)
{
    CString copy(text ? text : "");
    copy.TrimLeft();
    if (!copy.IsEmpty() && copy[0] == '"')
        copy = copy.Mid(1);
    copy.Remove('"');
    return copy;
}

int LastSeparator(const CString& path)
{
    int slash = path.ReverseFind('/');
    int backslash = path.ReverseFind('\\');
    return slash > backslash ? slash : backslash;
}

BOOL IsSeparator(TCHAR c)
{
    return c == '/' || c == '\\';
}

// A folder the file layer can reach from anywhere: rooted, or with a drive letter.
BOOL IsAbsoluteFolder(const CString& folder)
{
    return !folder.IsEmpty() && (IsSeparator(folder[0]) || folder.Find(':') >= 0);
}

const DWORD g_helpContexts[] = {
    0x20017, 0x20080, 0x2008B, 0x2008F, 0x20092, 0x200B7, 0x200BC, 0x200BE, 0x200C0, 0x200C2, 0x22222,
};
const DWORD MAIN_FRAME_HELP = 0x20080;

} // namespace

CString SplitCommandLine(int argc, const char* const* argv, CString& programPath)
{
    // The program and its file come as separate arguments here: there is no ".exe" to split at.
    programPath = argc > 0 && argv ? WithoutQuotes(argv[0]) : CString();
    return argc > 1 && argv ? WithoutQuotes(argv[1]) : CString();
}

BOOL ProcessCommandLine(int argc, const char* const* argv)
{
    CWinApp* app = AfxGetApp();
    ASSERT(app != nullptr);
    if (!app->GetProfileInt("Debug", "SaveFileName", 0))
        app->WriteProfileString("Settings", "CurrentFile", "");

    CString program;
    CString argument = SplitCommandLine(argc, argv, program);
    if (!argument.IsEmpty())
    {
        CString lower(argument);
        lower.MakeLower();
        if (!IsProjectExtension(lower))
        {
            CString text;
            text.Format(PapersetString(IDS_BAD_COMMAND_LINE_FILE).c_str(), static_cast<const char*>(argument), "Paperset");
            AfxMessageBox(text, MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Made full before the program folder becomes the current directory, so a name given
        // relative to where the program was started still names the same file.
        app->WriteProfileString("Settings", "CurrentFile", CFilename(argument).GetPath());
    }

    int cut = LastSeparator(program);
    CString folder = cut >= 0 ? program.Left(cut) : CString(".");
    if (folder.IsEmpty())
        folder = "/";
    g_programDir = CFilename(folder).GetPath();
    SetCurrentDirectoryA(g_programDir);

    g_artworkDir = app->GetProfileString("Install", "Artwork", g_programDir);
    if (g_artworkDir.GetLength() > 1 && IsSeparator(g_artworkDir[g_artworkDir.GetLength() - 1]))
        g_artworkDir = g_artworkDir.Left(g_artworkDir.GetLength() - 1);
    if (!IsAbsoluteFolder(g_artworkDir))
        AfxMessageBox("Warning: Registry entry Install:Artwork must contian a drive specifier.", MB_OK);
    return TRUE;
}

CHelpRequest FilterHelpRequest(DWORD context)
{
    CHelpRequest request;
    int mode = 0;
    if (CWinApp* app = AfxGetApp())
        mode = int(app->GetProfileInt("Debug", "Help", 0));
    if (mode)
    {
        request.m_showTrace = TRUE;
        request.m_trace.Format("help context: 0x%08x(%d)", unsigned(context), int(context));
    }
    BOOL allowed = FALSE;
    for (DWORD known : g_helpContexts)
        allowed = allowed || known == context;
    request.m_context = allowed ? context : MAIN_FRAME_HELP;
    if (!allowed && mode)
        request.m_trace += " Converted to 0x00020080";
    request.m_callHelp = mode != 2;
    return request;
}
