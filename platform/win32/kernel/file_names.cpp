// Path resolution and Windows' file-name wildcard rules.
#include "platform/win32/kernel/kernel_internal.h"

#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace
{

char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The one entry of `folder` whose name equals `name` without case; empty when there is none
// or more than one.
std::string UniqueCaseMatch(const std::string& folder, const std::string& name)
{
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string found;
    int matches = 0;
    while (dirent* entry = readdir(dir))
    {
        std::string candidate = entry->d_name;
        if (candidate == "." || candidate == "..")
            continue;
        if (EqualNoCase(candidate, name))
        {
            ++matches;
            found = candidate;
        }
    }
    closedir(dir);
    return matches == 1 ? found : std::string();
}

enum class Token
{
    Literal,
    Star,    // any run of characters
    DosStar, // '*' before '.': any run that stays before the name's final '.'
    Question,
    Dot, // '.', or nothing at the end of the name
};

struct PatternItem
{
    Token token;
    char ch;
};

size_t CharLength(const std::string& s, size_t i)
{
    size_t n = 1;
    while (i + n < s.size() && n < 4 && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

class CNameMatcher
{
public:
    CNameMatcher(const std::string& name, const std::vector<PatternItem>& pattern)
        : m_name(name), m_pattern(pattern), m_lastDot(name.rfind('.')),
          m_memo((pattern.size() + 1) * (name.size() + 1), 0)
    {
    }

    bool Match(size_t p, size_t n)
    {
        char& memo = m_memo[p * (m_name.size() + 1) + n];
        if (memo)
            return memo == 1;
        bool result = Compute(p, n);
        memo = result ? 1 : 2;
        return result;
    }

private:
    bool Compute(size_t p, size_t n)
    {
        size_t end = m_name.size();
        if (p == m_pattern.size())
            return n == end;
        const PatternItem& item = m_pattern[p];
        switch (item.token)
        {
        case Token::Star:
            return Match(p + 1, n) || (n < end && Match(p, n + 1));
        case Token::DosStar:
            if (Match(p + 1, n))
                return true;
            return n < end && (m_lastDot == std::string::npos || n < m_lastDot) && Match(p, n + 1);
        case Token::Question:
            if (n == end || m_name[n] == '.')
            {
                // A run of '?' may stand for fewer characters before a '.' or the end.
                size_t q = p;
                while (q < m_pattern.size() && m_pattern[q].token == Token::Question)
                    ++q;
                return Match(q, n);
            }
            return Match(p + 1, n + CharLength(m_name, n));
        case Token::Dot:
            if (n == end)
                return Match(p + 1, n);
            return m_name[n] == '.' && Match(p + 1, n + 1);
        case Token::Literal:
            return n < end && FoldCase(m_name[n]) == FoldCase(item.ch) && Match(p + 1, n + 1);
        }
        return false;
    }

    const std::string& m_name;
    const std::vector<PatternItem>& m_pattern;
    size_t m_lastDot;
    std::vector<char> m_memo;
};

} // namespace

namespace w32
{

bool ResolvePath(const char* path, std::string* out)
{
    std::string given = kernel::ToSlashes(path);
    if (out)
        *out = given;
    if (given.empty())
        return false;
    if (Exists(given))
        return true;

    std::string result;
    size_t pos = 0;
    if (given[0] == '/')
    {
        result = "/";
        pos = 1;
    }
    bool lost = false;
    while (pos <= given.size())
    {
        size_t slash = given.find('/', pos);
        size_t end = slash == std::string::npos ? given.size() : slash;
        std::string part = given.substr(pos, end - pos);
        if (!part.empty())
        {
            std::string candidate = result + part;
            if (!lost && part != "." && part != ".." && !Exists(candidate))
            {
                std::string folder = result.empty() ? std::string(".") : result;
                std::string match = UniqueCaseMatch(folder, part);
                if (!match.empty())
                    candidate = result + match;
                else
                    lost = true; // nothing below a missing entry can exist
            }
            result = candidate;
        }
        if (slash == std::string::npos)
            break;
        if (result.empty() || result.back() != '/')
            result += '/';
        pos = slash + 1;
    }
    if (out)
        *out = result;
    return !lost && Exists(result);
}

bool MatchFileName(const char* name, const char* pattern)
{
    if (!name || !pattern)
        return false;
    std::string text = name;
    std::string spec = pattern;
    if (spec == "*" || spec == "*.*")
        return true;
    std::vector<PatternItem> items;
    for (size_t i = 0; i < spec.size(); ++i)
    {
        char c = spec[i];
        if (c == '*')
        {
            bool beforeDot = i + 1 < spec.size() && spec[i + 1] == '.';
            items.push_back({beforeDot ? Token::DosStar : Token::Star, c});
        }
        else if (c == '?')
            items.push_back({Token::Question, c});
        else if (c == '.')
            items.push_back({Token::Dot, c});
        else
            items.push_back({Token::Literal, c});
    }
    CNameMatcher matcher(text, items);
    return matcher.Match(0, 0);
}

} // namespace w32
