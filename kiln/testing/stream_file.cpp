#include "kiln/testing/stream_file.h"

#include "kiln/foundation/file_layer.h"

namespace kiln_test
{

CStreamFile::CStreamFile(const std::string& name)
    : m_folder("stream"), m_path(m_folder.File(name)), m_handle(NO_FILE)
{
}

CStreamFile::~CStreamFile()
{
    Close();
}

int CStreamFile::OpenForWrite()
{
    Close();
    return FileOpen(&m_handle, m_path.c_str(), OPEN_CREATE);
}

int CStreamFile::OpenForRead()
{
    Close();
    return FileOpen(&m_handle, m_path.c_str(), OPEN_READ);
}

void CStreamFile::Close()
{
    if (m_handle != NO_FILE)
    {
        FileClose(m_handle);
        m_handle = NO_FILE;
    }
}

Bytes CStreamFile::Contents()
{
    Close();
    return ReadFileBytes(m_path);
}

int CStreamFile::Load(const Bytes& bytes)
{
    Close();
    if (!WriteFileBytes(m_path, bytes))
        return 0;
    return OpenForRead();
}

} // namespace kiln_test
