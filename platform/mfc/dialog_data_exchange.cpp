// Dialog data exchange and validation, with the framework's own prompts.
#include "mfc_dialogs.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---------------------------------------------------------------------------------------------
// The framework's strings

namespace
{

const w32::StringResource DIALOG_STRINGS[] = {
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
};

// The string with "%1" and "%2" replaced; any other '%' is kept.
CString FormatPrompt(UINT nIDPrompt, LPCTSTR arg1, LPCTSTR arg2 = NULL)
{
    AfxRegisterDialogStrings();
    CString format;
    format.LoadString(nIDPrompt);
    ASSERT(!format.IsEmpty());
    std::string out;
    LPCTSTR p = format;
    while (*p)
    {
        if (p[0] == '%' && p[1] == '1' && arg1)
        {
            out += arg1;
            p += 2;
        }
        else if (p[0] == '%' && p[1] == '2' && arg2)
        {
            out += arg2;
            p += 2;
        }
        else
            out += *p++;
    }
    return CString(out.c_str());
}

[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt, LPCTSTR arg1 = NULL,
                           LPCTSTR arg2 = NULL)
{
    CString prompt = FormatPrompt(nIDPrompt, arg1, arg2);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString WindowText(HWND hWnd)
{
    CString text;
    int length = ::GetWindowTextLengthA(hWnd);
    if (length > 0)
    {
        int copied = ::GetWindowTextA(hWnd, text.GetBuffer(length), length + 1);
        text.ReleaseBuffer(copied < 0 ? 0 : copied);
    }
    return text;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole signed integer of the text (blanks around it allowed) within [lo, hi].
bool ParseSigned(LPCTSTR text, long long lo, long long hi, long long& value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    if (*end || v < lo || v > hi)
        return false;
    value = v;
    return true;
}

// A whole unsigned integer (no sign) of the text within [0, hi].
bool ParseUnsigned(LPCTSTR text, unsigned long long hi, unsigned long long& value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    if (*p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(p, &end, 10);
    if (end == p || errno == ERANGE)
        return false;
    while (IsBlank(*end))
        ++end;
    if (*end || v > hi)
        return false;
    value = v;
    return true;
}

bool ParseReal(LPCTSTR text, double& value)
{
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    if (!*p)
        return false;
    char* end = nullptr;
    double v = std::strtod(p, &end);
    if (end == p || !std::isfinite(v))
        return false;
    while (IsBlank(*end))
        ++end;
    if (*end)
        return false;
    value = v;
    return true;
}

template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        long long v = 0;
        if (!ParseSigned(WindowText(hWnd), lo, hi, v))
            FailWith(pDX, AFX_IDP_PARSE_INT);
        value = (T)v;
    }
    else
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%lld", (long long)value);
        ::SetWindowTextA(hWnd, text);
    }
}

template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long hi)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        unsigned long long v = 0;
        if (!ParseUnsigned(WindowText(hWnd), hi, v))
        {
            if (hi == 255)
                FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, "0", "255");
            FailWith(pDX, AFX_IDP_PARSE_INT);
        }
        value = (T)v;
    }
    else
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%llu", (unsigned long long)value);
        ::SetWindowTextA(hWnd, text);
    }
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        double v = 0;
        if (!ParseReal(WindowText(hWnd), v) ||
            (sizeof(T) == sizeof(float) && std::fabs(v) > FLT_MAX))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = (T)v;
    }
    else
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.*g", digits, (double)value);
        ::SetWindowTextA(hWnd, text);
    }
}

CString Number(long long v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%lld", v);
    return CString(text);
}

CString UNumber(unsigned long long v)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llu", v);
    return CString(text);
}

CString Real(double v, int digits)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.*g", digits, v);
    return CString(text);
}

} // namespace

void AFXAPI AfxRegisterDialogStrings()
{
    w32::RegisterStrings(AfxGetResourceHandle(), DIALOG_STRINGS,
                         sizeof(DIALOG_STRINGS) / sizeof(DIALOG_STRINGS[0]));
}

// ---------------------------------------------------------------------------------------------
// CUserException

IMPLEMENT_DYNAMIC(CUserException, CException)

CUserException::CUserException() {}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

