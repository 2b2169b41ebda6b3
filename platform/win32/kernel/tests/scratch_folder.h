// A private folder for one test, removed with everything in it afterwards. Each test runs as
// its own process and possibly beside others, so tests never share a folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class CScratchFolder
{
public:
    CScratchFolder()
    {
        std::string pattern = std::string(TEST_BINARY_DIR) + "/kernel-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()))
            m_path = name.data();
    }
    ~CScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
        {
            std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
            std::filesystem::remove_all(m_path, error);
        }
    }
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    void WriteFile(const std::string& name, const std::string& content) const
    {
        std::ofstream out(m_path + "/" + name, std::ios::binary);
        out << content;
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(m_path + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void MakeFolder(const std::string& name) const
    {
        std::filesystem::create_directories(m_path + "/" + name);
    }

private:
    std::string m_path;
};
