#include "platform/win32/testing/scratch_folder.h"

#include "platform/win32/testing/file_bytes.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <stdlib.h>

namespace w32test
{

namespace
{

// The test entry point gives every run a private TMPDIR; a test that moves TMPDIR does so
// only after its fixture has made its folders.
std::string ScratchRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

} // namespace

CScratchFolder::CScratchFolder(const char* prefix)
{
    std::string root = ScratchRoot();
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    std::string pattern = root + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()))
        m_path = pattern;
}

CScratchFolder::~CScratchFolder()
{
    if (m_path.empty())
        return;
    // Tests take rights away from folders to make operations fail; give them back first.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(
             m_path, std::filesystem::directory_options::skip_permission_denied, ignored);
         !ignored && it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    {
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

void CScratchFolder::WriteFile(const std::string& name, const std::string& content) const
{
    WriteFileText(File(name), content);
}

std::string CScratchFolder::ReadFile(const std::string& name) const
{
    return ReadFileText(File(name));
}

void CScratchFolder::MakeFolder(const std::string& name) const
{
    std::error_code ignored;
    std::filesystem::create_directories(File(name), ignored);
}

} // namespace w32test
