#include "kiln/document/path_list.h"

CPathList::~CPathList() = default;

void CPathList::Destroy()
{
    RemoveAll(true);
}

void CPathList::Clear()
{
    RemoveAll(true);
}
