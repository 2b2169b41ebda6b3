// The shared pieces of the common dialogs, the extended error, and the services installed
// beneath them.
#include <cstring>
#include <unordered_map>

#include "platform/win32/commdlg/commdlg_internal.h"

namespace w32
{

namespace
{

DWORD g_error = 0;

std::unordered_map<HWND, CommonDialogKind>& Kinds()
{
    static std::unordered_map<HWND, CommonDialogKind> kinds;
    return kinds;
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

void SetCommDlgError(DWORD error)
{
    g_error = error;
}

void NoteCommonDialog(HWND dialog, CommonDialogKind kind)
{
    Kinds()[dialog] = kind;
}

void ForgetCommonDialog(HWND dialog)
{
    Kinds().erase(dialog);
}

CommonDialogKind HarnessCommonDialogKind(HWND dialog)
{
    auto it = Kinds().find(dialog);
    return it == Kinds().end() || !IsWindow(dialog) ? CommonDialogKind::NotCommon : it->second;
}

const DialogTemplate* FindProgramTemplate(HINSTANCE instance, LPCSTR name)
{
    const void* data = nullptr;
    size_t size = 0;
    if (!name)
        return nullptr;
    if (!FindResourceData(instance, RT_DIALOG, name, &data, &size) &&
        !(instance && FindResourceData(nullptr, RT_DIALOG, name, &data, &size)))
        return nullptr;
    if (!data || size != sizeof(DialogTemplate))
        return nullptr;
    return static_cast<const DialogTemplate*>(data);
}

std::string ItemText(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return "";
    int length = GetWindowTextLengthA(item);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    GetWindowTextA(item, text.data(), length + 1);
    text.resize(std::strlen(text.c_str()));
    return text;
}

INT_PTR AnswerDialog(HWND dialog, LRESULT value)
{
    SetWindowLongPtrA(dialog, DWL_MSGRESULT, static_cast<LONG_PTR>(value));
    return TRUE;
}

std::string ComboText(HWND combo, int index)
{
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0)
        return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void NotifyCommand(HWND dialog, int id, int code)
{
    HWND item = GetDlgItem(dialog, id);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(item));
}

bool CopyOut(const std::string& text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return false;
    if (text.size() < size)
    {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return true;
    }
    size_t n = size - 1;
    while (n > 0 && IsContinuation(static_cast<unsigned char>(text[n])))
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return false;
}

void InstallCommonDialogs()
{
    InstallPrinting();
    SetPrintFileQuery(
        [](HDC, const char*, std::string& path)
        {
            return AskSaveFileName(GetActiveWindow(), "Print to File", "PDF Files (*.pdf)\0*.pdf\0\0",
                                   "pdf", path);
        });
}

void HarnessPressOk(HWND dialog)
{
    HarnessClickItem(dialog, IDOK);
}

void HarnessPressCancel(HWND dialog)
{
    HarnessClickItem(dialog, IDCANCEL);
}

} // namespace w32

DWORD WINAPI CommDlgExtendedError()
{
    return w32::g_error;
}
