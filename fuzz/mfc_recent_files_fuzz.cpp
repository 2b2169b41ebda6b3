// Recent-file entries as the profile gives them (any text a user or another program left in
// the "Recent File List" section): each line of the input is an entry, added to a list and
// shown as the File menu would show it at several widths and current folders.

#include <cstddef>
#include <cstdint>
#include <string>

#include <mfc.h>

namespace
{
// Larger inputs add nothing but time.
constexpr size_t LARGEST_INPUT = 1 << 14;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > LARGEST_INPUT)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    CRecentFileList list(0, "Recent File List", "File%d", 4, size > 0 ? data[0] % 64 : 30);
    size_t start = 0;
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string entry = text.substr(start, end - start);
        // The profile never hands out a NUL; the rest of the line is the entry.
        entry = entry.substr(0, entry.find('\0'));
        list.Add(entry.c_str());
        start = end + 1;
    }
    const char* folders[] = {NULL, "/", "/tmp/", "a"};
    for (const char* folder : folders)
    {
        for (int i = 0; i < list.GetSize(); i++)
        {
            CString shown;
            int length = folder != NULL ? (int)std::char_traits<char>::length(folder) : 0;
            list.GetDisplayName(shown, i, folder, length, (i & 1) != 0);
        }
    }
    list.Remove(0);
    return 0;
}
