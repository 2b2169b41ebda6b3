#include "kiln/foundation/messages.h"

#include "kiln/resources/string_table.h"

int LoadResString(UINT id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    RegisterKilnStrings();
    buffer[0] = 0;
    int length = LoadStringA(GetModuleHandleA(NULL), id, buffer, size);
    if (length <= 0)
    {
        buffer[0] = 0;
        return 0;
    }
    return length;
}
