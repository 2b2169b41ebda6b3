// Private profile files: INI files read whole on every call and replaced whole on every change
// (temporary file beside it, flushed, renamed over it), so a crash never leaves half a file.
// Every line the caller does not change is written back as it was.
#include "platform/win32/kernel/kernel_internal.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// A settings file larger than this is not a settings file.
constexpr off_t MAX_PROFILE_SIZE = 16 * 1024 * 1024;

enum class LineKind
{
    Other, // blank, comment or anything unrecognised: kept as it is
    Section,
    Key,
};

struct ProfileLine
{
    std::string text;
    LineKind kind = LineKind::Other;
    std::string name;  // section or key name, trimmed
    std::string value; // key value, trimmed and unquoted
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && IsBlank(s[a]))
        ++a;
    while (b > a && IsBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Lists show each name once, in the case it first appears in.
void AddNameOnce(std::vector<std::string>* names, const std::string& name)
{
    for (const std::string& known : *names)
        if (SameName(known, name))
            return;
    names->push_back(name);
}

ProfileLine ParseLine(const std::string& text)
{
    ProfileLine line;
    line.text = text;
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == ';')
        return line;
    if (trimmed[0] == '[')
    {
        size_t close = trimmed.find(']');
        line.kind = LineKind::Section;
        line.name =
            Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return line;
    }
    size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return line;
    line.kind = LineKind::Key;
    line.name = Trim(trimmed.substr(0, equals));
    std::string value = Trim(trimmed.substr(equals + 1));
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    line.value = value;
    return line;
}

