#include "startup_dialog.h"

#include "paperset/model/filename.h"
#include "paperset/model/paper_project.h"
#include "paperset/model/project_types.h"
#include "paperset/resources/resource_ids.h"

#include <lead.h>

#include <memory>

namespace
{

constexpr DWORD HELP_CONTEXT_BASE = 0x20000;

constexpr int BUTTON_WIDTH = 110;
constexpr int BUTTON_HEIGHT = 128;
constexpr int DIALOG_WIDTH = 518;
constexpr int DIALOG_HEIGHT = 373;

// Where Help and Exit go, measured from the window's outer corner.
constexpr int HELP_LEFT = 239;
constexpr int BUTTON_ROW_TOP = 328;
constexpr int EXIT_RIGHT = 480;

const char* const BACKGROUND_PICTURE = ".\\main.bmp";

} // namespace

int PaintPictureFile(CDC* pDC, const CRect& rect, const CFilename& picture)
{
    // The full path goes to the library as it is: however long, it is never cut short.
    CString path = picture.GetPath();
    std::unique_ptr<BYTE[]> handle(new BYTE[LEAD_BITMAP_HANDLE_SIZE]());
    LEADFILEINFO info = {};
    LeadFileInfo(path, &info);
    LeadInitBitmap(handle.get(), 0, 0, 0);
    if (pDC == nullptr ||
        LeadLoadBitmap(path, handle.get(), info.bitsPerPixel, LEAD_ORDER_BGR) != LEAD_SUCCESS)
    {
        ::MessageBeep(MB_OK);
        LeadFreeBitmap(handle.get());
        return 0;
    }
    HDC hdc = pDC->GetSafeHdc();
    HPALETTE palette = LeadCreatePaintPalette(hdc, handle.get());
    HPALETTE previous = nullptr;
    if (palette != nullptr)
    {
        previous = ::SelectPalette(hdc, palette, FALSE);
        ::RealizePalette(hdc);
    }
    RECT dst = rect;
    LeadPaintDC(hdc, handle.get(), nullptr, nullptr, &dst, nullptr, SRCCOPY);
    if (palette != nullptr)
    {
        if (previous != nullptr)
            ::SelectPalette(hdc, previous, FALSE);
        ::DeleteObject(palette);
    }
    LeadFreeBitmap(handle.get());
    return 1;
}

BEGIN_MESSAGE_MAP(CStartupDlg, CDialog)
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_STARTUP_PAPERSET, OnPaperset)
    ON_BN_CLICKED(IDC_STARTUP_CERTIFICATE, OnCertificate)
    ON_BN_CLICKED(IDC_STARTUP_SIGN, OnSign)
    ON_BN_CLICKED(IDC_STARTUP_LOGO, OnLogo)
    ON_BN_CLICKED(IDC_STARTUP_HELP, OnHelp)
END_MESSAGE_MAP()

CStartupDlg::CStartupDlg(CWnd* pParent, BOOL projectOpen)
    : CDialog(IDD_STARTUP, pParent), m_chosenClass(nullptr), m_projectOpen(projectOpen)
{
}

void CStartupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_STARTUP_HELP, m_help);
    DDX_Control(pDX, IDCANCEL, m_exit);
    DDX_Control(pDX, IDC_STARTUP_PAPERSET, m_paperset);
    DDX_Control(pDX, IDC_STARTUP_CERTIFICATE, m_certificate);
    DDX_Control(pDX, IDC_STARTUP_SIGN, m_sign);
    DDX_Control(pDX, IDC_STARTUP_LOGO, m_logo);
}

BOOL CStartupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_projectOpen)
        m_exit.SetWindowText("Close");

    struct Place {
        CStartupButton* button;
        int left, top;
        const char* picture;
    } places[] = {
        {&m_paperset, 239, 33, ".\\pset.bmp"},
        {&m_certificate, 370, 33, ".\\cert.bmp"},
        {&m_sign, 239, 168, ".\\sign.bmp"},
        {&m_logo, 370, 168, ".\\logo.bmp"},
    };
    for (const Place& p : places)
    {
        p.button->MoveWindow(p.left, p.top, BUTTON_WIDTH, BUTTON_HEIGHT, TRUE);
        p.button->FitToBitmap(this, BUTTON_WIDTH, BUTTON_HEIGHT);
        p.button->SetPicture(p.picture);
    }

    MoveWindow(0, 0, DIALOG_WIDTH, DIALOG_HEIGHT, TRUE);
    CenterWindow();

    // The client area's offset within the window turns window-corner places into client ones.
    CRect window;
    GetWindowRect(&window);
    CPoint origin(0, 0);
    ClientToScreen(&origin);
    int dx = origin.x - window.left;
    int dy = origin.y - window.top;

    CRect help;
    m_help.GetWindowRect(&help);
    m_help.MoveWindow(HELP_LEFT - dx, BUTTON_ROW_TOP - dy, help.Width(), help.Height(), TRUE);
    CRect exit;
    m_exit.GetWindowRect(&exit);
    m_exit.MoveWindow(EXIT_RIGHT - exit.Width() - dx, BUTTON_ROW_TOP - dy, exit.Width(),
                      exit.Height(), TRUE);
    return TRUE;
}

void CStartupDlg::OnPaint()
{
    CPaintDC dc(this);
    PaintPictureFile(&dc, CRect(0, 0, 520, 370), CFilename(BACKGROUND_PICTURE));
}

void CStartupDlg::Choose(const CRuntimeClass* projectClass)
{
    m_chosenClass = projectClass;
    OnOK();
}

void CStartupDlg::OnPaperset()
{
    Choose(RUNTIME_CLASS(CPaperProject));
}

void CStartupDlg::OnCertificate()
{
    Choose(RUNTIME_CLASS(CAwardProject));
}

void CStartupDlg::OnSign()
{
    Choose(RUNTIME_CLASS(CSignProject));
}

void CStartupDlg::OnLogo()
{
    Choose(RUNTIME_CLASS(CLogoProject));
}

void CStartupDlg::OnHelp()
{
    AfxGetApp()->WinHelp(HELP_CONTEXT_BASE + IDD_STARTUP, HELP_CONTEXT);
}
