// One file of the file layer in a scratch folder of its own, for the stream forms: what a
// writer puts in it, and what a reader makes of bytes put there (a writer's output, patched
// or cut short).
#pragma once

#include "kiln/testing/files.h"

#include <gtest/gtest.h>

#include <string>

namespace kiln_test
{

class CStreamFile
{
public:
    explicit CStreamFile(const std::string& name = "stream.bin");
    ~CStreamFile();
    CStreamFile(const CStreamFile&) = delete;
    CStreamFile& operator=(const CStreamFile&) = delete;

    const std::string& Path() const { return m_path; }
    const CScratchFolder& Folder() const { return m_folder; }
    // The open file layer handle, NO_FILE when closed.
    int Handle() const { return m_handle; }

    // The file layer's results; each closes what was open first.
    int OpenForWrite();
    int OpenForRead();
    void Close();

    // The file's bytes, read past the file layer; closes the file.
    Bytes Contents();
    // Replaces the file by these bytes and opens it for reading.
    int Load(const Bytes& bytes);

    // What write(handle) puts in a new file; fails the test when write reports a failure.
    template <class TWrite>
    Bytes Written(TWrite write)
    {
        EXPECT_EQ(1, OpenForWrite()) << m_path;
        EXPECT_EQ(1, write(m_handle)) << "writing " << m_path;
        return Contents();
    }

    // What read(handle) returns over a file of these bytes; the file is closed afterwards.
    template <class TRead>
    auto ReadBack(const Bytes& bytes, TRead read) -> decltype(read(0))
    {
        EXPECT_EQ(1, Load(bytes)) << m_path;
        auto result = read(m_handle);
        Close();
        return result;
    }

private:
    CScratchFolder m_folder;
    std::string m_path;
    int m_handle;
};

} // namespace kiln_test