class CProfileFile
{
public:
    // Reads the file; false when it does not exist or cannot be read (error set).
    bool Load(const std::string& path)
    {
        m_lines.clear();
        m_eol = "\n";
        m_bom = false;
        int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
        {
            SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND
                                         : w32::kernel::ErrorFromErrno(errno));
            return false;
        }
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_PROFILE_SIZE)
        {
            close(fd);
            SetLastError(ERROR_INVALID_DATA);
            return false;
        }
        std::string data;
        char chunk[8192];
        for (;;)
        {
            ssize_t n = read(fd, chunk, sizeof(chunk));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            data.append(chunk, static_cast<size_t>(n));
            if (data.size() > static_cast<size_t>(MAX_PROFILE_SIZE))
                break;
        }
        close(fd);
        if (data.size() > static_cast<size_t>(MAX_PROFILE_SIZE))
        {
            SetLastError(ERROR_INVALID_DATA);
            return false;
        }
        if (data.compare(0, 3, "\xEF\xBB\xBF") == 0)
        {
            m_bom = true;
            data.erase(0, 3);
        }
        size_t firstNewline = data.find('\n');
        if (firstNewline != std::string::npos && firstNewline > 0 && data[firstNewline - 1] == '\r')
            m_eol = "\r\n";
        size_t pos = 0;
        while (pos < data.size())
        {
            size_t end = data.find('\n', pos);
            if (end == std::string::npos)
                end = data.size();
            std::string text = data.substr(pos, end - pos);
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            m_lines.push_back(ParseLine(text));
            pos = end + 1;
        }
        return true;
    }

    // Writes the file whole through a temporary file beside it.
    bool Save(const std::string& path) const
    {
        std::string content = m_bom ? "\xEF\xBB\xBF" : "";
        for (const ProfileLine& line : m_lines)
        {
            content += line.text;
            content += m_eol;
        }
        std::string temporary;
        int fd = w32::OpenReplacement(path.c_str(), &temporary);
        if (fd < 0)
        {
            if (errno == ENOENT || errno == ENOTDIR)
                SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        bool ok = true;
        size_t done = 0;
        while (ok && done < content.size())
        {
            ssize_t n = write(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                ok = false;
            else
                done += static_cast<size_t>(n);
        }
        int error = ok ? 0 : (errno ? errno : EIO);
        if (close(fd) != 0 && ok)
        {
            ok = false;
            error = errno;
        }
        if (!ok)
        {
            unlink(temporary.c_str());
            w32::kernel::SetLastErrorFromErrno(error);
            return false;
        }
        bool renamed = false;
        if (!w32::CommitReplacement(temporary.c_str(), path.c_str(), 0, &renamed))
        {
            if (!renamed)
                unlink(temporary.c_str());
            return false;
        }
        return true;
    }

    const ProfileLine* FindKey(const std::string& section, const std::string& key) const
    {
        bool inSection = false;
        for (const ProfileLine& line : m_lines)
        {
            if (line.kind == LineKind::Section)
                inSection = SameName(line.name, section);
            else if (inSection && line.kind == LineKind::Key && SameName(line.name, key))
                return &line;
        }
        return nullptr;
    }

    std::vector<std::string> SectionNames() const
    {
        std::vector<std::string> names;
        for (const ProfileLine& line : m_lines)
        {
            if (line.kind != LineKind::Section)
                continue;
            AddNameOnce(&names, line.name);
        }
        return names;
    }

    std::vector<std::string> KeyNames(const std::string& section) const
    {
        std::vector<std::string> names;
        bool inSection = false;
        for (const ProfileLine& line : m_lines)
        {
            if (line.kind == LineKind::Section)
                inSection = SameName(line.name, section);
            else if (inSection && line.kind == LineKind::Key)
            {
                AddNameOnce(&names, line.name);
            }
        }
        return names;
    }

    // Removes every section of that name with all its lines; true when anything went.
    bool DeleteSection(const std::string& section)
    {
        bool changed = false;
        bool inSection = false;
        std::vector<ProfileLine> kept;
        for (ProfileLine& line : m_lines)
        {
            if (line.kind == LineKind::Section)
                inSection = SameName(line.name, section);
            if (inSection)
                changed = true;
            else
                kept.push_back(std::move(line));
        }
        m_lines = std::move(kept);
        return changed;
    }

    bool DeleteKey(const std::string& section, const std::string& key)
    {
        bool inSection = false;
        for (size_t i = 0; i < m_lines.size(); ++i)
        {
            const ProfileLine& line = m_lines[i];
            if (line.kind == LineKind::Section)
                inSection = SameName(line.name, section);
            else if (inSection && line.kind == LineKind::Key && SameName(line.name, key))
            {
                m_lines.erase(m_lines.begin() + static_cast<long>(i));
                return true;
            }
        }
        return false;
    }

    // Sets the first matching key, or adds it at the end of the first matching section, or adds
    // the section at the end of the file.
    bool SetKey(const std::string& section, const std::string& key, const std::string& value)
    {
        bool inSection = false;
        long sectionLine = -1;
        long lastContent = -1;
        for (size_t i = 0; i < m_lines.size(); ++i)
        {
            ProfileLine& line = m_lines[i];
            if (line.kind == LineKind::Section)
            {
                if (inSection)
                    break; // only the first section of that name is written to
                inSection = SameName(line.name, section);
                if (inSection)
                {
                    sectionLine = static_cast<long>(i);
                    lastContent = sectionLine;
                }
                continue;
            }
            if (!inSection)
                continue;
            if (line.kind == LineKind::Key && SameName(line.name, key))
            {
                std::string text = line.name + "=" + value;
                if (text == line.text)
                    return false;
                line = ParseLine(text);
                return true;
            }
            if (!Trim(line.text).empty())
                lastContent = static_cast<long>(i);
        }
        ProfileLine added = ParseLine(key + "=" + value);
        if (sectionLine >= 0)
        {
            m_lines.insert(m_lines.begin() + lastContent + 1, added);
            return true;
        }
        if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
            m_lines.push_back(ParseLine(""));
        m_lines.push_back(ParseLine("[" + section + "]"));
        m_lines.push_back(added);
        return true;
    }

private:
    std::vector<ProfileLine> m_lines;
    std::string m_eol = "\n";
    bool m_bom = false;
};

// A bare file name lives in the Windows folder; a name with a folder is an ordinary path.
bool ProfilePath(LPCSTR fileName, std::string* path)
{
    if (!fileName || !*fileName)
        return false;
    std::string name = w32::kernel::ToSlashes(fileName);
    if (name.find('/') == std::string::npos)
    {
        std::string folder = w32::kernel::WindowsFolder();
        if (folder.empty())
            return false;
        name = folder + "/" + name;
    }
    w32::ResolvePath(name.c_str(), path);
    return true;
}

// Copies a double-NUL list of names, truncating as Windows documents: the last string cut and
// followed by two NULs, the result nSize - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    if (size == 1)
    {
        buffer[0] = '\0';
        return 0;
    }
    size_t total = 0;
    for (const std::string& name : names)
        total += name.size() + 1;
    if (total + 1 <= size)
    {
        size_t pos = 0;
        for (const std::string& name : names)
        {
            std::memcpy(buffer + pos, name.c_str(), name.size() + 1);
            pos += name.size() + 1;
        }
        buffer[pos] = '\0';
        if (pos == 0 && size > 1)
            buffer[1] = '\0';
        return static_cast<DWORD>(total == 0 ? 0 : total);
    }
    size_t room = size - 2; // bytes of text before the closing two NULs
    size_t pos = 0;
    for (const std::string& name : names)
    {
        if (pos >= room)
            break;
        size_t fit = std::min(name.size(), room - pos);
        fit = w32::kernel::Utf8Prefix(name.data(), name.size(), fit);
        std::memcpy(buffer + pos, name.data(), fit);
        pos += fit;
        if (fit < name.size() || pos >= room)
            break;
        buffer[pos++] = '\0';
    }
    std::memset(buffer + pos, 0, size - pos);
    return size - 2;
}

