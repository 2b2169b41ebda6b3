// The one message of a file that could not be opened, read or written: which file, and why.
// Every reader, writer and command that reports a file's failure composes it here.
#pragma once

#include <win32.h>

// "Cannot open '<name>'." or "Cannot write '<name>'." with the reason on the next line: the
// reader's or writer's own text, or the system's (GetFileErrorText).
void ReportOpenFailure(const char* path, const char* reason);
void ReportWriteFailure(const char* path, const char* reason);

// The system's text of the last file operation that failed (GetFileError), or the text of
// string fallbackId when it kept none; into text, size bytes.
void GetFileErrorText(char* text, int size, UINT fallbackId);

// While it lives, the messages above name `target` when they are about `temporary`: a save
// writes its file under a temporary name that the user never sees. Nested ones stack.
class CShownFileName
{
public:
    CShownFileName(const char* temporary, const char* target);
    ~CShownFileName();
    CShownFileName(const CShownFileName&) = delete;
    CShownFileName& operator=(const CShownFileName&) = delete;
    const char* Temporary() const { return m_temporary; }
    const char* Target() const { return m_target; }
    const CShownFileName* Outer() const { return m_outer; }

private:
    const char* m_temporary;
    const char* m_target;
    CShownFileName* m_outer;
};
