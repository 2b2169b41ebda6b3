#include "paper_style_db.h"

#include "drawable.h"
#include "filename.h"
#include "paperset/resources/string_table.h"

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const g_paperSourceFiles[PAPER_SOURCE_COUNT] = {
    "beaver.sty", "larchmere.sty", "southw.sty", "peacetr.sty", "printabl.sty",
};

int CDatabaseUi::ShowMessage(const CString& text, UINT type)
{
    return AfxMessageBox(text, type);
}

namespace
{
CDatabaseUi* g_modelUi = nullptr;
}

void SetModelUi(CDatabaseUi* ui)
{
    g_modelUi = ui;
}

CDatabaseUi* GetModelUi()
{
    static CDatabaseUi defaultUi;
    return g_modelUi ? g_modelUi : &defaultUi;
}

CString MakeBackupName(const CString& path)
{
    if (path.IsEmpty())
        return CString();
    return path.Left(path.GetLength() - 1) + "1";
}

namespace
{

bool CopyBytes(int from, int to)
{
    char chunk[64 * 1024];
    for (;;)
    {
        ssize_t n = ::read(from, chunk, sizeof(chunk));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        for (ssize_t done = 0; done < n;)
        {
            ssize_t w = ::write(to, chunk + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
    }
}

} // namespace

void CopyToBackup(const CString& path)
{
    CString backup = MakeBackupName(path);
    if (backup.IsEmpty())
        return;
    std::string from(static_cast<const char*>(mfc::ResolveFilePath(path)));
    std::string to(static_cast<const char*>(mfc::ResolveFilePath(backup)));
    struct stat st;
    if (::stat(from.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return;
    // The previous backup stays whole until the new one is complete, and the backup is the
    // program's own name: a link planted there is replaced, never written through.
    std::string temporary;
    int copy = w32::OpenReplacement(to.c_str(), &temporary, w32::REPLACE_LINK_ITSELF);
    bool ok = copy >= 0 && CopyBytes(source, copy);
    ::close(source);
    if (copy >= 0 && ::close(copy) != 0)
        ok = false;
    bool renamed = false;
    ok = ok && w32::CommitReplacement(temporary.c_str(), to.c_str(), w32::REPLACE_LINK_ITSELF,
                                      &renamed);
    // As before, a failed copy does not stop the save: the temporary file still protects the
    // database itself.
    if (!ok && !renamed && !temporary.empty())
        ::unlink(temporary.c_str());
}

BOOL LoadDatabaseFile(const CString& path, const CRuntimeClass* objectClass,
                      std::vector<CObject*>& objects)
{
    CReadFile file(path);
    try
    {
        if (file.m_hFile == CFile::hFileNull)
            AfxThrowFileException(CFileException::fileNotFound, -1, path);
        std::unique_ptr<CArchive> ar(MakeLoadArchive(&file));
        ar->m_strFileName = path;
        ReadDatabaseObjects(*ar, objectClass, objects);
        ar->Close();
        file.Close();
        return TRUE;
    }
    catch (CException* e)
    {
        e->Delete();
        file.Abort();
        return FALSE;
    }
}

void ReadDatabaseObjects(CArchive& ar, const CRuntimeClass* objectClass,
                         std::vector<CObject*>& objects)
{
    // Objects stay alive until the whole array is read: the archive may still refer back to
    // any of them, also to those beyond the count.
    struct Owned {
        std::vector<CObject*> list;
        std::vector<CObject*> unused;
        ~Owned()
        {
            for (CObject* object : list)
                delete object;
            for (CObject* object : unused)
                delete object;
        }
    } owned;

    DWORD count = 0;
    ar >> count;
    DWORD slots = ar.ReadCount(2);
    if (count > slots || count > DWORD(DATABASE_SLOT_COUNT))
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    for (DWORD i = 0; i < slots; ++i)
    {
        CObject* object = ar.ReadObject(objectClass);
        if (!object)
        {
            if (i < count)
                AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
            continue;
        }
        if (!ar.WasLastObjectNew())
        {
            // A second reference to an element would be deleted twice.
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
        // An element stands alone: a drawable naming another element as its parent would
        // keep a pointer into an object that may be deleted before it.
        if (object->IsKindOf(RUNTIME_CLASS(CDrawable)) && static_cast<CDrawable*>(object)->m_parent)
        {
            owned.unused.push_back(object);
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
        if (i < count)
            owned.list.push_back(object);
        else
            owned.unused.push_back(object); // beyond the count: read, not used
    }
    objects.swap(owned.list);
}

void WriteDatabaseObjects(CArchive& ar, const std::vector<CObject*>& objects, int slotCount)
{
    ar << DWORD(objects.size());
    ar.WriteCount(DWORD(slotCount));
    for (int i = 0; i < slotCount; ++i)
        ar.WriteObject(i < int(objects.size()) ? objects[std::size_t(i)] : nullptr);
}

void SaveDatabaseFile(const CString& path, const std::vector<CObject*>& objects)
{
    CopyToBackup(path);
    mfc::SafeSaveFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite, &error))
        AfxThrowFileException(error.m_cause, error.m_lOsError, path);
    {
        std::unique_ptr<CArchive> ar(MakeSaveArchive(&file));
        WriteDatabaseObjects(*ar, objects, DATABASE_SLOT_COUNT);
        ar->Close();
    }
    file.Commit();
}

namespace
{

CString FormatFileMessage(UINT id, const char* what, const CString& path)
{
    CString text;
    text.Format(PapersetString(id).c_str(), what, static_cast<const char*>(path));
    return text;
}

} // namespace

CPaperStyleDatabase::CPaperStyleDatabase(CDatabaseUi* ui)
    : m_paperStyleCount(0), m_ui(ui)
{
    m_paperStyleArray.SetSize(DATABASE_SLOT_COUNT, DATABASE_SLOT_COUNT);
}

CPaperStyleDatabase::~CPaperStyleDatabase()
{
    for (int i = 0; i < m_paperStyleCount; ++i)
        delete m_paperStyleArray.GetAt(i);
}

BOOL CPaperStyleDatabase::LoadPaperStyles(const CString& fileName, const CRuntimeClass* projectClass)
{
    (void)projectClass;
    ClearPaperStyles();
    CString path = g_programDir + "\\" + fileName;
    if (!IsExistingFile(path))
    {
        CString text;
        text.Format("Style file: %s is missing.  Quiting...\n", static_cast<const char*>(path));
        Ui()->ShowMessage(text, MB_OK);
        Ui()->CloseMainWindow();
        return FALSE;
    }
    Ui()->BeginWaitCursor();
    std::vector<CObject*> styles;
    if (!LoadDatabaseFile(path, RUNTIME_CLASS(CPaperStyle), styles))
    {
        Ui()->EndWaitCursor();
        Ui()->ShowMessage(FormatFileMessage(5010, "paper style database", path), MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (std::size_t i = 0; i < styles.size(); ++i)
        m_paperStyleArray.SetAt(int(i), styles[i]);
    m_paperStyleCount = int(styles.size());
    Ui()->EndWaitCursor();
    return TRUE;
}

BOOL CPaperStyleDatabase::SavePaperStyles(const CString& path)
{
    std::vector<CObject*> styles;
    for (int i = 0; i < m_paperStyleCount; ++i)
        styles.push_back(m_paperStyleArray.GetAt(i));
    for (int i = m_paperStyleCount; i < m_paperStyleArray.GetSize(); ++i)
        m_paperStyleArray.SetAt(i, nullptr);
    Ui()->BeginWaitCursor();
    BOOL ok = TRUE;
    try
    {
        SaveDatabaseFile(path, styles);
    }
    catch (CException* e)
    {
        e->Delete();
        ok = FALSE;
    }
    Ui()->EndWaitCursor();
    if (!ok)
        Ui()->ShowMessage(FormatFileMessage(5011, "paper style database", path), MB_ICONEXCLAMATION);
    return ok;
}

void CPaperStyleDatabase::ClearPaperStyles()
{
    HCURSOR previous = SetCursor(LoadCursorA(NULL, IDC_WAIT));
    (void)previous;
    for (int i = 0; i < m_paperStyleCount; ++i)
    {
        delete m_paperStyleArray.GetAt(i);
        m_paperStyleArray.SetAt(i, nullptr);
    }
    m_paperStyleCount = 0;
    SetCursor(LoadCursorA(NULL, IDC_ARROW));
}

CPaperStyle* CPaperStyleDatabase::FindPaperStyle(int n, int kind, UINT* index)
{
    int seen = 0;
    for (int i = 0; i < m_paperStyleCount; ++i)
    {
        CPaperStyle* style = GetPaperStyle(i);
        if (!style || style->ProjectType != kind)
            continue;
        if (seen == n)
        {
            if (index)
                *index = UINT(i);
            return style;
        }
        ++seen;
    }
    return nullptr;
}

BOOL CPaperStyleDatabase::AddPaperStyle(CPaperStyle* style)
{
    if (!style || m_paperStyleCount >= DATABASE_SLOT_COUNT)
        return FALSE;
    m_paperStyleArray.SetAtGrow(m_paperStyleCount, style);
    ++m_paperStyleCount;
    return TRUE;
}

CPaperStyle* CPaperStyleDatabase::GetPaperStyle(int index) const
{
    if (index < 0 || index >= m_paperStyleCount)
        return nullptr;
    return static_cast<CPaperStyle*>(m_paperStyleArray.GetAt(index));
}

BOOL CPaperStyleDatabase::ExportPaperStyles(const CString& datPath)
{
    // The header is a label row under the empty key; INI files here cannot hold an empty key,
    // and no reader needs it, so its refusal does not fail the export.
    // The section holds this database alone: records of a longer one written there before go.
    WritePrivateProfileStringA("PaperStyles", nullptr, nullptr, datPath);
    WritePrivateProfileStringA("PaperStyles", "", CPaperStyle::FormatHeader(), datPath);
    BOOL ok = TRUE;
    for (int i = 0; ok && i < m_paperStyleCount; ++i)
    {
        CString key;
        key.Format("%d", i + 1);
        ok = WritePrivateProfileStringA("PaperStyles", key, GetPaperStyle(i)->FormatRecord(), datPath);
    }
    if (ok)
    {
        CString count;
        count.Format("%d", m_paperStyleCount);
        ok = WritePrivateProfileStringA("PaperStyles", "Count", count, datPath);
    }
    return ok;
}

int CPaperStyleDatabase::ImportPaperStyles(const CString& datPath, const CString& vendorFile,
                                           const CRuntimeClass* projectClass)
{
    // Without "Count" (as older exports were written) the records run up to the first missing
    // key; with it, keys 1 to "Count" are read and an empty one adds nothing.
    char countText[32] = "";
    GetPrivateProfileStringA("PaperStyles", "Count", "", countText, sizeof(countText), datPath);
    const bool counted = countText[0] != 0;
    int count = counted ? std::atoi(countText) : 0;
    if (counted && (count < 0 || count > DATABASE_SLOT_COUNT))
        return IMPORT_DAMAGED;
    // One key past the slots tells a file of too many records from a full one.
    const int last = counted ? count : DATABASE_SLOT_COUNT + 1;
    std::vector<std::unique_ptr<CPaperStyle>> read;
    for (int i = 1; i <= last; ++i)
    {
        CString key;
        key.Format("%d", i);
        char buffer[1000] = "";
        GetPrivateProfileStringA("PaperStyles", key, "", buffer, sizeof(buffer), datPath);
        if (!buffer[0])
        {
            if (!counted)
                break;
            continue;
        }
        if (int(read.size()) >= DATABASE_SLOT_COUNT)
            return IMPORT_DAMAGED;
        auto style = std::make_unique<CPaperStyle>();
        style->SetDefaults(projectClass);
        // A record that is not whole refuses the file: nothing of it replaces the database.
        if (!style->ParseRecord(CString(buffer)))
            return IMPORT_DAMAGED;
        read.push_back(std::move(style));
    }
    if (read.empty())
        return IMPORT_NOTHING;
    ClearPaperStyles();
    for (auto& style : read)
        AddPaperStyle(style.release());
    SavePaperStyles(vendorFile);
    return m_paperStyleCount;
}
