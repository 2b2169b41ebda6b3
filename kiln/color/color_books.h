// Colour books: named sets of printing-ink colours stored as ".acf" keyword text files in the
// colors folder of the resource folder (or below it), for the Custom Colors dialog.
#pragma once

#include "kiln/color/color_modes.h"
#include "kiln/foundation/pointer_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CNamedColor;

constexpr int MAX_COLOR_BOOKS = 25;
constexpr int MAX_COLOR_MODELS = 10;
constexpr int MAX_COLOR_BOOK_DEPTH = 16;
constexpr int COLOR_BOOK_PATH_BYTES = 255;
constexpr int COLOR_MODEL_NAME_BYTES = 12;
constexpr int COLOR_BOOK_TITLE_BYTES = 256;
constexpr int COLOR_BOOK_NOTICE_BYTES = 256;
constexpr int COLOR_BOOK_ABOUT_BYTES = 500;
constexpr int COLOR_BOOK_AFFIX_BYTES = 50;
constexpr int COLOR_BOOK_NAME_BYTES = 100;

// The loaded book's entries; deletes them with itself.
class CColorBookEntryList : public CPointerList
{
public:
    ~CColorBookEntryList() override;
};

class CColorBooks : public CCountedAllocation
{
public:
    // Finds the books in the colors folder and loads book 0; message 1053 when there is none.
    CColorBooks();
    // Finds the books in `folder` instead (an empty or null folder finds none) and shows
    // nothing when there is none.
    explicit CColorBooks(const char* folder);
    ~CColorBooks();

    int IsLoaded() const { return m_loaded; }
    // Scans the folder, or the colors folder when null; 1 when the folder name is not empty.
    int FindBooks(const char* folder);
    // Adds the folder's books, then those of its sub-folders (not those whose name begins with
    // '.'), depth first; at most MAX_COLOR_BOOK_DEPTH folders deep, so that a folder link
    // that leads back up ends.
    void ScanFolder(const char* folder);
    // 0 when 25 books are listed already or the path does not fit.
    int AddBookPath(const char* path);
    int GetBookCount() const { return m_bookCount; }
    int GetCurrentBook() const { return m_currentBook; }
    const char* GetBookPath(int book) const;
    // The book's title (at most 49 characters); empty when its header is not valid.
    void ReadBookTitle(int book, char* out, int size) const;
    // Loads a book; 1 when its header is valid (a book with an invalid header is still read).
    // A book that cannot be read (missing file, fewer entries than it announces, a count or
    // value that is not a number) is reported with message 1054 and leaves the current book
    // in force.
    int SelectBook(int book);
    int LoadBook(const char* path);

    const char* GetTitle() const { return m_title; }
    const char* GetNotice() const { return m_notice; }
    const char* GetAboutMessage() const { return m_aboutMessage; }
    const char* GetPrefix() const { return m_prefix; }
    const char* GetSuffix() const { return m_suffix; }
    int GetModelCount() const { return m_modelCount; }
    const char* GetModelName(int model) const;
    int GetModelChannels(int model) const;
    int GetCmykModel() const { return m_cmykModel; }

    // The grid: the entry at visible row r is entry r + column x rows. Rows are at least 1.
    int GetRows() const { return m_rows; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }
    int GetEntryCount() const { return m_entries.GetCount(); }
    CNamedColor* GetEntryAt(int index) const;
    // Texts of the entry at a visible row; an empty text for a row without entry.
    void GetEntryName(int row, char* out, int size) const;
    // Prefix, name and suffix joined with blanks.
    void GetEntryDisplayName(int row, char* out, int size) const;
    // The entry's CMYK percentages as internal CMYK values, converted into the mode.
    void GetEntryColor(CColor* out, int row, ColorMode mode) const;
    // Moves the grid to the first entry whose name begins with the text and stores its row;
    // 1 when the grid had to move.
    int FindEntryByPrefix(const char* text, int* row);

    // Splits a "Models:" text at blanks: at most 10 names, each cut to 11 characters.
    void ParseModels(const char* text);
    // Reads the rest of a line into a buffer of `size` bytes: the newline (and a carriage
    // return before it) is not stored; characters beyond the buffer are read and dropped.
    static void ReadBookLine(std::FILE* file, char* buffer, int size);

private:
    struct CParsedBook;
    void Init();
    int EntryIndexForRow(int row) const;
    // -1 when the book cannot be read (nothing changes), else the header result.
    int LoadBookFile(const char* path);
    void ScanFolderAt(const char* folder, int depth);
    static int ParseBook(std::FILE* file, CParsedBook* book);

    std::int32_t m_loaded;
    std::int32_t m_bookCount;
    std::int32_t m_currentBook;
    std::int32_t m_column;
    std::int32_t m_rows;
    char m_title[COLOR_BOOK_TITLE_BYTES];
    char m_notice[COLOR_BOOK_NOTICE_BYTES];
    char m_aboutMessage[COLOR_BOOK_ABOUT_BYTES];
    char m_prefix[COLOR_BOOK_AFFIX_BYTES];
    char m_suffix[COLOR_BOOK_AFFIX_BYTES];
    char m_bookPaths[MAX_COLOR_BOOKS][COLOR_BOOK_PATH_BYTES];
    std::int32_t m_modelCount;
    std::int32_t m_cmykModel;
    char m_modelNames[MAX_COLOR_MODELS][COLOR_MODEL_NAME_BYTES];
    std::int32_t m_modelChannels[MAX_COLOR_MODELS];
    CColorBookEntryList m_entries;
};
