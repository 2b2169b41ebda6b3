#include "kiln/ui/resource_images.h"

#include <map>
#include <memory>
#include <string>

#include "kiln/foundation/messages.h"
#include "kiln/tiles/rgba_bitmap.h"
#include "kiln/ui/targa_reader.h"

namespace
{

struct CachedImage
{
    std::unique_ptr<CRgbaBitmap> picture;
    int uses = 0;
};

std::string g_folder;
std::map<int, CachedImage> g_images;

} // namespace

void SetResourceImageFolder(const char* folder)
{
    g_images.clear();
    g_folder = folder ? folder : "";
}

CRgbaBitmap* LoadResourceImage(int stringId)
{
    auto it = g_images.find(stringId);
    if (it != g_images.end())
    {
        ++it->second.uses;
        return it->second.picture.get();
    }
    char name[256] = "";
    if (LoadResString(static_cast<UINT>(stringId), name, sizeof(name)) <= 0 ||
        !name[0])
        return nullptr;
    // A name is a file of the folder, never a path that leaves it.
    std::string file(name);
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos ||
        file == "." || file == "..")
        return nullptr;
    std::string path = g_folder.empty() ? file : g_folder + "/" + file;
    std::unique_ptr<CRgbaBitmap> picture(ReadTargaFile(path.c_str()));
    if (!picture || !picture->IsValid())
        return nullptr;
    CachedImage& entry = g_images[stringId];
    entry.picture = std::move(picture);
    entry.uses = 1;
    return entry.picture.get();
}

void ReleaseResourceImage(int stringId)
{
    auto it = g_images.find(stringId);
    if (it != g_images.end() && it->second.uses > 0)
        --it->second.uses;
}

int GetResourceImageUseCount(int stringId)
{
    auto it = g_images.find(stringId);
    return it == g_images.end() ? -1 : it->second.uses;
}

void FreeResourceImages()
{
    g_images.clear();
    g_folder.clear();
}
