#include "kiln/color/color_books.h"

#include "kiln/color/color_conversion.h"
#include "kiln/foundation/color_values.h"
#include "kiln/foundation/messages.h"
#include "kiln/foundation/paths.h"
#include "kiln/resources/string_ids.h"

#include <win32.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr int TOKEN_BYTES = 256;
constexpr int MODELS_TEXT_BYTES = 200;
constexpr int BOOK_TITLE_LIST_BYTES = 50;

// Copies at most size - 1 characters and a terminator.
void CopyText(char* out, int size, const char* text)
{
    if (!out || size <= 0)
        return;
    std::size_t length = text ? std::strlen(text) : 0;
    length = std::min(length, static_cast<std::size_t>(size - 1));
    if (length)
        std::memcpy(out, text, length);
    out[length] = 0;
}

// The next white-space separated token, at most size - 1 characters (the rest of a longer
// token is read and dropped); 0 at the end of the file.
int ReadToken(std::FILE* file, char* token, int size)
{
    int c;
    do
        c = std::fgetc(file);
    while (c != EOF && std::isspace(c));
    if (c == EOF)
    {
        token[0] = 0;
        return 0;
    }
    int length = 0;
    while (c != EOF && !std::isspace(c))
    {
        if (length < size - 1)
            token[length++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    token[length] = 0;
    if (c != EOF)
        std::ungetc(c, file);
    return 1;
}

// A token that is a whole decimal integer.
int ReadIntToken(std::FILE* file, long* value)
{
    char token[TOKEN_BYTES];
    if (!ReadToken(file, token, sizeof token))
        return 0;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(token, &end, 10);
    if (end == token || *end != 0 || errno == ERANGE)
        return 0;
    *value = v;
    return 1;
}

// A value token of the data: a number in the form atof takes.
int ReadValueToken(std::FILE* file, double* value)
{
    char token[TOKEN_BYTES];
    if (!ReadToken(file, token, sizeof token))
        return 0;
    char* end = nullptr;
    double v = std::strtod(token, &end);
    if (end == token || *end != 0 || !std::isfinite(v))
        return 0;
    *value = v;
    return 1;
}

void SkipCharacter(std::FILE* file)
{
    std::fgetc(file);
}

// A whole line, keeping at most `limit` characters; 0 when the file had already ended.
int ReadWholeLine(std::FILE* file, std::string* line, std::size_t limit)
{
    line->clear();
    int c = std::fgetc(file);
    if (c == EOF)
        return 0;
    while (c != EOF && c != '\n')
    {
        if (line->size() < limit)
            line->push_back(static_cast<char>(c));
        c = std::fgetc(file);
    }
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return 1;
}

int ModelChannels(const char* name)
{
    if (std::strcmp(name, "CMYK") == 0)
        return 4;
    if (std::strcmp(name, "RGB") == 0 || std::strcmp(name, "XYZ") == 0)
        return 3;
    return -1;
}

struct CModelList
{
    std::int32_t m_count = 0;
    std::int32_t m_cmykModel = 0;
    char m_names[MAX_COLOR_MODELS][COLOR_MODEL_NAME_BYTES] = {};
    std::int32_t m_channels[MAX_COLOR_MODELS] = {};
};

// Names separated by blanks; at most MAX_COLOR_MODELS of them, each cut to fit its buffer.
// An unknown name sounds the beep and takes no values.
void SplitModels(const char* text, CModelList* models)
{
    *models = CModelList();
    const char* p = text ? text : "";
    while (*p && models->m_count < MAX_COLOR_MODELS)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        std::size_t length = std::min<std::size_t>(p - start, COLOR_MODEL_NAME_BYTES - 1);
        char* name = models->m_names[models->m_count];
        std::memcpy(name, start, length);
        name[length] = 0;
        int channels = ModelChannels(name);
        if (channels < 0)
            MessageBeep(0);
        else
            models->m_channels[models->m_count] = channels;
        if (channels == 4 && models->m_cmykModel == 0)
            models->m_cmykModel = models->m_count;
        ++models->m_count;
    }
}

bool IsAcfFileName(const char* name)
{
    std::size_t length = std::strlen(name);
    if (length < 4)
        return false;
    const char* ext = name + length - 4;
    return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'a' &&
           std::tolower(static_cast<unsigned char>(ext[2])) == 'c' &&
           std::tolower(static_cast<unsigned char>(ext[3])) == 'f';
}

std::string JoinFolder(const char* folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path.push_back(PATH_SEPARATOR);
    path += name;
    return path;
}

// The header: "ACF", a version whose value is exactly 1.0, one separator, the title.
int ReadHeader(std::FILE* file, char* title, int size)
{
    char token[TOKEN_BYTES];
    int valid = ReadToken(file, token, sizeof token) && std::strcmp(token, "ACF") == 0;
    if (!ReadToken(file, token, sizeof token) || std::atof(token) != 1.0)
        valid = 0;
    SkipCharacter(file);
    CColorBooks::ReadBookLine(file, title, size);
    return valid;
}

} // namespace

