#include "kiln/color/color_files.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"

#include <sys/stat.h>
#include <unistd.h>

int ReadFileHead(const char* path, std::uint8_t* bytes, long count)
{
    int file = NO_FILE;
    if (!path || !FileOpen(&file, path, OPEN_READ))
        return 0;
    int result = FileRead(file, bytes, count);
    if (!FileClose(file))
        result = 0;
    return result;
}

int ReplaceFileContents(const char* path, const std::uint8_t* bytes, long count)
{
    char temporary[PATH_BUFFER];
    if (!path || !MakeTempPathBeside(temporary, path))
        return 0;
    int file = NO_FILE;
    if (!FileOpen(&file, temporary, OPEN_CREATE))
    {
        FileDelete(temporary);
        return 0;
    }
    // The temporary file is private to its maker; the finished file gets ordinary permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file, 0666 & ~mask);
    int result = FileWrite(file, bytes, count);
    if (result && ::fsync(file) != 0)
        result = 0;
    if (!FileClose(file))
        result = 0;
    if (result)
        result = FileRename(temporary, path);
    if (!result)
        FileDelete(temporary);
    return result;
}
