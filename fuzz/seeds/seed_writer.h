// Shared by the seed-writing programs: where a target's seeds go.
#pragma once

#include <string>

namespace fuzz {

// The corpus root given on the command line; exits with a usage message when absent.
void SetCorpusRoot(int argc, char** argv);

// Folder of one target's corpus (made on demand) and a file path inside it.
std::string SeedPath(const char* target, const char* file);

}  // namespace fuzz
