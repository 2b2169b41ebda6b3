#include "kiln/foundation/messages.h"

#include "kiln/resources/string_table.h"

#include <cstdarg>
#include <cstdio>

namespace
{

constexpr int TEXT_BUFFER = 256;

// Formats a string-table text with the caller's arguments into a 256-byte message.
void FormatResString(char* message, UINT textId, va_list arguments)
{
    char format[TEXT_BUFFER];
    LoadResString(textId, format, sizeof(format));
    std::vsnprintf(message, TEXT_BUFFER, format, arguments);
}

int ShowBox(const char* text, const char* caption, UINT style)
{
    return MessageBoxA(GetActiveWindow(), text, caption, style);
}

IErrorCollector* g_errorCollector = nullptr;
int g_errorBoxCount = 0;

int ShowErrorBoxV(UINT textId, va_list arguments)
{
    ++g_errorBoxCount;
    char caption[TEXT_BUFFER];
    char message[TEXT_BUFFER];
    LoadResString(IDS_KILN_ERROR, caption, sizeof(caption));
    FormatResString(message, textId, arguments);
    if (g_errorCollector)
    {
        g_errorCollector->CollectError(message);
        return IDOK;
    }
    return ShowBox(message, caption, MB_OK | MB_ICONEXCLAMATION);
}

int AskV(UINT captionId, UINT textId, UINT style, va_list arguments)
{
    char caption[TEXT_BUFFER];
    char message[TEXT_BUFFER];
    LoadResString(captionId, caption, sizeof(caption));
    FormatResString(message, textId, arguments);
    return ShowBox(message, caption, style | MB_ICONQUESTION);
}

} // namespace

int GetErrorBoxCount()
{
    return g_errorBoxCount;
}

IErrorCollector* SetErrorCollector(IErrorCollector* collector)
{
    IErrorCollector* previous = g_errorCollector;
    g_errorCollector = collector;
    return previous;
}

int ShowErrorBox(UINT textId, ...)
{
    va_list arguments;
    va_start(arguments, textId);
    int result = ShowErrorBoxV(textId, arguments);
    va_end(arguments);
    return result;
}

void ReportError(UINT textId, ...)
{
    va_list arguments;
    va_start(arguments, textId);
    ShowErrorBoxV(textId, arguments);
    va_end(arguments);
}

int AskOkCancel(UINT captionId, UINT textId, ...)
{
    va_list arguments;
    va_start(arguments, textId);
    int result = AskV(captionId, textId, MB_OKCANCEL, arguments);
    va_end(arguments);
    return result == IDOK;
}

int AskYesNo(UINT captionId, UINT textId, ...)
{
    va_list arguments;
    va_start(arguments, textId);
    int result = AskV(captionId, textId, MB_YESNO, arguments);
    va_end(arguments);
    return result == IDYES;
}

int AskSaveChanges(const char* documentName, int* save)
{
    char caption[TEXT_BUFFER];
    char format[TEXT_BUFFER];
    char message[TEXT_BUFFER];
    LoadResString(IDS_SAVE_CHANGES_CAPTION, caption, sizeof(caption));
    LoadResString(IDS_SAVE_CHANGES, format, sizeof(format));
    std::snprintf(message, sizeof(message), format, documentName ? documentName : "");
    int answer = ShowBox(message, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (save)
        *save = answer == IDYES;
    return answer == IDYES || answer == IDNO;
}

int ShowDebugBox(const char* format, ...)
{
    char message[TEXT_BUFFER];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format ? format : "", arguments);
    va_end(arguments);
    return ShowBox(message, "Debug", MB_OK);
}

CServiceSlot<ISystemErrorDialog> g_systemErrorDialogService("system error dialog");

int ReportSystemError()
{
    // A failure while the dialog is up (its own painting, say) must not stack a second one.
    static bool open = false;
    if (open)
        return 0;
    ISystemErrorDialog* dialog = g_systemErrorDialogService.Require();
    if (!dialog)
        return 0;
    ++g_errorBoxCount;
    open = true;
    int result = dialog->Run();
    open = false;
    return result;
}