bool HasLineBreak(const char* text)
{
    return text && std::strpbrk(text, "\r\n") != nullptr;
}

} // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                      LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName)
{
    CProfileFile file;
    std::string path;
    bool loaded = false;
    if (!ProfilePath(lpFileName, &path))
        SetLastError(ERROR_FILE_NOT_FOUND);
    else
        loaded = file.Load(path);

    if (!lpAppName)
        return CopyList(loaded ? file.SectionNames() : std::vector<std::string>(), lpReturnedString,
                        nSize);
    if (!lpKeyName)
        return CopyList(loaded ? file.KeyNames(Trim(lpAppName)) : std::vector<std::string>(),
                        lpReturnedString, nSize);

    std::string value;
    const ProfileLine* line = loaded ? file.FindKey(Trim(lpAppName), Trim(lpKeyName)) : nullptr;
    if (line)
        value = line->value;
    else
    {
        value = lpDefault ? lpDefault : "";
        // Trailing blanks of the default are dropped.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.pop_back();
    }
    if (!lpReturnedString || nSize == 0)
        return 0;
    return static_cast<DWORD>(w32::kernel::CopyTruncated(value, lpReturnedString, nSize));
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault,
                                  LPCSTR lpFileName)
{
    if (!lpAppName || !lpKeyName)
        return static_cast<UINT>(nDefault);
    CProfileFile file;
    std::string path;
    if (!ProfilePath(lpFileName, &path) || !file.Load(path))
        return static_cast<UINT>(nDefault);
    const ProfileLine* line = file.FindKey(Trim(lpAppName), Trim(lpKeyName));
    if (!line || line->value.empty())
        return static_cast<UINT>(nDefault);
    // Leading digits, an optional sign, "0x" for hexadecimal; the rest is ignored. The value
    // wraps at 32 bits.
    const char* p = line->value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    unsigned long long magnitude = 0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    {
        p += 2;
        for (;; ++p)
        {
            int digit = (*p >= '0' && *p <= '9')   ? *p - '0'
                        : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10
                        : (*p >= 'A' && *p <= 'F') ? *p - 'A' + 10
                                                   : -1;
            if (digit < 0)
                break;
            magnitude = ((magnitude << 4) | static_cast<unsigned>(digit)) & 0xFFFFFFFFull;
        }
    }
    else
    {
        for (; *p >= '0' && *p <= '9'; ++p)
            magnitude = (magnitude * 10 + static_cast<unsigned>(*p - '0')) & 0xFFFFFFFFull;
    }
    UINT result = static_cast<UINT>(magnitude);
    return negative ? 0u - result : result;
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                                       LPCSTR lpFileName)
{
    if (!lpAppName)
    {
        // All three null only asks to flush a cache; there is none.
        if (!lpKeyName && !lpString)
            return TRUE;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A line break would split the line and plant keys or sections of its own; a '=' in a
    // key or a ']' in a section name could never be read back, nor a key whose line would read
    // as a comment (';') or plant a section ('[').
    std::string section = Trim(lpAppName);
    std::string key = lpKeyName ? Trim(lpKeyName) : std::string();
    if (section.empty() || HasLineBreak(lpAppName) || HasLineBreak(lpKeyName) ||
        HasLineBreak(lpString) || section.find(']') != std::string::npos ||
        (lpKeyName && (std::strchr(lpKeyName, '=') || key.empty() || key[0] == ';' ||
                       key[0] == '[')))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path;
    if (!ProfilePath(lpFileName, &path))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    CProfileFile file;
    bool existed = file.Load(path);
    if (!existed && GetLastError() != ERROR_FILE_NOT_FOUND)
        return FALSE;
    bool changed;
    if (!lpKeyName)
        changed = file.DeleteSection(section);
    else if (!lpString)
        changed = file.DeleteKey(section, Trim(lpKeyName));
    else
        changed = file.SetKey(section, Trim(lpKeyName), lpString) || !existed;
    if (!changed)
        return TRUE;
    if (!file.Save(path))
        return FALSE;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