// ---------------------------------------------------------------------------------------------
// CDataExchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL),
      m_bEditLastControl(FALSE)
{
    ASSERT(pDlgWnd != NULL);
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    ASSERT(nIDC != 0 && nIDC != -1);
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == NULL)
        AfxThrowNotSupportedException();
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate)
        AfxThrowUserException();
    if (m_hWndLastControl != NULL)
    {
        // The message box just closed: put the user back on the value to correct.
        HWND dialog = m_pDlgWnd->m_hWnd;
        ::SendMessageA(dialog, WM_NEXTDLGCTL, (WPARAM)m_hWndLastControl, TRUE);
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---------------------------------------------------------------------------------------------
// DDX_Text

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    TextUnsigned(pDX, nIDC, value, 255);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextUnsigned(pDX, nIDC, value, UINT_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWnd);
    else
        ::SetWindowTextA(hWnd, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    TextReal(pDX, nIDC, value, FLT_DIG);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextReal(pDX, nIDC, value, DBL_DIG);
}

// ---------------------------------------------------------------------------------------------
// Buttons

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
    else // a state a check box does not have shows unchecked
        ::SendMessageA(hWnd, BM_SETCHECK, value >= 0 && value <= 2 ? (WPARAM)value : 0, 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    ASSERT(::GetWindowLongA(hWnd, GWL_STYLE) & WS_GROUP);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from nIDC to the next control that starts a group.
    int index = 0;
    HWND dialog = pDX->m_pDlgWnd->m_hWnd;
    for (HWND h = hWnd; h != NULL; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (h != hWnd && (::GetWindowLongA(h, GWL_STYLE) & WS_GROUP))
            break;
        if (::GetParent(h) != dialog)
            break;
        if (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (pDX->m_bSaveAndValidate)
            {
                if (::SendMessageA(h, BM_GETCHECK, 0, 0) != 0)
                    value = index;
            }
            else
                ::SendMessageA(h, BM_SETCHECK, index == value, 0);
            ++index;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// List and combo boxes

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        int index = (int)::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
        value.Empty();
        if (index != LB_ERR)
        {
            int length = (int)::SendMessageA(hWnd, LB_GETTEXTLEN, index, 0);
            if (length != LB_ERR)
            {
                int copied = (int)::SendMessageA(hWnd, LB_GETTEXT, index,
                                                 (LPARAM)value.GetBuffer(length));
                value.ReleaseBuffer(copied == LB_ERR ? 0 : copied);
            }
        }
    }
    else
    {
        // An empty value or one not in the list leaves nothing selected.
        if (::SendMessageA(hWnd, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) ==
            LB_ERR)
            ::SendMessageA(hWnd, LB_SETCURSEL, (WPARAM)-1, 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        DDX_LBString(pDX, nIDC, value);
        return;
    }
    int index = (int)::SendMessageA(hWnd, LB_FINDSTRINGEXACT, (WPARAM)-1,
                                    (LPARAM)(LPCTSTR)value);
    ::SendMessageA(hWnd, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = WindowText(hWnd);
        // A drop-down list has no edit: its text is the selected item's.
        if (value.IsEmpty())
        {
            int index = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
            if (index != CB_ERR)
            {
                int length = (int)::SendMessageA(hWnd, CB_GETLBTEXTLEN, index, 0);
                if (length != CB_ERR)
                {
                    int copied = (int)::SendMessageA(hWnd, CB_GETLBTEXT, index,
                                                     (LPARAM)value.GetBuffer(length));
                    value.ReleaseBuffer(copied == CB_ERR ? 0 : copied);
                }
            }
        }
    }
    else
    {
        if (::SendMessageA(hWnd, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCTSTR)value) == CB_ERR)
            ::SetWindowTextA(hWnd, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        DDX_CBString(pDX, nIDC, value);
        return;
    }
    int index = (int)::SendMessageA(hWnd, CB_FINDSTRINGEXACT, (WPARAM)-1,
                                    (LPARAM)(LPCTSTR)value);
    if (index != CB_ERR)
        ::SendMessageA(hWnd, CB_SETCURSEL, (WPARAM)index, 0);
    else
        ::SetWindowTextA(hWnd, value);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, LB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageA(hWnd, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(hWnd, CB_SETCURSEL, (WPARAM)index, 0);
}

// ---------------------------------------------------------------------------------------------
// Controls

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // A control already owned by another object is a programming error.
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

// ---------------------------------------------------------------------------------------------
// Validation

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    ASSERT(nChars >= 1);
    if (pDX->m_bSaveAndValidate)
    {
        if (value.GetLength() > nChars)
            FailWith(pDX, AFX_IDP_PARSE_STRING_SIZE, Number(nChars));
    }
    else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl)
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
}

namespace
{

void SignedRange(CDataExchange* pDX, long long value, long long minVal, long long maxVal)
{
    ASSERT(minVal <= maxVal);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (value < minVal || value > maxVal)
        FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, Number(minVal), Number(maxVal));
}

void UnsignedRange(CDataExchange* pDX, unsigned long long value, unsigned long long minVal,
                   unsigned long long maxVal)
{
    ASSERT(minVal <= maxVal);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (value < minVal || value > maxVal)
        FailWith(pDX, AFX_IDP_PARSE_INT_RANGE, UNumber(minVal), UNumber(maxVal));
}

void RealRange(CDataExchange* pDX, double value, double minVal, double maxVal, int digits)
{
    ASSERT(minVal <= maxVal);
    if (!pDX->m_bSaveAndValidate)
        return;
    if (value < minVal || value > maxVal)
        FailWith(pDX, AFX_IDP_PARSE_REAL_RANGE, Real(minVal, digits), Real(maxVal, digits));
}

} // namespace

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    UnsignedRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    SignedRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    SignedRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    UnsignedRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    UnsignedRange(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    RealRange(pDX, value, minVal, maxVal, FLT_DIG);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal,
                             double maxVal)
{
    RealRange(pDX, value, minVal, maxVal, DBL_DIG);
}
