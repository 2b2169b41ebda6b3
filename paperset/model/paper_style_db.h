// The paper style databases: one file of styles per paper vendor in the program folder,
// read into a 500-slot array, saved behind a backup copy, exchanged as ".dat" text.
#pragma once

#include "paper_style.h"

#include <vector>

enum { PAPER_SOURCE_COUNT = 5 };
enum { DATABASE_SLOT_COUNT = 500 };

// The vendors' database files by vendor index.
extern const char* const g_paperSourceFiles[PAPER_SOURCE_COUNT];

// What a database operation shows the user. The default shows system message boxes and
// does nothing for the cursor and the main window; the application installs its own.
class CDatabaseUi {
public:
    virtual ~CDatabaseUi() = default;
    virtual int ShowMessage(const CString& text, UINT type);
    virtual void CloseMainWindow() {}
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
    // The "Template Name" question: FALSE when not confirmed; `name` comes prefilled.
    virtual BOOL AskTemplateName(CString& name)
    {
        (void)name;
        return FALSE;
    }
};

// The ui of the model's own messages (page warnings and questions, file messages) and of
// database objects made without one. The application installs its own (null: the default).
void SetModelUi(CDatabaseUi* ui);
CDatabaseUi* GetModelUi();

// The path with its last character replaced by "1"; "" for an empty path.
CString MakeBackupName(const CString& path);
// Copies the file at `path` to its backup name through a temporary file renamed into place, so
// the previous backup stays whole until the new one is; a link at the backup name is replaced.
// Nothing when there is no file yet; a failed copy is not reported.
void CopyToBackup(const CString& path);

// Reads a database's DWORD count and its array of references restricted to `objectClass`.
// Every element used must be a new object of its own; a damaged file throws
// CArchiveException and keeps nothing (the objects read are deleted).
void ReadDatabaseObjects(CArchive& ar, const CRuntimeClass* objectClass,
                         std::vector<CObject*>& objects);
// Opens the database file at `path` and reads its array as ReadDatabaseObjects does. FALSE when
// the file cannot be opened or is damaged; `objects` is then empty.
BOOL LoadDatabaseFile(const CString& path, const CRuntimeClass* objectClass,
                      std::vector<CObject*>& objects);
// Writes the count, then `slotCount` references: the objects, then nulls.
void WriteDatabaseObjects(CArchive& ar, const std::vector<CObject*>& objects, int slotCount);
// Backup, then a temporary file renamed over `path`. Throws what the writer or the file
// layer throws (the previous file then stays as it was).
void SaveDatabaseFile(const CString& path, const std::vector<CObject*>& objects);

class CPaperStyleDatabase {
public:
    explicit CPaperStyleDatabase(CDatabaseUi* ui = nullptr);
    ~CPaperStyleDatabase();

    // Empties the array, then reads the file of that name in the program folder. A missing file closes the
    // main window after its message; a damaged one gives message 5010 and an empty array.
    // TRUE when the database was read.
    BOOL LoadPaperStyles(const CString& fileName, const CRuntimeClass* projectClass = nullptr);
    // FALSE (after message 5011) when the file could not be written.
    BOOL SavePaperStyles(const CString& path);
    void ClearPaperStyles();
    CPaperStyle* FindPaperStyle(int n, int kind, UINT* index);
    // Appends a style; takes ownership on success. FALSE when all slots are in use.
    BOOL AddPaperStyle(CPaperStyle* style);
    CPaperStyle* GetPaperStyle(int index) const;

    // Writes the ".dat" exchange file: the header, one record per style and the count, in
    // place of the file's section of paper styles.
    BOOL ExportPaperStyles(const CString& datPath);
    // Reads every record of a ".dat" file (keys "1" to "Count", or up to the first missing
    // key when there is no count) into a list of its own; only when at least one was read and
    // every one was whole does it replace the array and save it to `vendorFile`, once. Returns
    // the number of styles imported, IMPORT_NOTHING when the file holds no record, and
    // IMPORT_DAMAGED for a record cut short or more records than slots (the array and the
    // files then stay as they were).
    enum { IMPORT_NOTHING = 0, IMPORT_DAMAGED = -1 };
    int ImportPaperStyles(const CString& datPath, const CString& vendorFile,
                          const CRuntimeClass* projectClass);

    CObArray m_paperStyleArray;
    int m_paperStyleCount;

private:
    CDatabaseUi* Ui() const { return m_ui ? m_ui : GetModelUi(); }

    CDatabaseUi* m_ui;
};
