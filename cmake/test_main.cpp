// Entry point of every test program. Each run gets a private configuration and temporary
// folder, so test processes that ctest runs side by side never share a settings file, a swap
// folder or a scratch file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <stdlib.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    std::filesystem::create_directories(TEST_BINARY_DIR);
    std::string pattern = std::string(TEST_BINARY_DIR) + "/run-XXXXXX";
    std::string root;
    if (mkdtemp(pattern.data()) != nullptr)
    {
        root = pattern;
        std::filesystem::create_directories(root + "/config");
        std::filesystem::create_directories(root + "/tmp");
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
    }

    int result = RUN_ALL_TESTS();

    if (!root.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    return result;
}
