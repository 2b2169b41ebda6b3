// The engine a fuzz target of kiln's document files runs on: tile memory in the scratch folder,
// the registry with the operations that exist, and stand-ins for the services of the shell and
// of the subsystems not built yet. The stand-ins never ask the user and refuse what they cannot
// do (a source file to relink, a thumbnail or brush to read), so that a damaged file takes its
// failure path instead of meeting a missing service.
#pragma once

namespace fuzz {

// Started on the first call, kept for the life of the process.
void StartKilnDocumentEngine();

}  // namespace fuzz