void CColorBooks::ReadBookLine(std::FILE* file, char* buffer, int size)
{
    std::string line;
    ReadWholeLine(file, &line, size > 0 ? static_cast<std::size_t>(size - 1) : 0);
    CopyText(buffer, size, line.c_str());
}

struct CColorBooks::CParsedBook : public CCountedAllocation
{
    int m_headerValid = 0;
    char m_title[COLOR_BOOK_TITLE_BYTES] = {};
    char m_notice[COLOR_BOOK_NOTICE_BYTES] = {};
    char m_aboutMessage[COLOR_BOOK_ABOUT_BYTES] = {};
    char m_prefix[COLOR_BOOK_AFFIX_BYTES] = {};
    char m_suffix[COLOR_BOOK_AFFIX_BYTES] = {};
    long m_rows = 0;
    CModelList m_models;
    CColorBookEntryList m_entries;
};

CColorBookEntryList::~CColorBookEntryList()
{
    RemoveAll(true);
}

CColorBooks::CColorBooks()
{
    Init();
    if (!FindBooks(nullptr) || m_bookCount == 0)
    {
        ShowErrorBox(IDS_NO_COLOR_INFORMATION);
        return;
    }
    m_loaded = 1;
    SelectBook(0);
}

CColorBooks::CColorBooks(const char* folder)
{
    Init();
    if (!folder || !*folder || !FindBooks(folder) || m_bookCount == 0)
        return;
    m_loaded = 1;
    SelectBook(0);
}

CColorBooks::~CColorBooks()
{
    m_entries.RemoveAll(true);
}

void CColorBooks::Init()
{
    m_loaded = 0;
    m_bookCount = 0;
    m_currentBook = 0;
    m_column = 0;
    m_rows = 1;
    m_title[0] = m_notice[0] = m_aboutMessage[0] = m_prefix[0] = m_suffix[0] = 0;
    std::memset(m_bookPaths, 0, sizeof m_bookPaths);
    m_modelCount = 0;
    m_cmykModel = 0;
    std::memset(m_modelNames, 0, sizeof m_modelNames);
    std::memset(m_modelChannels, 0, sizeof m_modelChannels);
}

int CColorBooks::FindBooks(const char* folder)
{
    char colors[PATH_BUFFER];
    if (!folder)
    {
        GetColorsFolder(colors);
        folder = colors;
    }
    if (!*folder)
        return 0;
    ScanFolder(folder);
    return 1;
}

void CColorBooks::ScanFolder(const char* folder)
{
    ScanFolderAt(folder, 0);
}

