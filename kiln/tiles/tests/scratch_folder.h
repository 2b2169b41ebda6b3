// A fresh folder under the test program's scratch folder, removed with its contents; shared
// by the tests of the folders that build on the tile memory.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern = std::string(TEST_BINARY_DIR) + "/scratch-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~CScratchFolder()
    {
        if (!m_path.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
