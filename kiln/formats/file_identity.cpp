#include "kiln/formats/file_identity.h"

#include "kiln/foundation/file_layer.h"

#include <sys/stat.h>

int IsSameFile(const char* pathA, const char* pathB)
{
    if (!pathA || !pathB || !*pathA || !*pathB)
        return 0;
    struct stat a;
    struct stat b;
    if (::stat(FileNativePath(pathA).c_str(), &a) != 0 ||
        ::stat(FileNativePath(pathB).c_str(), &b) != 0)
        return 0;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino ? 1 : 0;
}
