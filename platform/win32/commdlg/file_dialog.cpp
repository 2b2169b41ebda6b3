// The Open and Save As dialogs over the real file system: a folder list with its parents, the
// folders and the files the chosen filter lets through (names compared without case), a name
// box that takes names, typed paths, "..", folders and wildcards, and the Explorer-style hook
// with its child dialog, notifications and CDM_ messages.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32/commdlg/commdlg_internal.h"

namespace w32
{

namespace
{

// The dialog's own layout, in dialog units of its 8-point "MS Sans Serif".
const DialogItem FILE_ITEMS[] = {
    DlgLText("Look &in:", stc4, 7, 8, 42, 8),
    DlgControl("combobox", nullptr, cmb2, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               52, 6, 221, 120),
    DlgListBox(lst1, 7, 22, 266, 88,
               LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | WS_GROUP),
    DlgLText("File &name:", stc3, 7, 118, 50, 8),
    DlgEditText(edt1, 60, 116, 154, 12, ES_AUTOHSCROLL | WS_GROUP),
    DlgLText("Files of &type:", stc2, 7, 134, 50, 8),
    DlgControl("combobox", nullptr, cmb1, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST,
               60, 132, 154, 100),
    DlgAutoCheckBox("Open as &read-only", chx1, 60, 149, 100, 10, WS_GROUP),
    DlgDefPushButton("&Open", IDOK, 220, 115, 53, 14, WS_GROUP),
    DlgPushButton("Cancel", IDCANCEL, 220, 131, 53, 14),
    DlgPushButton("&Help", pshHelp, 220, 147, 53, 14),
};
const DialogTemplate FILE_TEMPLATE{"Open",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK |
                                       DS_CENTER,
                                   0,
                                   0,
                                   280,
                                   164,
                                   "MS Sans Serif",
                                   8,
                                   FILE_ITEMS,
                                   std::size(FILE_ITEMS)};

// The child dialog a hook gets when the program gives no template of its own.
const DialogTemplate EMPTY_CHILD{"",       WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_3DLOOK, 0, 0, 0, 0,
                                 "MS Sans Serif", 8, nullptr, 0};

struct CFilter
{
    std::string m_description;
    std::vector<std::string> m_patterns;
};

struct CEntry
{
    std::string m_name;
    bool m_folder = false;
};

struct CFileDialog
{
    OPENFILENAMEA* m_ofn = nullptr;
    bool m_save = false;
    HWND m_dialog = nullptr;
    HWND m_child = nullptr;
    std::string m_folder;
    std::vector<CFilter> m_filters;
    int m_filter = 0;           // 0-based index into m_filters
    std::string m_typedPattern; // a wildcard the user typed, until the filter changes
    std::vector<CEntry> m_entries;
    std::string m_defExt;
    SIZE m_standardSize{0, 0};
};

std::map<HWND, CFileDialog*>& Open()
{
    static std::map<HWND, CFileDialog*> open;
    return open;
}

CFileDialog* StateOf(HWND dialog)
{
    auto it = Open().find(dialog);
    return it == Open().end() ? nullptr : it->second;
}

bool Explorer(const CFileDialog* d)
{
    return (d->m_ofn->Flags & OFN_EXPLORER) != 0;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsFolder(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0;
}

std::string Join(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder == "/")
        return "/" + name;
    return folder + "/" + name;
}

// "." and ".." taken out without touching the disk; always absolute.
std::string Normalise(const std::string& path)
{
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= path.size())
    {
        size_t j = path.find('/', i);
        if (j == std::string::npos)
            j = path.size();
        std::string part = path.substr(i, j - i);
        if (part == "..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.push_back(part);
        i = j + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

// The path with each missing part replaced by the one entry of its folder that matches it
// without case, where there is exactly one.
std::string ResolveCase(const std::string& path)
{
    if (Exists(path) || path == "/")
        return path;
    size_t slash = path.rfind('/');
    std::string folder = slash == 0 ? "/" : ResolveCase(path.substr(0, slash));
    std::string name = path.substr(slash + 1);
    std::string candidate = Join(folder, name);
    if (Exists(candidate))
        return candidate;
    std::string wanted = Lower(name);
    std::string found;
    int matches = 0;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* e = readdir(dir))
            if (Lower(e->d_name) == wanted)
            {
                found = e->d_name;
                ++matches;
            }
        closedir(dir);
    }
    return matches == 1 ? Join(folder, found) : candidate;
}

std::string CurrentFolder()
{
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer)))
        return buffer;
    const char* home = std::getenv("HOME");
    return home ? home : "/";
}