void CColorBooks::ScanFolderAt(const char* folder, int depth)
{
    std::vector<std::string> folders;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(JoinFolder(folder, "*.acf").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                IsAcfFileName(found.cFileName))
                AddBookPath(JoinFolder(folder, found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    search = FindFirstFileA(JoinFolder(folder, "*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE)
    {
        do
        {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && found.cFileName[0] != '.')
                folders.push_back(JoinFolder(folder, found.cFileName) + PATH_SEPARATOR);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    for (const std::string& sub : folders)
    {
        if (m_bookCount >= MAX_COLOR_BOOKS || depth + 1 > MAX_COLOR_BOOK_DEPTH)
            break;
        ScanFolderAt(sub.c_str(), depth + 1);
    }
}

int CColorBooks::AddBookPath(const char* path)
{
    if (m_bookCount >= MAX_COLOR_BOOKS || !path)
        return 0;
    // A path cut to fit would name some other file.
    if (std::strlen(path) > COLOR_BOOK_PATH_BYTES - 1)
        return 0;
    CopyText(m_bookPaths[m_bookCount], COLOR_BOOK_PATH_BYTES, path);
    ++m_bookCount;
    return 1;
}

const char* CColorBooks::GetBookPath(int book) const
{
    return book >= 0 && book < m_bookCount ? m_bookPaths[book] : nullptr;
}

void CColorBooks::ReadBookTitle(int book, char* out, int size) const
{
    CopyText(out, size, "");
    const char* path = GetBookPath(book);
    if (!path || !out || size <= 0)
        return;
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    std::FILE* file = std::fopen(native.c_str(), "rb");
    if (!file)
        return;
    char title[COLOR_BOOK_TITLE_BYTES];
    int valid = ReadHeader(file, title, sizeof title);
    std::fclose(file);
    if (valid)
        CopyText(out, std::min(size, BOOK_TITLE_LIST_BYTES), title);
}

int CColorBooks::SelectBook(int book)
{
    const char* path = GetBookPath(book);
    if (!path)
        return 0;
    int result = LoadBookFile(path);
    if (result < 0)
        return 0;
    m_currentBook = book;
    return result;
}

int CColorBooks::LoadBook(const char* path)
{
    return LoadBookFile(path) > 0 ? 1 : 0;
}

int CColorBooks::LoadBookFile(const char* path)
{
    CParsedBook* book = new CParsedBook;
    if (!book)
        return -1;
    int result = -1;
    if (path)
    {
        std::string native = path;
        std::replace(native.begin(), native.end(), '\\', '/');
        if (std::FILE* file = std::fopen(native.c_str(), "rb"))
        {
            result = ParseBook(file, book);
            std::fclose(file);
        }
    }
    if (result < 0)
    {
        delete book;
        ShowErrorBox(IDS_CANNOT_READ_COLOR_BOOK, path ? path : "");
        return -1;
    }

    m_entries.RemoveAll(true);
    CopyText(m_title, sizeof m_title, book->m_title);
    CopyText(m_notice, sizeof m_notice, book->m_notice);
    CopyText(m_aboutMessage, sizeof m_aboutMessage, book->m_aboutMessage);
    CopyText(m_prefix, sizeof m_prefix, book->m_prefix);
    CopyText(m_suffix, sizeof m_suffix, book->m_suffix);
    // The grid divides by its rows; a book without a sensible count gets one row per column.
    m_rows = book->m_rows >= 1 && book->m_rows <= 0x7FFFFFFF ? static_cast<int>(book->m_rows) : 1;
    m_column = 0;
    m_modelCount = book->m_models.m_count;
    m_cmykModel = book->m_models.m_cmykModel;
    std::memcpy(m_modelNames, book->m_models.m_names, sizeof m_modelNames);
    std::memcpy(m_modelChannels, book->m_models.m_channels, sizeof m_modelChannels);
    while (!book->m_entries.IsEmpty())
    {
        CNamedColor* item = book->m_entries.GetNamedColorAt(0);
        book->m_entries.RemoveAt(0, false);
        if (!m_entries.Append(item))
            delete item;
    }
    delete book;
    return result;
}

int CColorBooks::ParseBook(std::FILE* file, CParsedBook* book)
{
    book->m_headerValid = ReadHeader(file, book->m_title, sizeof book->m_title);

    long entryCount = 0;
    char token[TOKEN_BYTES];
    bool sawData = false;
    while (ReadToken(file, token, sizeof token))
    {
        if (std::strcmp(token, "Data:") == 0)
        {
            sawData = true;
            break;
        }
        if (std::strcmp(token, "Copyright:") == 0)
        {
            SkipCharacter(file);
            ReadBookLine(file, book->m_notice, sizeof book->m_notice);
        }
        else if (std::strcmp(token, "AboutMessage:") == 0)
        {
            SkipCharacter(file);
            std::string line;
            // A second AboutMessage block appends to what the first left.
            std::size_t total = std::strlen(book->m_aboutMessage);
            bool appending = true;
            while (ReadWholeLine(file, &line, 4 * COLOR_BOOK_ABOUT_BYTES))
            {
                if (line.compare(0, 6, "Names:") == 0)
                    break;
                // Each line counts one more than it adds, so the text stays below the count.
                if (appending && total + line.size() + 1 < COLOR_BOOK_ABOUT_BYTES)
                {
                    std::strcat(book->m_aboutMessage, line.c_str());
                    total += line.size() + 1;
                }
                else
                {
                    appending = false;
                }
            }
        }
        else if (std::strcmp(token, "Rows:") == 0)
        {
            if (!ReadIntToken(file, &book->m_rows))
                return -1;
        }
        else if (std::strcmp(token, "Entries:") == 0)
        {
            if (!ReadIntToken(file, &entryCount) || entryCount < 0)
                return -1;
        }
        else if (std::strcmp(token, "Prefix:") == 0)
        {
            ReadBookLine(file, book->m_prefix, sizeof book->m_prefix);
        }
        else if (std::strcmp(token, "Suffix:") == 0)
        {
            ReadBookLine(file, book->m_suffix, sizeof book->m_suffix);
        }
        else if (std::strcmp(token, "Models:") == 0)
        {
            char models[MODELS_TEXT_BYTES];
            SkipCharacter(file);
            ReadBookLine(file, models, sizeof models);
            SplitModels(models, &book->m_models);
        }
    }
    if (entryCount > 0 && !sawData)
        return -1;

    const CModelList& models = book->m_models;
    int valuesBefore = 0, valuesAfter = 0;
    for (int i = 0; i < models.m_count; ++i)
    {
        if (i < models.m_cmykModel)
            valuesBefore += models.m_channels[i];
        else if (i > models.m_cmykModel)
            valuesAfter += models.m_channels[i];
    }
    for (long entry = 0; entry < entryCount; ++entry)
    {
        double value;
        for (int i = 0; i < valuesBefore; ++i)
            if (!ReadValueToken(file, &value))
                return -1;
        CColor color;
        for (int channel = 0; channel < 4; ++channel)
        {
            if (!ReadValueToken(file, &value))
                return -1;
            // Percentages of ink: damaged values are held to 0..100.
            double percent = std::clamp(value * 100.0, 0.0, 100.0);
            color.SetChannel(channel, static_cast<std::uint16_t>(percent));
        }
        for (int i = 0; i < valuesAfter; ++i)
            if (!ReadValueToken(file, &value))
                return -1;
        SkipCharacter(file);
        char name[COLOR_BOOK_NAME_BYTES];
        ReadBookLine(file, name, sizeof name);
        CNamedColor* named = new CNamedColor(name, color);
        if (named && !book->m_entries.Append(named))
            delete named;
    }
    return book->m_headerValid;
}

const char* CColorBooks::GetModelName(int model) const
{
    return model >= 0 && model < m_modelCount ? m_modelNames[model] : "";
}

int CColorBooks::GetModelChannels(int model) const
{
    return model >= 0 && model < m_modelCount ? m_modelChannels[model] : 0;
}

void CColorBooks::ParseModels(const char* text)
{
    CModelList models;
    SplitModels(text, &models);
    m_modelCount = models.m_count;
    m_cmykModel = models.m_cmykModel;
    std::memcpy(m_modelNames, models.m_names, sizeof m_modelNames);
    std::memcpy(m_modelChannels, models.m_channels, sizeof m_modelChannels);
}

int CColorBooks::EntryIndexForRow(int row) const
{
    long long index = static_cast<long long>(row) + static_cast<long long>(m_column) * m_rows;
    if (row < 0 || index < 0 || index >= GetEntryCount())
        return -1;
    return static_cast<int>(index);
}

CNamedColor* CColorBooks::GetEntryAt(int index) const
{
    return m_entries.GetNamedColorAt(index);
}

void CColorBooks::GetEntryName(int row, char* out, int size) const
{
    CNamedColor* entry = GetEntryAt(EntryIndexForRow(row));
    CopyText(out, size, entry ? entry->GetName() : "");
}

void CColorBooks::GetEntryDisplayName(int row, char* out, int size) const
{
    CNamedColor* entry = GetEntryAt(EntryIndexForRow(row));
    if (!entry)
    {
        CopyText(out, size, "");
        return;
    }
    const char* name = entry->GetName();
    if (out && size > 0)
        std::snprintf(out, static_cast<std::size_t>(size), "%s %s %s", m_prefix, name ? name : "",
                      m_suffix);
}

void CColorBooks::GetEntryColor(CColor* out, int row, ColorMode mode) const
{
    *out = CColor();
    CNamedColor* entry = GetEntryAt(EntryIndexForRow(row));
    if (!entry)
        return;
    CColor cmyk = entry->GetColor();
    UiUnitsToColorInPlace(COLOR_MODE_CMYK, cmyk);
    ConvertColor(COLOR_MODE_CMYK, cmyk, mode, out);
}

int CColorBooks::FindEntryByPrefix(const char* text, int* row)
{
    if (!text)
        return 0;
    std::size_t length = std::strlen(text);
    for (int i = 0; i < GetEntryCount(); ++i)
    {
        const char* name = GetEntryAt(i)->GetName();
        if (!name || std::strncmp(name, text, length) != 0)
            continue;
        int rows = m_rows >= 1 ? m_rows : 1;
        int column = i / rows;
        if (row)
            *row = i % rows;
        if (column == m_column)
            return 0;
        m_column = column;
        return 1;
    }
    return 0;
}
