#include "kiln/foundation/stream_bounds.h"

#include "kiln/foundation/file_layer.h"

int GetFileBytesLeft(int file, long* left)
{
    long position = 0;
    long end = 0;
    if (!FileTell(file, &position))
    {
        return 0;
    }
    const int measured = FileSeek(file, 0, SEEK_FROM_END) && FileTell(file, &end);
    if (!FileSeek(file, position, SEEK_FROM_START) || !measured || end < position)
    {
        return 0;
    }
    *left = end - position;
    return 1;
}

int FitsInFile(int file, long length)
{
    long left = 0;
    return length >= 0 && GetFileBytesLeft(file, &left) && length <= left ? 1 : 0;
}
