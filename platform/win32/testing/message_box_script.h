// Message boxes answered by a script on the headless screen, each one recorded: the answers a
// test gives in turn, and Enter's button for every box after them.
#pragma once

#include <string>
#include <vector>

#include <win32_harness.h>

namespace w32test
{

// Installs the screen's message-box hook: each box shown is recorded in `boxes` and answered
// with the front of `answers`, which is taken off, or with the button Enter would take once
// `answers` is empty or null. Both stay the caller's and must outlive the hook, which
// HarnessReset takes out.
void ScriptMessageBoxes(std::vector<w32::HarnessMessageBox>* boxes,
                        std::vector<int>* answers = nullptr);
// The same, recording only the boxes' texts.
void ScriptMessageBoxes(std::vector<std::string>* texts, std::vector<int>* answers = nullptr);

} // namespace w32test
