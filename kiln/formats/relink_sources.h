// Finding the source files of a document again after they moved: each entry is tried where it
// was, then in the document's own folder, and only then is the user asked where it is.
#pragma once

#include "kiln/foundation/service_slot.h"

// The open dialog that asks where a file is; filled by the file dialogs.
class ISourceFileQuestion
{
public:
    // Shows the open dialog with the title for files of the format; 1 with the chosen path in
    // path (PATH_BUFFER bytes), 0 when the user cancels.
    virtual int AskForFile(const char* title, int format, char* path) = 0;

protected:
    ~ISourceFileQuestion() = default;
};

extern CServiceSlot<ISourceFileQuestion> g_sourceFileQuestionService;

// The entries of a document's list of source files.
class ISourceFileList
{
public:
    virtual int GetCount() const = 0;
    virtual const char* GetPath(int i) const = 0;
    virtual int GetFormat(int i) const = 0;
    // 0 when memory is short.
    virtual int SetPath(int i, const char* path) = 0;

protected:
    ~ISourceFileList() = default;
};

// For each entry whose file cannot be opened for reading: the document's folder with the
// entry's file name, else the question "Where is '%s'?" (the entry's file name). A chosen file
// of another name (letters compared without case) gives message 1162 and keeps the entry; a
// match replaces its path. 0 when the user cancels a question or a path cannot be kept.
int RelinkPxdSources(ISourceFileList* list, const char* documentPath);