// A typed name as an absolute path: '\' is '/', "~/" is the home folder.
std::string Absolute(const std::string& folder, std::string typed)
{
    std::replace(typed.begin(), typed.end(), '\\', '/');
    if (typed == "~" || typed.rfind("~/", 0) == 0)
    {
        const char* home = std::getenv("HOME");
        typed = std::string(home ? home : "/") + typed.substr(1);
    }
    if (!typed.empty() && typed[0] == '/')
        return Normalise(typed);
    return Normalise(Join(folder, typed));
}

std::vector<CFilter> ParseFilters(const char* filter)
{
    std::vector<CFilter> filters;
    if (!filter)
        return filters;
    // Pairs of strings ending with an empty string; a lone description without patterns ends it.
    const char* p = filter;
    while (*p)
    {
        CFilter f;
        f.m_description = p;
        p += std::strlen(p) + 1;
        if (!*p)
            break;
        std::string patterns = p;
        p += std::strlen(p) + 1;
        size_t i = 0;
        while (i <= patterns.size())
        {
            size_t j = patterns.find(';', i);
            if (j == std::string::npos)
                j = patterns.size();
            std::string one = patterns.substr(i, j - i);
            while (!one.empty() && one.front() == ' ')
                one.erase(one.begin());
            while (!one.empty() && one.back() == ' ')
                one.pop_back();
            if (!one.empty())
                f.m_patterns.push_back(one);
            i = j + 1;
        }
        filters.push_back(f);
    }
    return filters;
}

