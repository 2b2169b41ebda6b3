// A fresh folder for one test, removed with everything in it when the object goes. It lies
// in the test program's private temporary folder, so tests running side by side never share
// one.
#pragma once

#include <string>

namespace w32test
{

class CScratchFolder
{
public:
    // The name starts with `prefix` and ends in six random characters.
    explicit CScratchFolder(const char* prefix = "scratch");
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& Path() const { return m_path; }
    // Path of an entry inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    std::string operator/(const std::string& name) const { return File(name); }

    void WriteFile(const std::string& name, const std::string& content) const;
    std::string ReadFile(const std::string& name) const;
    void MakeFolder(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace w32test
