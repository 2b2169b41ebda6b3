// Text typed into a dialog's edit and read by the framework's data exchange: the first byte
// picks the member's type, the rest is the text. A value that is accepted must show again as
// the same value when the dialog loads it back; a refused one must leave the dialog usable.
#include <mfc.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

const int IDD_FUZZ = 900;
const int IDC_VALUE = 901;

const w32::DialogItem ITEMS[] = {w32::DlgEditText(IDC_VALUE, 4, 4, 100, 12, ES_AUTOHSCROLL)};
const w32::DialogTemplate TEMPLATE{"Fuzz", WS_POPUP | WS_CAPTION, 0, 0, 120, 24, "MS Sans Serif",
                                   8, ITEMS, 1};

class CFuzzDialog : public CDialog
{
public:
    int m_kind = 0;
    int m_int = 0;
    UINT m_uint = 0;
    long m_long = 0;
    short m_short = 0;
    BYTE m_byte = 0;
    float m_float = 0;
    double m_double = 0;
    CString m_text;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        switch (m_kind)
        {
        case 0:
            DDX_Text(pDX, IDC_VALUE, m_int);
            DDV_MinMaxInt(pDX, m_int, -1000, 1000);
            break;
        case 1:
            DDX_Text(pDX, IDC_VALUE, m_uint);
            break;
        case 2:
            DDX_Text(pDX, IDC_VALUE, m_long);
            DDV_MinMaxLong(pDX, m_long, 0, 100000);
            break;
        case 3:
            DDX_Text(pDX, IDC_VALUE, m_short);
            break;
        case 4:
            DDX_Text(pDX, IDC_VALUE, m_byte);
            break;
        case 5:
            DDX_Text(pDX, IDC_VALUE, m_float);
            break;
        case 6:
            DDX_Text(pDX, IDC_VALUE, m_double);
            DDV_MinMaxDouble(pDX, m_double, 0.5, 4.0);
            break;
        default:
            DDX_Text(pDX, IDC_VALUE, m_text);
            DDV_MaxChars(pDX, m_text, 12);
            break;
        }
    }
};

bool Near(double a, double b)
{
    return a == b || std::fabs(a - b) <= 1e-5 * std::fmax(std::fabs(a), std::fabs(b));
}

CFuzzDialog* g_dialog = nullptr;

} // namespace

// fontconfig keeps a little of what it allocates while it reads its configuration for the rest of
// the process; the first input that makes the dialog measure text would report it as this
// target's leak.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    w32::RegisterDialogTemplate(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_FUZZ), &TEMPLATE);
    g_dialog = new CFuzzDialog;
    if (!g_dialog->Create(IDD_FUZZ))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzDialog* dialog = g_dialog;
    if (size < 1 || size > 512)
        return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // an edit holds no NUL
    dialog->m_kind = data[0] % 8;
    ::SetDlgItemTextA(dialog->m_hWnd, IDC_VALUE, text.c_str());
    if (!dialog->UpdateData(TRUE))
    {
        // Refused: the edit keeps what was typed and the dialog still loads.
        if (!dialog->UpdateData(FALSE))
            std::abort();
        return 0;
    }
    CFuzzDialog& d = *dialog;
    int i = d.m_int;
    UINT u = d.m_uint;
    long l = d.m_long;
    short s = d.m_short;
    BYTE b = d.m_byte;
    float f = d.m_float;
    double x = d.m_double;
    CString t = d.m_text;
    if (!d.UpdateData(FALSE) || !d.UpdateData(TRUE))
        std::abort(); // a value the dialog wrote it cannot read back
    bool same = i == d.m_int && u == d.m_uint && l == d.m_long && s == d.m_short &&
                b == d.m_byte && Near(f, d.m_float) && Near(x, d.m_double) && t == d.m_text;
    if (!same)
        std::abort();
    if (d.m_kind == 0 && (i < -1000 || i > 1000))
        std::abort();
    if (d.m_kind == 6 && (x < 0.5 || x > 4.0))
        std::abort();
    return 0;
}
