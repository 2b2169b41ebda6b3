#include "platform/win32/testing/message_box_script.h"

#include <functional>

namespace w32test
{

namespace
{

void Script(std::function<void(const w32::HarnessMessageBox&)> record, std::vector<int>* answers)
{
    w32::HarnessSetMessageBoxHook(
        [record = std::move(record), answers](const w32::HarnessMessageBox& box)
        {
            record(box);
            if (!answers || answers->empty())
                return box.m_defaultButton;
            const int answer = answers->front();
            answers->erase(answers->begin());
            return answer;
        });
}

} // namespace

void ScriptMessageBoxes(std::vector<w32::HarnessMessageBox>* boxes, std::vector<int>* answers)
{
    Script([boxes](const w32::HarnessMessageBox& box) { boxes->push_back(box); }, answers);
}

void ScriptMessageBoxes(std::vector<std::string>* texts, std::vector<int>* answers)
{
    Script([texts](const w32::HarnessMessageBox& box) { texts->push_back(box.m_text); }, answers);
}

} // namespace w32test