bool Matches(const std::string& name, const std::string& pattern)
{
    // "*.*" is every file, dotted or not, as on Windows.
    if (pattern == "*.*" || pattern == "*")
        return true;
    return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::string> ActivePatterns(const CFileDialog* d)
{
    if (!d->m_typedPattern.empty())
        return {d->m_typedPattern};
    if (d->m_filter >= 0 && d->m_filter < static_cast<int>(d->m_filters.size()))
        return d->m_filters[d->m_filter].m_patterns;
    return {"*"};
}

// The extension the chosen filter stands for ("*.pxd" -> "pxd"), or "".
std::string FilterExtension(const CFileDialog* d)
{
    std::vector<std::string> patterns = ActivePatterns(d);
    if (patterns.empty())
        return "";
    const std::string& p = patterns[0];
    if (p.size() > 2 && p[0] == '*' && p[1] == '.' && p.find_first_of("*?[", 2) == std::string::npos)
        return p.substr(2);
    return "";
}

std::string Shown(const CEntry& e)
{
    return e.m_folder ? e.m_name + "/" : e.m_name;
}

void Notify(CFileDialog* d, UINT code, const std::string& file = "")
{
    if (!d->m_child || !IsWindow(d->m_child))
        return;
    std::string copy = file;
    OFNOTIFYA n{};
    n.hdr.hwndFrom = d->m_dialog;
    n.hdr.idFrom = 0;
    n.hdr.code = code;
    n.lpOFN = d->m_ofn;
    n.pszFile = copy.empty() ? nullptr : copy.data();
    SendMessageA(d->m_child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

LRESULT NotifyResult(CFileDialog* d, UINT code)
{
    if (!d->m_child || !IsWindow(d->m_child))
        return 0;
    OFNOTIFYA n{};
    n.hdr.hwndFrom = d->m_dialog;
    n.hdr.code = code;
    n.lpOFN = d->m_ofn;
    SetWindowLongPtrA(d->m_child, DWL_MSGRESULT, 0);
    SendMessageA(d->m_child, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
    return GetWindowLongPtrA(d->m_child, DWL_MSGRESULT);
}

void FillLookIn(CFileDialog* d)
{
    HWND combo = GetDlgItem(d->m_dialog, cmb2);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    std::vector<std::string> chain = {"/"};
    size_t i = 1;
    while (i < d->m_folder.size())
    {
        size_t j = d->m_folder.find('/', i);
        if (j == std::string::npos)
            j = d->m_folder.size();
        chain.push_back(d->m_folder.substr(0, j));
        i = j + 1;
    }
    for (const std::string& c : chain)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
    SendMessageA(combo, CB_SETCURSEL, chain.size() - 1, 0);
}

void FillList(CFileDialog* d)
{
    d->m_entries.clear();
    std::vector<CEntry> folders, files;
    std::vector<std::string> patterns = ActivePatterns(d);
    if (DIR* dir = opendir(d->m_folder.c_str()))
    {
        while (dirent* e = readdir(dir))
        {
            std::string name = e->d_name;
            if (name.empty() || name[0] == '.')
                continue;
            std::string full = Join(d->m_folder, name);
            if (IsFolder(full))
                folders.push_back({name, true});
            else if (std::any_of(patterns.begin(), patterns.end(),
                                 [&](const std::string& p) { return Matches(name, p); }))
                files.push_back({name, false});
        }
        closedir(dir);
    }
    auto byName = [](const CEntry& a, const CEntry& b)
    {
        std::string la = Lower(a.m_name), lb = Lower(b.m_name);
        return la != lb ? la < lb : a.m_name < b.m_name;
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (d->m_folder != "/")
        d->m_entries.push_back({"..", true});
    d->m_entries.insert(d->m_entries.end(), folders.begin(), folders.end());
    d->m_entries.insert(d->m_entries.end(), files.begin(), files.end());
    HWND list = GetDlgItem(d->m_dialog, lst1);
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const CEntry& e : d->m_entries)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Shown(e).c_str()));
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void ChangeFolder(CFileDialog* d, const std::string& folder)
{
    d->m_folder = folder;
    FillLookIn(d);
    FillList(d);
    Notify(d, CDN_FOLDERCHANGE);
}

const CEntry* Selected(CFileDialog* d)
{
    LRESULT i = SendDlgItemMessageA(d->m_dialog, lst1, LB_GETCURSEL, 0, 0);
    if (i < 0 || i >= static_cast<LRESULT>(d->m_entries.size()))
        return nullptr;
    return &d->m_entries[i];
}

std::string Caption(CFileDialog* d)
{
    if (d->m_ofn->lpstrTitle && *d->m_ofn->lpstrTitle)
        return d->m_ofn->lpstrTitle;
    return d->m_save ? "Save As" : "Open";
}

int Ask(CFileDialog* d, const std::string& text, UINT type)
{
    return MessageBoxA(d->m_dialog, text.c_str(), Caption(d).c_str(), type);
}

// The path the dialog would return for the name box as it stands ("" when it names no file).
std::string PathOfName(CFileDialog* d, const std::string& typed)
{
    if (typed.empty())
        return "";
    return ResolveCase(Absolute(d->m_folder, typed));
}

std::string NameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void Finish(CFileDialog* d, const std::string& path)
{
    OPENFILENAMEA* ofn = d->m_ofn;
    if (!ofn->lpstrFile || ofn->nMaxFile <= path.size())
    {
        // Windows' answer: the size needed in the buffer's first two bytes.
        if (ofn->lpstrFile && ofn->nMaxFile >= 2)
        {
            WORD need = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
            std::memcpy(ofn->lpstrFile, &need, sizeof(need));
        }
        SetCommDlgError(FNERR_BUFFERTOOSMALL);
        EndDialog(d->m_dialog, -1);
        return;
    }
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    std::string name = NameOf(path);
    ofn->nFileOffset = static_cast<WORD>(path.size() - name.size());
    size_t dot = name.rfind('.');
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot == 0
                                                ? path.size()
                                                : ofn->nFileOffset + dot + 1);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
        CopyOut(name, ofn->lpstrFileTitle, ofn->nMaxFileTitle);
    ofn->nFilterIndex = d->m_filters.empty() ? 0 : static_cast<DWORD>(d->m_filter + 1);
    std::string ext = dot == std::string::npos || dot == 0 ? "" : name.substr(dot + 1);
    if (ofn->lpstrDefExt && Lower(ext) != Lower(ofn->lpstrDefExt))
        ofn->Flags |= OFN_EXTENSIONDIFFERENT;
    else
        ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
    if (!(ofn->Flags & OFN_HIDEREADONLY))
    {
        if (IsDlgButtonChecked(d->m_dialog, chx1))
            ofn->Flags |= OFN_READONLY;
        else
            ofn->Flags &= ~OFN_READONLY;
    }
    if (!(ofn->Flags & OFN_NOCHANGEDIR))
    {
        if (chdir(FolderOf(path).c_str()) != 0)
        {
            // The folder was just checked; a race leaves the old current folder.
        }
    }
    EndDialog(d->m_dialog, IDOK);
}

// OK, a double click on a file, or Enter in the name box.
void Accept(CFileDialog* d)
{
    OPENFILENAMEA* ofn = d->m_ofn;
    std::string typed = ItemText(d->m_dialog, edt1);
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    while (!typed.empty() && typed.front() == ' ')
        typed.erase(typed.begin());
    if (typed.empty())
    {
        const CEntry* e = Selected(d);
        if (e && e->m_folder)
            ChangeFolder(d, Normalise(Join(d->m_folder, e->m_name)));
        return;
    }
    std::string normal = typed;
    std::replace(normal.begin(), normal.end(), '\\', '/');
    if (normal.find_first_of("*?") != std::string::npos)
    {
        // A wildcard lists what it matches, in the folder it names.
        std::string folder = normal.find('/') == std::string::npos
                                 ? d->m_folder
                                 : ResolveCase(FolderOf(Absolute(d->m_folder, normal)));
        if (IsFolder(folder))
        {
            d->m_typedPattern = NameOf(normal);
            ChangeFolder(d, folder);
            SetDlgItemTextA(d->m_dialog, edt1, d->m_typedPattern.c_str());
        }
        return;
    }
    std::string path = PathOfName(d, typed);
    if (IsFolder(path))
    {
        ChangeFolder(d, path);
        SetDlgItemTextA(d->m_dialog, edt1, "");
        return;
    }
    // The default extension (or the chosen filter's) when the name has none.
    std::string name = NameOf(path);
    std::string ext = FilterExtension(d);
    if (ext.empty())
        ext = d->m_defExt;
    if (!ext.empty() && name.find('.') == std::string::npos && (d->m_save || !Exists(path)))
        path = ResolveCase(path + "." + ext);
    std::string shownName = NameOf(path);

    bool folderExists = IsFolder(FolderOf(path));
    if (!folderExists && (ofn->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)))
    {
        Ask(d, typed + "\nPath does not exist.\nCheck the path and try again.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    bool exists = Exists(path);
    if (!exists && (ofn->Flags & OFN_FILEMUSTEXIST))
    {
        Ask(d, shownName + "\nFile not found.\nPlease verify the correct file name was given.",
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!exists && (ofn->Flags & OFN_CREATEPROMPT) &&
        Ask(d, shownName + "\nThis file does not exist.\nDo you want to create it?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (exists && d->m_save && (ofn->Flags & OFN_OVERWRITEPROMPT) &&
        Ask(d, shownName + " already exists.\nDo you want to replace it?",
            MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    if (Explorer(d) && d->m_child)
    {
        // The hook sees the answer first and may keep the dialog open.
        SetDlgItemTextA(d->m_dialog, edt1, NameOf(path).c_str());
        if (NotifyResult(d, CDN_FILEOK) != 0)
            return;
    }
    Finish(d, path);
}

void PlaceChild(CFileDialog* d)
{
    HWND child = d->m_child;
    RECT childRect{};
    GetWindowRect(child, &childRect);
    int childW = childRect.right - childRect.left;
    int childH = childRect.bottom - childRect.top;
    RECT client{};
    GetClientRect(d->m_dialog, &client);
    int stdW = client.right, stdH = client.bottom;
    int newW = std::max(stdW, childW), newH = stdH + childH;
    POINT childAt{0, stdH};
    if (HWND place = GetDlgItem(child, stc32))
    {
        // The program says where the standard controls go.
        RECT r{};
        GetWindowRect(place, &r);
        POINT origin{r.left, r.top};
        ScreenToClient(child, &origin);
        for (HWND c = GetWindow(d->m_dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        {
            if (c == child)
                continue;
            RECT cr{};
            GetWindowRect(c, &cr);
            POINT p{cr.left, cr.top};
            ScreenToClient(d->m_dialog, &p);
            SetWindowPos(c, nullptr, p.x + origin.x, p.y + origin.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ShowWindow(place, SW_HIDE);
        childAt = {0, 0};
        newW = std::max(childW, origin.x + stdW);
        newH = std::max(childH, origin.y + stdH);
    }
    SetWindowPos(child, HWND_BOTTOM, childAt.x, childAt.y, std::max(childW, newW - childAt.x),
                 std::max(childH, newH - childAt.y), SWP_NOACTIVATE);
    RECT frame{};
    GetWindowRect(d->m_dialog, &frame);
    int extraW = newW - stdW, extraH = newH - stdH;
    SetWindowPos(d->m_dialog, nullptr, 0, 0, frame.right - frame.left + extraW,
                 frame.bottom - frame.top + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The hook's child dialog: laid out into the dialog before the hook's WM_INITDIALOG, so that a
// hook that widens the dialog there keeps its width.
INT_PTR CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(hwnd);
    CFileDialog* d = StateOf(parent);
    if (message == WM_INITDIALOG && d)
    {
        d->m_child = hwnd;
        PlaceChild(d);
    }
    if (!d || !(d->m_ofn->Flags & OFN_ENABLEHOOK) || !d->m_ofn->lpfnHook)
        return message == WM_INITDIALOG ? TRUE : FALSE;
    return static_cast<INT_PTR>(d->m_ofn->lpfnHook(hwnd, message, wParam, lParam));
}

void MakeChild(CFileDialog* d)
{
    OPENFILENAMEA* ofn = d->m_ofn;
    bool hook = (ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook;
    const DialogTemplate* t = nullptr;
    if (ofn->Flags & OFN_ENABLETEMPLATEHANDLE)
        t = reinterpret_cast<const DialogTemplate*>(ofn->hInstance);
    else if (ofn->Flags & OFN_ENABLETEMPLATE)
        t = FindProgramTemplate(ofn->hInstance, ofn->lpTemplateName);
    if (!t && !hook)
        return;
    DialogTemplate child = t ? *t : EMPTY_CHILD;
    child.m_style = (child.m_style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) |
                    WS_CHILD | WS_VISIBLE | DS_CONTROL;
    child.m_caption = "";
    static DialogTemplate s_child;
    s_child = child;
    HWND made = CreateDialogIndirectParamA(ofn->hInstance, &s_child, d->m_dialog, ChildProc,
                                           reinterpret_cast<LPARAM>(ofn));
    if (made)
        ShowWindow(made, SW_SHOWNA);
}

void Init(HWND hwnd, CFileDialog* d)
{
    d->m_dialog = hwnd;
    Open()[hwnd] = d;
    NoteCommonDialog(hwnd, d->m_save ? CommonDialogKind::Save : CommonDialogKind::Open);
    OPENFILENAMEA* ofn = d->m_ofn;
    SetWindowTextA(hwnd, Caption(d).c_str());
    if (d->m_save)
        SetDlgItemTextA(hwnd, IDOK, "&Save");
    if (d->m_save)
        SetDlgItemTextA(hwnd, stc4, "Save &in:");
    if (d->m_save)
        SetDlgItemTextA(hwnd, stc2, "Save as &type:");
    if ((ofn->Flags & OFN_HIDEREADONLY) || d->m_save)
        ShowWindow(GetDlgItem(hwnd, chx1), SW_HIDE);
    else
        CheckDlgButton(hwnd, chx1, (ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
    if (!(ofn->Flags & OFN_SHOWHELP))
        ShowWindow(GetDlgItem(hwnd, pshHelp), SW_HIDE);
    RECT client{};
    GetClientRect(hwnd, &client);
    d->m_standardSize = {client.right, client.bottom};

    d->m_filters = ParseFilters(ofn->lpstrFilter);
    HWND types = GetDlgItem(hwnd, cmb1);
    for (const CFilter& f : d->m_filters)
        SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.m_description.c_str()));
    int index = static_cast<int>(ofn->nFilterIndex);
    d->m_filter = index >= 1 && index <= static_cast<int>(d->m_filters.size()) ? index - 1 : 0;
    SendMessageA(types, CB_SETCURSEL, d->m_filter, 0);
    d->m_defExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    if (!d->m_defExt.empty() && d->m_defExt[0] == '.')
        d->m_defExt.erase(0, 1);

    // Where to start: a folder in the initial name, the initial folder, or the current one.
    std::string initial = ofn->lpstrFile ? ofn->lpstrFile : "";
    std::replace(initial.begin(), initial.end(), '\\', '/');
    std::string folder = CurrentFolder();
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
    {
        std::string dir = ResolveCase(Absolute(folder, ofn->lpstrInitialDir));
        if (IsFolder(dir))
            folder = dir;
    }
    std::string name = initial;
    if (!initial.empty() && initial.find('/') != std::string::npos)
    {
        std::string full = ResolveCase(Absolute(folder, initial));
        if (IsFolder(full))
        {
            folder = full;
            name.clear();
        }
        else if (IsFolder(FolderOf(full)))
        {
            folder = FolderOf(full);
            name = NameOf(full);
        }
    }
    if (name.find_first_of("*?") != std::string::npos)
    {
        d->m_typedPattern = name;
    }
    d->m_folder = folder;
    SetDlgItemTextA(hwnd, edt1, name.c_str());
    FillLookIn(d);
    FillList(d);
    if (Explorer(d))
        MakeChild(d);
    Notify(d, CDN_INITDONE);
}

int CopyAnswer(const std::string& text, WPARAM size, LPARAM buffer)
{
    if (buffer && size > 0)
        CopyOut(text, reinterpret_cast<char*>(buffer), static_cast<size_t>(size));
    return static_cast<int>(text.size() + 1);
}

// The hook of a dialog without OFN_EXPLORER is the dialog's own hook: it sees the dialog's
// messages first.
LPOFNHOOKPROC OldStyleHook(const CFileDialog* d)
{
    const OPENFILENAMEA* ofn = d->m_ofn;
    return !Explorer(d) && (ofn->Flags & OFN_ENABLEHOOK) ? ofn->lpfnHook : nullptr;
}

INT_PTR CALLBACK FileDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        auto* d = reinterpret_cast<CFileDialog*>(lParam);
        Init(hwnd, d);
        SetFocus(GetDlgItem(hwnd, edt1));
        SendDlgItemMessageA(hwnd, edt1, EM_SETSEL, 0, -1);
        if (LPOFNHOOKPROC hook = OldStyleHook(d))
            hook(hwnd, message, wParam, reinterpret_cast<LPARAM>(d->m_ofn));
        return FALSE;
    }
    CFileDialog* d = StateOf(hwnd);
    if (!d)
        return FALSE;
    if (LPOFNHOOKPROC hook = OldStyleHook(d); hook && message != WM_DESTROY)
        if (UINT_PTR handled = hook(hwnd, message, wParam, lParam))
            return static_cast<INT_PTR>(handled);
    switch (message)
    {
    case WM_COMMAND:
    {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK)
            Accept(d);
        else if (id == IDCANCEL)
            EndDialog(hwnd, IDCANCEL);
        else if (id == pshHelp && code == BN_CLICKED)
            Notify(d, CDN_HELP);
        else if (id == lst1 && code == LBN_SELCHANGE)
        {
            const CEntry* e = Selected(d);
            if (e && !e->m_folder)
            {
                SetDlgItemTextA(hwnd, edt1, e->m_name.c_str());
                Notify(d, CDN_SELCHANGE);
            }
        }
        else if (id == lst1 && code == LBN_DBLCLK)
        {
            const CEntry* e = Selected(d);
            if (e && e->m_folder)
                ChangeFolder(d, Normalise(Join(d->m_folder, e->m_name)));
            else if (e)
            {
                SetDlgItemTextA(hwnd, edt1, e->m_name.c_str());
                Accept(d);
            }
        }
        else if (id == cmb1 && code == CBN_SELCHANGE)
        {
            LRESULT sel = SendDlgItemMessageA(hwnd, cmb1, CB_GETCURSEL, 0, 0);
            if (sel >= 0)
                d->m_filter = static_cast<int>(sel);
            d->m_typedPattern.clear();
            d->m_ofn->nFilterIndex = static_cast<DWORD>(d->m_filter + 1);
            FillList(d);
            Notify(d, CDN_TYPECHANGE);
        }
        else if (id == cmb2 && code == CBN_SELCHANGE)
        {
            LRESULT sel = SendDlgItemMessageA(hwnd, cmb2, CB_GETCURSEL, 0, 0);
            if (sel >= 0)
                ChangeFolder(d, ComboText(GetDlgItem(hwnd, cmb2), static_cast<int>(sel)));
        }
        return TRUE;
    }
    case CDM_GETSPEC:
        return AnswerDialog(hwnd, CopyAnswer(ItemText(hwnd, edt1), wParam, lParam));
    case CDM_GETFILEPATH:
    {
        std::string path = PathOfName(d, ItemText(hwnd, edt1));
        if (path.empty())
            path = d->m_folder;
        return AnswerDialog(hwnd, CopyAnswer(path, wParam, lParam));
    }
    case CDM_GETFOLDERPATH:
        return AnswerDialog(hwnd, CopyAnswer(d->m_folder, wParam, lParam));
    case CDM_SETCONTROLTEXT:
        SetDlgItemTextA(hwnd, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
        return AnswerDialog(hwnd, 0);
    case CDM_HIDECONTROL:
        ShowWindow(GetDlgItem(hwnd, static_cast<int>(wParam)), SW_HIDE);
        return AnswerDialog(hwnd, 0);
    case CDM_SETDEFEXT:
        d->m_defExt = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        return AnswerDialog(hwnd, 0);
    case WM_DESTROY:
        ForgetCommonDialog(hwnd);
        Open().erase(hwnd);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL RunFileDialog(OPENFILENAMEA* ofn, bool save)
{
    InstallCommonDialogs();
    SetCommDlgError(0);
    if (!ofn || ofn->lStructSize < sizeof(OPENFILENAMEA))
    {
        SetCommDlgError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0)
    {
        SetCommDlgError(CDERR_INITIALIZATION);
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook)
    {
        SetCommDlgError(CDERR_NOHOOK);
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLETEMPLATE) && !(ofn->Flags & OFN_ENABLETEMPLATEHANDLE) &&
        !FindProgramTemplate(ofn->hInstance, ofn->lpTemplateName))
    {
        SetCommDlgError(CDERR_FINDRESFAILURE);
        return FALSE;
    }
    CFileDialog d;
    d.m_ofn = ofn;
    d.m_save = save;
    INT_PTR r = DialogBoxIndirectParamA(ofn->hInstance, &FILE_TEMPLATE, ofn->hwndOwner,
                                        FileDialogProc, reinterpret_cast<LPARAM>(&d));
    if (r == -1 && CommDlgExtendedError() == 0)
        SetCommDlgError(CDERR_DIALOGFAILURE);
    return r == IDOK;
}

} // namespace

bool AskSaveFileName(HWND owner, const char* title, const char* filter, const char* defExt,
                     std::string& path)
{
    char buffer[4096] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = sizeof(buffer);
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = defExt;
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                OFN_EXPLORER;
    if (!GetSaveFileNameA(&ofn))
        return false;
    path = buffer;
    return true;
}

void HarnessFileDialogChoose(HWND dialog, const char* name)
{
    HarnessTypeIntoItem(dialog, edt1, name);
    HarnessClickItem(dialog, IDOK);
}

void HarnessFileDialogPickFilter(HWND dialog, int index)
{
    SendDlgItemMessageA(dialog, cmb1, CB_SETCURSEL, index - 1, 0);
    NotifyCommand(dialog, cmb1, CBN_SELCHANGE);
}

std::vector<std::string> HarnessFileDialogEntries(HWND dialog)
{
    std::vector<std::string> out;
    if (CFileDialog* d = StateOf(dialog))
        for (const CEntry& e : d->m_entries)
            out.push_back(Shown(e));
    return out;
}

bool HarnessFileDialogSelect(HWND dialog, const char* entry)
{
    LRESULT i = SendDlgItemMessageA(dialog, lst1, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(entry));
    if (i < 0)
        return false;
    SendDlgItemMessageA(dialog, lst1, LB_SETCURSEL, i, 0);
    NotifyCommand(dialog, lst1, LBN_SELCHANGE);
    return true;
}

} // namespace w32

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn)
{
    return w32::RunFileDialog(ofn, false);
}

BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn)
{
    return w32::RunFileDialog(ofn, true);
}

short WINAPI GetFileTitleA(LPCSTR file, LPSTR title, WORD size)
{
    if (!file || !*file)
        return -1;
    std::string path = file;
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.back() == '/')
        return -1;
    std::string name = w32::NameOf(path);
    if (name.find_first_of("*?") != std::string::npos)
        return -1;
    if (!title || size <= name.size())
        return static_cast<short>(name.size() + 1);
    std::memcpy(title, name.c_str(), name.size() + 1);
    return 0;
}
