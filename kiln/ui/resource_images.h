// The resource image cache: pictures of the resource folder (button pictures and the like),
// loaded once by string id (the string is the file name) and shared with a use count.
#pragma once

// The pictures are Targa files, read by the formats' Targa reader.
class CRgbaBitmap;

// The largest side a resource picture may have.
constexpr int MAX_RESOURCE_PICTURE_SIDE = 4096;

// A new picture the caller owns, read from a Targa file of any kind the formats' reader takes
// (grey, colour-mapped and true-colour pixels become blue, green, red, alpha); null when the
// file is missing, damaged or larger than MAX_RESOURCE_PICTURE_SIDE.
CRgbaBitmap* ReadResourcePicture(const char* path);
// An uncompressed 32-bit Targa of the picture, for the picture generators and the tests,
// written through a temporary file beside the path; false when it cannot be written.
bool WriteResourcePicture(const char* path, const CRgbaBitmap& picture);

// Empties the cache and keeps the folder the pictures come from.
void SetResourceImageFolder(const char* folder);
// The cached picture of the string id (use count + 1), read from the folder when not cached;
// null when the string or the file is missing or the file is damaged. The cache
// keeps ownership.
CRgbaBitmap* LoadResourceImage(int stringId);
// Drops one use; the picture stays cached until the cache is emptied.
void ReleaseResourceImage(int stringId);
// The use count of a cached picture, -1 when it is not cached.
int GetResourceImageUseCount(int stringId);
// Frees every cached picture and forgets the folder.
void FreeResourceImages();
