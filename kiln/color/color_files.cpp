#include "kiln/color/color_files.h"

#include "kiln/foundation/file_layer.h"
#include "kiln/foundation/paths.h"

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
    return ReplaceFileThrough(path, [&](int file) { return FileWrite(file, bytes, count); });
}
