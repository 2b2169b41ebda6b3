// The window core of the Foundation Classes stand-in: message maps and command routing
// (CCmdTarget, CCmdUI), the window wrapper CWnd with its handle maps, CMenu, the window device
// contexts (CClientDC, CWindowDC, CPaintDC) and the message loop of the thread (CWinThread).
//
// Message maps. A class that handles messages writes DECLARE_MESSAGE_MAP() in its declaration
// and, in its source,
//
//     BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//         ON_WM_CREATE()
//         ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
//         ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
//     END_MESSAGE_MAP()
//
// Each entry checks the handler's exact signature at compile time (the framework's own
// signatures: `int OnCreate(LPCREATESTRUCT)`, `void OnEditCopy()`, `void OnUpdate(CCmdUI*)`...)
// and carries a small thunk that unpacks the message for it. A class's entries are searched
// before its base class's, so a derived map overrides a base entry for the same message or id.
//
// Routing. WM_COMMAND from a menu or accelerator goes to CWnd::OnCommand, which first asks the
// command's update handler (CN_UPDATE_COMMAND_UI) whether it is enabled and drops a disabled
// command; a control's notification is first offered back to the control object (reflection,
// OnChildNotify), then routed. Routing is OnCmdMsg(nID, nCode, pExtra, pHandlerInfo): the base
// CCmdTarget searches its own map chain; CFrameWnd, CView and CDocument (document/view part)
// override it to pass commands on (view, document, frame, application).
//
// Creation. CWnd::CreateEx attaches the object to its window in a WH_CBT creation hook, before
// the window's first message, so OnCreate and OnNcCreate run on the object. The window's
// procedure becomes AfxWndProc; the class's own procedure is kept in m_pfnSuper and reached by
// DefWindowProc / Default. Classes made by AfxRegisterWndClass have DefWindowProcA as their
// procedure.
//
// Handle maps. Each window made or attached by the program has one permanent CWnd; FromHandle of
// any other window returns a temporary wrapper that the thread deletes when it next goes idle
// (do not keep it). CMenu works the same way.
//
// CCreateContext, CFrameWnd, CView and CDocument belong to the document/view part; CScrollBar
// and the other controls to the controls part. They are only named here.
#pragma once

#include "mfc_core.h"
#include "mfc_gdi.h"
#include "mfc_geometry.h"
#include "mfc_string.h"

#include <type_traits>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CWinThread;
class CWinApp;
class CFrameWnd;
class CScrollBar;
class CException;
struct CCreateContext;

#define afx_msg

typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;
typedef WNDCLASSA WNDCLASS;
typedef LPWNDCLASSA LPWNDCLASS;

#ifndef WM_CTLCOLOR
// The single message the framework's maps use for the WM_CTLCOLORMSGBOX..WM_CTLCOLORSTATIC
// family; the handler gets the kind as nCtlColor.
#define WM_CTLCOLOR 0x0019
#endif
#ifndef CTLCOLOR_MSGBOX
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif

// ---------------------------------------------------------------------------------------------
// The framework's private window messages and window ids
// ---------------------------------------------------------------------------------------------

#ifndef WM_SIZEPARENT
#define WM_QUERYAFXWNDPROC 0x0360 // answers 1 for a window run by AfxWndProc
#define WM_SIZEPARENT 0x0361      // lParam: AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING 0x0362
#define WM_IDLEUPDATECMDUI 0x0363 // wParam: bDisableIfNoHndler
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A
#define WM_QUERYCENTERWND 0x036B
#define WM_DISABLEMODAL 0x036C
#define WM_FLOATSTATUS 0x036D
#define WM_ACTIVATETOPLEVEL 0x036E
#define WM_QUERY3DCONTROLS 0x036F
#define WM_POPMESSAGESTRING 0x0375
#endif

#ifndef AFX_IDW_PANE_FIRST
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_RESIZE_BAR 0xE803
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_HSCROLL_FIRST 0xEA00
#define AFX_IDW_VSCROLL_FIRST 0xEA10
#define AFX_IDW_SIZE_BOX 0xEA20
#define AFX_IDW_PANE_SAVE 0xEA21
#endif

// Command notification codes of OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// ---------------------------------------------------------------------------------------------
// Message maps
// ---------------------------------------------------------------------------------------------

// What a thunk is handed: the message's parameters, and for commands the id and OnCmdMsg's extra.
struct AFX_MSGARGS
{
    WPARAM wParam;
    LPARAM lParam;
    UINT nID;
    void* pExtra;
};

// An entry's thunk: casts the target to the map's class and calls the handler. For window
// messages the result is the message's result; for ON_COMMAND_EX / ON_NOTIFY_EX it is the
// handler's BOOL.
typedef LRESULT (*AFX_PMSG)(CCmdTarget* pTarget, const AFX_MSGARGS& args);

// How OnWndMsg / OnCmdMsg treat an entry.
enum AfxSig
{
    AfxSig_end = 0, // end of the entries
    AfxSig_wnd,     // window message (ON_WM_*, ON_MESSAGE)
    AfxSig_cmd,     // command or control notification: handled once called
    AfxSig_cmdEx,   // ON_COMMAND_EX: handled when the handler says TRUE
    AfxSig_cmdUI,   // ON_UPDATE_COMMAND_UI: handled unless the handler calls ContinueRouting
    AfxSig_notify,  // ON_NOTIFY: pExtra is AFX_NOTIFY*
    AfxSig_notifyEx // ON_NOTIFY_EX: handled when the handler says TRUE
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message; WM_COMMAND for commands, WM_NOTIFY for notifications
    UINT nCode;    // control notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;      // first command / control id
    UINT nLastID;  // last id of a range (== nID for one id)
    UINT nSig;     // AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for CCmdTarget's, the root
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// With a handler-info pointer OnCmdMsg only reports whether, and where, a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// OnCmdMsg's extra for WM_NOTIFY (nCode is MAKELONG(notify code, WM_NOTIFY)).
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The signature checks of the entries. A handler is called by name on the map's object, so that
// a base class's protected handler can be named as the framework's maps name it
// (ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)); its signature must still be exactly the
// framework's: each argument is first offered as an AfxExactArg_, which converts to its own type
// only, and the result type must match.
template <class T>
struct AfxExactArg_
{
    operator T() const { return T(); } // never called: only its type is looked at
    template <class U>
    operator U() const = delete;
};

template <class Signature>
struct AfxHandler_;

template <class R, class... A>
struct AfxHandler_<R(A...)>
{
    template <class Call>
    struct Bound
    {
        Call m_call;
        template <class... V>
        R operator()(V... values) const
        {
            static_assert(std::is_same_v<decltype(m_call(AfxExactArg_<A>()...)), R>,
                          "the message handler does not have the framework's signature");
            return m_call(static_cast<A>(values)...);
        }
    };
    template <class Call>
    static Bound<Call> Bind(Call call)
    {
        return Bound<Call>{call};
    }
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                           \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap()                                         \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, AfxSig_end, NULL                                                               \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// Building blocks of the entries: the thunk's body sees pThis_ (the target as the map's class)
// and args_; AFX_CALL_(signature, handler)(arguments) calls the handler, checked against the
// signature.
#define AFX_ENTRY_(message, code, id, lastId, sig, ...)                                            \
    {(UINT)(message),                                                                              \
     (UINT)(code),                                                                                 \
     (UINT)(id),                                                                                   \
     (UINT)(lastId),                                                                               \
     (UINT)(sig),                                                                                  \
     [](CCmdTarget* pTarget_, [[maybe_unused]] const AFX_MSGARGS& args_) -> LRESULT                \
     {                                                                                             \
         [[maybe_unused]] ThisClass* pThis_ = static_cast<ThisClass*>(pTarget_);                   \
         __VA_ARGS__                                                                               \
     }},
#define AFX_CALL_(signature, memberFxn)                                                            \
    AfxHandler_<signature>::Bind([pThis_](auto... a_) -> decltype(pThis_->memberFxn(a_...))        \
                                 { return pThis_->memberFxn(a_...); })
#define AFX_WM_(message, ...) AFX_ENTRY_(message, 0, 0, 0, AfxSig_wnd, __VA_ARGS__)
#define AFX_WPARAM_ args_.wParam
#define AFX_LPARAM_ args_.lParam
#define AFX_POINT_ CPoint((int)(short)LOWORD(args_.lParam), (int)(short)HIWORD(args_.lParam))

// Commands and control notifications
#define ON_COMMAND(id, memberFxn)                                                                  \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, id, AfxSig_cmd, AFX_CALL_(void(), memberFxn)();         \
               return 0;)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, idLast, AfxSig_cmd,                                     \
               AFX_CALL_(void(UINT), memberFxn)(args_.nID);                                        \
               return 0;)
#define ON_COMMAND_EX(id, memberFxn)                                                               \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, id, AfxSig_cmdEx,                                       \
               return (LRESULT)AFX_CALL_(BOOL(UINT), memberFxn)(args_.nID);)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                 \
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, id, idLast, AfxSig_cmdEx,                                   \
               return (LRESULT)AFX_CALL_(BOOL(UINT), memberFxn)(args_.nID);)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    AFX_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, AfxSig_cmdUI,                             \
               AFX_CALL_(void(CCmdUI*), memberFxn)((CCmdUI*)args_.pExtra);                         \
               return 0;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    AFX_ENTRY_(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, idLast, AfxSig_cmdUI,                         \
               AFX_CALL_(void(CCmdUI*), memberFxn)((CCmdUI*)args_.pExtra);                         \
               return 0;)
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    AFX_ENTRY_(WM_COMMAND, (WORD)(wNotifyCode), id, id, AfxSig_cmd,                                \
               AFX_CALL_(void(), memberFxn)();                                                     \
               return 0;)
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                       \
    AFX_ENTRY_(WM_COMMAND, (WORD)(wNotifyCode), id, idLast, AfxSig_cmd,                            \
               AFX_CALL_(void(UINT), memberFxn)(args_.nID);                                        \
               return 0;)
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    AFX_ENTRY_(WM_NOTIFY, (WORD)(wNotifyCode), id, id, AfxSig_notify,                              \
               AFX_CALL_(void(NMHDR*, LRESULT*), memberFxn)(((AFX_NOTIFY*)args_.pExtra)->pNMHDR,   \
                                                            ((AFX_NOTIFY*)args_.pExtra)->pResult); \
               return 0;)
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                        \
    AFX_ENTRY_(WM_NOTIFY, (WORD)(wNotifyCode), id, idLast, AfxSig_notify,                          \
               AFX_CALL_(void(UINT, NMHDR*, LRESULT*),                                             \
                         memberFxn)(args_.nID, ((AFX_NOTIFY*)args_.pExtra)->pNMHDR,                \
                                    ((AFX_NOTIFY*)args_.pExtra)->pResult);                         \
               return 0;)
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                                   \
    AFX_ENTRY_(WM_NOTIFY, (WORD)(wNotifyCode), id, id, AfxSig_notifyEx,                            \
               return (LRESULT)AFX_CALL_(BOOL(UINT, NMHDR*, LRESULT*), memberFxn)(                 \
                   args_.nID, ((AFX_NOTIFY*)args_.pExtra)->pNMHDR,                                 \
                   ((AFX_NOTIFY*)args_.pExtra)->pResult);)
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn)                                     \
    AFX_ENTRY_(WM_NOTIFY, (WORD)(wNotifyCode), id, idLast, AfxSig_notifyEx,                        \
               return (LRESULT)AFX_CALL_(BOOL(UINT, NMHDR*, LRESULT*), memberFxn)(                 \
                   args_.nID, ((AFX_NOTIFY*)args_.pExtra)->pNMHDR,                                 \
                   ((AFX_NOTIFY*)args_.pExtra)->pResult);)

#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// User-defined messages: LRESULT OnMessage(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                                             \
    AFX_WM_(message,                                                                               \
            return AFX_CALL_(LRESULT(WPARAM, LPARAM), memberFxn)(AFX_WPARAM_, AFX_LPARAM_);)

// Window messages with the framework's handler names and signatures
#define ON_WM_CREATE()                                                                             \
    AFX_WM_(WM_CREATE, return (LRESULT)AFX_CALL_(int(LPCREATESTRUCT),                              \
                                                 OnCreate)((LPCREATESTRUCT)AFX_LPARAM_);)
#define ON_WM_NCCREATE()                                                                           \
    AFX_WM_(WM_NCCREATE, return (LRESULT)AFX_CALL_(BOOL(LPCREATESTRUCT),                           \
                                                   OnNcCreate)((LPCREATESTRUCT)AFX_LPARAM_);)
#define ON_WM_DESTROY() AFX_WM_(WM_DESTROY, AFX_CALL_(void(), OnDestroy)(); return 0;)
#define ON_WM_NCDESTROY() AFX_WM_(WM_NCDESTROY, AFX_CALL_(void(), OnNcDestroy)(); return 0;)
#define ON_WM_SIZE()                                                                               \
    AFX_WM_(WM_SIZE, AFX_CALL_(void(UINT, int, int), OnSize)((UINT)AFX_WPARAM_,                    \
                                                             (int)(short)LOWORD(AFX_LPARAM_),      \
                                                             (int)(short)HIWORD(AFX_LPARAM_));     \
            return 0;)
#define ON_WM_MOVE()                                                                               \
    AFX_WM_(WM_MOVE, AFX_CALL_(void(int, int), OnMove)((int)(short)LOWORD(AFX_LPARAM_),            \
                                                       (int)(short)HIWORD(AFX_LPARAM_));           \
            return 0;)
#define ON_WM_ACTIVATE()                                                                           \
    AFX_WM_(WM_ACTIVATE, AFX_CALL_(void(UINT, CWnd*, BOOL), OnActivate)(                           \
                             (UINT)LOWORD(AFX_WPARAM_), CWnd::FromHandle((HWND)AFX_LPARAM_),       \
                             (BOOL)HIWORD(AFX_WPARAM_));                                           \
            return 0;)
#define ON_WM_NCACTIVATE()                                                                         \
    AFX_WM_(WM_NCACTIVATE, return (LRESULT)AFX_CALL_(BOOL(BOOL), OnNcActivate)((BOOL)AFX_WPARAM_);)
#define ON_WM_GETMINMAXINFO()                                                                      \
    AFX_WM_(WM_GETMINMAXINFO,                                                                      \
            AFX_CALL_(void(MINMAXINFO*), OnGetMinMaxInfo)((MINMAXINFO*)AFX_LPARAM_);               \
            return 0;)
#define ON_WM_PAINT() AFX_WM_(WM_PAINT, AFX_CALL_(void(), OnPaint)(); return 0;)
#define ON_WM_NCPAINT() AFX_WM_(WM_NCPAINT, AFX_CALL_(void(), OnNcPaint)(); return 0;)
#define ON_WM_ERASEBKGND()                                                                         \
    AFX_WM_(WM_ERASEBKGND, return (LRESULT)AFX_CALL_(BOOL(CDC*), OnEraseBkgnd)(                    \
                               CDC::FromHandle((HDC)AFX_WPARAM_));)
#define ON_WM_NCCALCSIZE()                                                                         \
    AFX_WM_(WM_NCCALCSIZE, AFX_CALL_(void(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)(                \
                               (BOOL)AFX_WPARAM_, (NCCALCSIZE_PARAMS*)AFX_LPARAM_);                \
            return 0;)
#define ON_WM_NCHITTEST()                                                                          \
    AFX_WM_(WM_NCHITTEST, return (LRESULT)(int)AFX_CALL_(UINT(CPoint), OnNcHitTest)(AFX_POINT_);)
#define AFX_MOUSE_(message, memberFxn)                                                             \
    AFX_WM_(message, AFX_CALL_(void(UINT, CPoint), memberFxn)((UINT)AFX_WPARAM_, AFX_POINT_);      \
            return 0;)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_MOUSE_(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_MOUSE_(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_MOUSE_(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() AFX_MOUSE_(WM_NCMOUSEMOVE, OnNcMouseMove)
#define ON_WM_MOUSEWHEEL()                                                                         \
    AFX_WM_(WM_MOUSEWHEEL,                                                                         \
            return (LRESULT)AFX_CALL_(BOOL(UINT, short, CPoint), OnMouseWheel)(                    \
                (UINT)LOWORD(AFX_WPARAM_), (short)HIWORD(AFX_WPARAM_), AFX_POINT_);)
#define AFX_KEY_(message, memberFxn)                                                               \
    AFX_WM_(message, AFX_CALL_(void(UINT, UINT, UINT), memberFxn)(                                 \
                         (UINT)AFX_WPARAM_, (UINT)LOWORD(AFX_LPARAM_), (UINT)HIWORD(AFX_LPARAM_)); \
            return 0;)
#define ON_WM_KEYDOWN() AFX_KEY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_(WM_SYSCHAR, OnSysChar)
#define ON_WM_HSCROLL()                                                                            \
    AFX_WM_(WM_HSCROLL, AFX_CALL_(void(UINT, UINT, CScrollBar*), OnHScroll)(                       \
                            (UINT)LOWORD(AFX_WPARAM_), (UINT)(short)HIWORD(AFX_WPARAM_),           \
                            (CScrollBar*)CWnd::FromHandle((HWND)AFX_LPARAM_));                     \
            return 0;)
#define ON_WM_VSCROLL()                                                                            \
    AFX_WM_(WM_VSCROLL, AFX_CALL_(void(UINT, UINT, CScrollBar*), OnVScroll)(                       \
                            (UINT)LOWORD(AFX_WPARAM_), (UINT)(short)HIWORD(AFX_WPARAM_),           \
                            (CScrollBar*)CWnd::FromHandle((HWND)AFX_LPARAM_));                     \
            return 0;)
#define ON_WM_SETCURSOR()                                                                          \
    AFX_WM_(WM_SETCURSOR, return (LRESULT)AFX_CALL_(BOOL(CWnd*, UINT, UINT), OnSetCursor)(         \
                              CWnd::FromHandle((HWND)AFX_WPARAM_),                                 \
                              (UINT)(short)LOWORD(AFX_LPARAM_), (UINT)HIWORD(AFX_LPARAM_));)
// The message is WM_CTLCOLOR: OnWndMsg maps every WM_CTLCOLORxxx to it with its nCtlColor.
#define ON_WM_CTLCOLOR()                                                                           \
    AFX_WM_(WM_CTLCOLOR, return (LRESULT)AFX_CALL_(HBRUSH(CDC*, CWnd*, UINT), OnCtlColor)(         \
                             CDC::FromHandle((HDC)AFX_WPARAM_),                                    \
                             CWnd::FromHandle(((AFX_CTLCOLOR*)AFX_LPARAM_)->hWnd),                 \
                             ((AFX_CTLCOLOR*)AFX_LPARAM_)->nCtlType);)
#define ON_WM_WININICHANGE()                                                                       \
    AFX_WM_(WM_WININICHANGE, AFX_CALL_(void(LPCTSTR), OnWinIniChange)((LPCTSTR)AFX_LPARAM_);       \
            return 0;)
#define ON_WM_DEVMODECHANGE()                                                                      \
    AFX_WM_(WM_DEVMODECHANGE, AFX_CALL_(void(LPTSTR), OnDevModeChange)((LPTSTR)AFX_LPARAM_);       \
            return 0;)
#define ON_WM_SHOWWINDOW()                                                                         \
    AFX_WM_(WM_SHOWWINDOW,                                                                         \
            AFX_CALL_(void(BOOL, UINT), OnShowWindow)((BOOL)AFX_WPARAM_, (UINT)AFX_LPARAM_);       \
            return 0;)
#define ON_WM_CLOSE() AFX_WM_(WM_CLOSE, AFX_CALL_(void(), OnClose)(); return 0;)
#define ON_WM_DRAWITEM()                                                                           \
    AFX_WM_(WM_DRAWITEM, AFX_CALL_(void(int, LPDRAWITEMSTRUCT),                                    \
                                   OnDrawItem)((int)AFX_WPARAM_, (LPDRAWITEMSTRUCT)AFX_LPARAM_);   \
            return TRUE;)
#define ON_WM_MEASUREITEM()                                                                        \
    AFX_WM_(WM_MEASUREITEM, AFX_CALL_(void(int, LPMEASUREITEMSTRUCT), OnMeasureItem)(              \
                                (int)AFX_WPARAM_, (LPMEASUREITEMSTRUCT)AFX_LPARAM_);               \
            return TRUE;)
#define ON_WM_COMPAREITEM()                                                                        \
    AFX_WM_(WM_COMPAREITEM,                                                                        \
            return (LRESULT)AFX_CALL_(int(int, LPCOMPAREITEMSTRUCT), OnCompareItem)(               \
                (int)AFX_WPARAM_, (LPCOMPAREITEMSTRUCT)AFX_LPARAM_);)
#define ON_WM_TIMER()                                                                              \
    AFX_WM_(WM_TIMER, AFX_CALL_(void(UINT), OnTimer)((UINT)AFX_WPARAM_); return 0;)
#define ON_WM_SETFOCUS()                                                                           \
    AFX_WM_(WM_SETFOCUS, AFX_CALL_(void(CWnd*), OnSetFocus)(CWnd::FromHandle((HWND)AFX_WPARAM_));  \
            return 0;)
#define ON_WM_KILLFOCUS()                                                                          \
    AFX_WM_(WM_KILLFOCUS,                                                                          \
            AFX_CALL_(void(CWnd*), OnKillFocus)(CWnd::FromHandle((HWND)AFX_WPARAM_));              \
            return 0;)
#define ON_WM_INITMENUPOPUP()                                                                      \
    AFX_WM_(WM_INITMENUPOPUP, AFX_CALL_(void(CMenu*, UINT, BOOL), OnInitMenuPopup)(                \
                                  CMenu::FromHandle((HMENU)AFX_WPARAM_),                           \
                                  (UINT)LOWORD(AFX_LPARAM_), (BOOL)HIWORD(AFX_LPARAM_));           \
            return 0;)
#define ON_WM_MENUSELECT()                                                                         \
    AFX_WM_(WM_MENUSELECT,                                                                         \
            AFX_CALL_(void(UINT, UINT, HMENU), OnMenuSelect)(                                      \
                (UINT)LOWORD(AFX_WPARAM_), (UINT)HIWORD(AFX_WPARAM_), (HMENU)AFX_LPARAM_);         \
            return 0;)
#define ON_WM_SYSCOLORCHANGE()                                                                     \
    AFX_WM_(WM_SYSCOLORCHANGE, AFX_CALL_(void(), OnSysColorChange)(); return 0;)
#define ON_WM_MOUSEACTIVATE()                                                                      \
    AFX_WM_(WM_MOUSEACTIVATE, return (LRESULT)AFX_CALL_(int(CWnd*, UINT, UINT), OnMouseActivate)(  \
                                  CWnd::FromHandle((HWND)AFX_WPARAM_),                             \
                                  (UINT)(short)LOWORD(AFX_LPARAM_), (UINT)HIWORD(AFX_LPARAM_));)
#define ON_WM_QUERYNEWPALETTE()                                                                    \
    AFX_WM_(WM_QUERYNEWPALETTE, return (LRESULT)AFX_CALL_(BOOL(), OnQueryNewPalette)();)
#define ON_WM_PALETTECHANGED()                                                                     \
    AFX_WM_(WM_PALETTECHANGED,                                                                     \
            AFX_CALL_(void(CWnd*), OnPaletteChanged)(CWnd::FromHandle((HWND)AFX_WPARAM_));         \
            return 0;)
#define ON_WM_DROPFILES()                                                                          \
    AFX_WM_(WM_DROPFILES, AFX_CALL_(void(HDROP), OnDropFiles)((HDROP)AFX_WPARAM_); return 0;)
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    AFX_WM_(WM_WINDOWPOSCHANGING,                                                                  \
            AFX_CALL_(void(WINDOWPOS*), OnWindowPosChanging)((WINDOWPOS*)AFX_LPARAM_);             \
            return 0;)
#define ON_WM_WINDOWPOSCHANGED()                                                                   \
    AFX_WM_(WM_WINDOWPOSCHANGED,                                                                   \
            AFX_CALL_(void(WINDOWPOS*), OnWindowPosChanged)((WINDOWPOS*)AFX_LPARAM_);              \
            return 0;)
#define ON_WM_SYSCOMMAND()                                                                         \
    AFX_WM_(WM_SYSCOMMAND,                                                                         \
            AFX_CALL_(void(UINT, LPARAM), OnSysCommand)((UINT)AFX_WPARAM_, AFX_LPARAM_);           \
            return 0;)
#define ON_WM_CANCELMODE() AFX_WM_(WM_CANCELMODE, AFX_CALL_(void(), OnCancelMode)(); return 0;)
#define ON_WM_ENABLE()                                                                             \
    AFX_WM_(WM_ENABLE, AFX_CALL_(void(BOOL), OnEnable)((BOOL)AFX_WPARAM_); return 0;)
#define ON_WM_GETDLGCODE()                                                                         \
    AFX_WM_(WM_GETDLGCODE, return (LRESULT)AFX_CALL_(UINT(), OnGetDlgCode)();)
#define ON_WM_CONTEXTMENU()                                                                        \
    AFX_WM_(WM_CONTEXTMENU, AFX_CALL_(void(CWnd*, CPoint), OnContextMenu)(                         \
                                CWnd::FromHandle((HWND)AFX_WPARAM_), AFX_POINT_);                  \
            return 0;)
#define ON_WM_PARENTNOTIFY()                                                                       \
    AFX_WM_(WM_PARENTNOTIFY,                                                                       \
            AFX_CALL_(void(UINT, LPARAM), OnParentNotify)((UINT)LOWORD(AFX_WPARAM_), AFX_LPARAM_); \
            return 0;)
#define ON_WM_ENTERIDLE()                                                                          \
    AFX_WM_(WM_ENTERIDLE, AFX_CALL_(void(UINT, CWnd*), OnEnterIdle)(                               \
                              (UINT)AFX_WPARAM_, CWnd::FromHandle((HWND)AFX_LPARAM_));             \
            return 0;)
#define ON_WM_CAPTURECHANGED()                                                                     \
    AFX_WM_(WM_CAPTURECHANGED,                                                                     \
            AFX_CALL_(void(CWnd*), OnCaptureChanged)(CWnd::FromHandle((HWND)AFX_LPARAM_));         \
            return 0;)
#define ON_WM_QUERYENDSESSION()                                                                    \
    AFX_WM_(WM_QUERYENDSESSION, return (LRESULT)AFX_CALL_(BOOL(), OnQueryEndSession)();)
#define ON_WM_ENDSESSION()                                                                         \
    AFX_WM_(WM_ENDSESSION, AFX_CALL_(void(BOOL), OnEndSession)((BOOL)AFX_WPARAM_); return 0;)

// What the WM_CTLCOLOR entry gets in lParam: the control and the kind of WM_CTLCOLORxxx.
struct AFX_CTLCOLOR
{
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// ---------------------------------------------------------------------------------------------
// CCmdTarget and CCmdUI
// ---------------------------------------------------------------------------------------------

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Searches this object's map chain for a handler of nID with nCode (CN_COMMAND,
    // CN_UPDATE_COMMAND_UI with pExtra the CCmdUI*, a control notification, or
    // MAKELONG(code, WM_NOTIFY) with pExtra an AFX_NOTIFY*). With pHandlerInfo it only reports
    // the handler. TRUE when handled.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The wait cursor while a long operation runs; calls nest, EndWaitCursor restores the
    // cursor of before when the outermost ends, RestoreWaitCursor shows it again (after a box).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The first handler entry in pMap's chain for (nMessage, nCode, nID), or null.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage,
                                                   UINT nCode, UINT nID);

// Updates one user-interface item of a command: a menu item (m_pMenu, m_nIndex) or a window
// (m_pOther: enabled state, button check, text). Bars derive their own for buttons and panes.
class CCmdUI
{
public:
    CCmdUI();
    virtual ~CCmdUI() = default;

    UINT m_nID;
    UINT m_nIndex;     // menu item position, or the bar's item index
    CMenu* m_pMenu;    // the menu holding the item, or null
    CMenu* m_pSubMenu; // the pop-up the item opens, or null
    CWnd* m_pOther;    // the window being updated, when not a menu item
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;     // items in the menu (for the frame's loop over them)
    CMenu* m_pParentMenu; // the menu bar a pop-up was opened from, when known

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    // The handler asks the next target in the route to handle the update too.
    void ContinueRouting();

    // Asks pTarget's route for the item's update handler; without one, and with
    // bDisableIfNoHndler, enables the item exactly when a command handler exists. TRUE when an
    // update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// ---------------------------------------------------------------------------------------------
// CWnd
// ---------------------------------------------------------------------------------------------

// What RepositionBars sends each child in WM_SIZEPARENT: the child takes its place from `rect`
// (the room left in the parent's client area, shrunk by each bar) and, when hDWP is not null,
// moves itself with AfxRepositionWindow. With hDWP null (reposQuery) it only reports its size in
// sizeTotal.
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Moves hWnd to lpRect (parent client coordinates) as part of a layout: deferred into
// lpLayout->hDWP, nothing when the layout is only a query.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class CWnd : public CCmdTarget
{
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override; // destroys a window it still holds

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // Placement sentinels for SetWindowPos.
    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    // Handle maps
    static CWnd* PASCAL FromHandle(HWND hWnd); // null for null
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    // Makes this the permanent object of hWnd (FALSE when this holds a window already or
    // hWnd has a permanent object). Messages do not reach the object unless subclassed.
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    // Attaches and routes the window's messages through AfxWndProc to this object.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its own procedure back and detaches it.
    HWND UnsubclassWindow();

    // Creation and destruction
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = NULL);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                  LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    // Window procedure
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Offers pMsg to the permanent objects from pMsg->hwnd up to hWndStop (inclusive).
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void PostNcDestroy();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A message the parent reflected back to this control (WM_COMMAND notifications,
    // WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_CTLCOLORxxx, WM_HSCROLL,
    // WM_VSCROLL). TRUE (with *pResult) when the control handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Sends the message being handled now to hWndChild's permanent object as a child notification.
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = NULL);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = NULL);
    // The message being handled now, on this thread.
    static const MSG* PASCAL GetCurrentMessage();
    // DefWindowProc of the message being handled now.
    LRESULT Default();

    // True for CFrameWnd and its kinds (the document/view part overrides it).
    virtual BOOL IsFrameWnd() const;

    // Texts and ids
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);

    // Dialog items
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = NULL, BOOL bSigned = TRUE) const;
    void SetDlgItemText(int nID, LPCTSTR lpszString);
    int GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A template's initialization data (the RT_DLGINIT resource of the template's name, or the
    // data themselves): records of control id (WORD), message (WORD), length (DWORD) and that
    // many bytes, ended by a zero id; each record sends its message with the bytes to the
    // control, the resource compiler's list and combo box add-string codes (0x0401, 0x0403)
    // standing for LB_ADDSTRING and CB_ADDSTRING. TRUE when there are none or every record
    // was taken; FALSE when a string was refused or the resource ends inside a record.
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
    BOOL ExecuteDlgInit(LPVOID lpResource);
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // Runs a CCmdUI over each child control with an id, with pTarget's route (dialog bars).
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Size and position
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const;
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl);
    void CenterWindow(CWnd* pAlternateOwner = NULL);
    enum AdjustType
    {
        adjustBorder = 0,
        adjustOutside = 1
    };
    // Grows a client rectangle to the window rectangle of this window's styles.
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder);
    void BringWindowToTop();

    // Layout of control bars: see AFX_SIZEPARENTPARAMS. nIDLeftOver's child fills the room the
    // bars leave (or, with reposQuery, *lpRectParam gets that room); reposExtra shrinks the
    // room by lpRectParam's borders first. lpRectClient replaces the client rectangle.
    enum RepositionFlags
    {
        reposDefault = 0,
        reposQuery = 1,
        reposExtra = 2
    };
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = NULL, LPCRECT lpRectClient = NULL,
                        BOOL bStretch = TRUE);

    // State
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    BOOL IsChild(const CWnd* pWnd) const;

    // Painting
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    CDC* BeginPaint(LPPAINTSTRUCT lpPaint);
    void EndPaint(LPPAINTSTRUCT lpPaint);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void InvalidateRgn(CRgn* pRgn, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    void ValidateRgn(CRgn* pRgn);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = NULL, CRgn* prgnUpdate = NULL,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void SetRedraw(BOOL bRedraw = TRUE);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);

    // Scrolling
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = NULL, LPCRECT lpClipRect = NULL);
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    // A sibling scroll-bar control standing in for the window's own bar; none by default.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;

    // Input
    CWnd* SetCapture();
    static CWnd* PASCAL GetCapture();
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* PASCAL GetActiveWindow();
    BOOL SetForegroundWindow();
    static CWnd* PASCAL GetForegroundWindow();
    UINT SetTimer(UINT nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(int nIDEvent);
    void DragAcceptFiles(BOOL bAccept = TRUE);

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // To every descendant (bDeep) or child; with bOnlyPerm only those with permanent objects,
    // straight to their WindowProc.
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE);

    // Relatives
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    // The framework's owner: set by SetOwner (a floating bar's frame), else the parent.
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const;
    CWnd* GetTopWindow() const;
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* ChildWindowFromPoint(POINT point) const;
    static CWnd* PASCAL WindowFromPoint(POINT point);
    static CWnd* PASCAL FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName);
    static CWnd* PASCAL GetDesktopWindow();

    // Menus
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();
    CMenu* GetSystemMenu(BOOL bRevert) const;

    // Messages boxes and help
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);
    virtual void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);

protected:
    WNDPROC m_pfnSuper; // the window's own procedure, behind AfxWndProc
    HWND m_hWndOwner;   // SetOwner's owner, or null

    // Message handlers: the defaults pass the message on (Default) unless noted.
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    // Detaches the object, ends the message loop when this is the main window, PostNcDestroy.
    afx_msg void OnNcDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg UINT OnNcHitTest(CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Scroll-bar controls get the message reflected first.
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    // The control gets the message reflected first.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnWinIniChange(LPCTSTR lpszSection);
    afx_msg void OnDevModeChange(LPTSTR lpDeviceName);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnClose();
    // The owner-draw messages go to the control's object first (OnChildNotify).
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnSysColorChange();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnCancelMode();
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL bEnding);

    DECLARE_MESSAGE_MAP()

private:
    explicit CWnd(HWND hWndSentinel); // the wndTop... sentinels
    friend LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam,
                                         LPARAM lParam);
    friend void AfxHookWindowCreate(CWnd* pWnd);
    friend LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);
    friend class CWinThread;
};

// The window procedure of every window with a permanent CWnd.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Calls pWnd->WindowProc with the message recorded as the current one (Default, ReflectLastMsg).
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The next window created on this thread becomes pWnd's (attached and subclassed before its
// first message); AfxUnhookWindowCreate cancels it when creation failed. Dialog creation uses
// these around CreateDialogIndirectParam.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();
// The WH_CBT hook behind AfxHookWindowCreate.
LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);

// A window class name for these attributes, registered once per combination (with
// DefWindowProcA, the program's instance); the pointer stays valid for the program's life.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = 0, HBRUSH hbrBackground = 0,
                                   HICON hIcon = 0);
// The class CWnd::Create uses when it is given none: "AfxWnd" (CS_DBLCLKS, arrow cursor).
#define AFX_WND_CLASS_NAME "AfxWnd"

CWnd* AFXAPI AfxGetMainWnd();
CWinThread* AFXAPI AfxGetThread();
// Sets the window's text only when it differs (no needless repaint).
void AFXAPI AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew);

// ---------------------------------------------------------------------------------------------
// CMenu
// ---------------------------------------------------------------------------------------------

class CMenu : public CObject
{
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu();
    ~CMenu() override; // destroys a menu it still holds

    HMENU m_hMenu;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    static CMenu* PASCAL FromHandle(HMENU hMenu); // null for null
    static CMenu* PASCAL FromHandlePermanent(HMENU hMenu);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HMENU hNewMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(LPCTSTR lpszResourceName); // from the resource handle
    BOOL LoadMenu(UINT nIDResource);
    BOOL DestroyMenu();

    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL AppendMenu(UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT nIDNewItem = 0, LPCTSTR lpszNewItem = NULL);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = 0);
};

// ---------------------------------------------------------------------------------------------
// Window device contexts
// ---------------------------------------------------------------------------------------------

// The client area's DC, released when the object goes.
class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* pWnd); // null: the screen
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// The whole window's DC (caption and borders included), released when the object goes.
class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* pWnd); // null: the screen
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

// BeginPaint in the constructor, EndPaint in the destructor: for OnPaint.
class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------------------------
// The thread: message loop and idle work
// ---------------------------------------------------------------------------------------------

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;   // the loop ends when it is destroyed
    CWnd* m_pActiveWnd; // the active main window while a modal loop runs, or null
    MSG m_msgCur;       // the message being handled by Run

    virtual BOOL InitInstance();
    // Runs the loop until WM_QUIT: each message is offered to PreTranslateMessage, then
    // translated and dispatched; when the queue is empty OnIdle runs with a growing count until
    // it answers FALSE. Returns ExitInstance().
    virtual int Run();
    // The quit code (WM_QUIT's wParam).
    virtual int ExitInstance();
    // From the message's window up its parents to the main window, each permanent object's
    // PreTranslateMessage; then the main window's, when it was not on the way.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // One message: FALSE when it was WM_QUIT.
    virtual BOOL PumpMessage();
    // lCount 0: WM_IDLEUPDATECMDUI to the main window, its descendants and the windows it owns
    // (bars update their buttons); 1: the temporary handle wrappers are freed. TRUE while there
    // is more idle work.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages that change nothing a user sees (a mouse move to the same place,
    // WM_PAINT), which do not restart the idle work.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();
    // A framework exception that reached a window procedure: reported to the user; WM_CREATE
    // then fails (-1) and WM_PAINT validates the window. The caller deletes the exception.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

private:
    POINT m_ptCursorLast;
    UINT m_nMsgLast;
};

// The program's start: takes the application object (AfxGetApp), records the instance, command
// line and show command, runs InitInstance and then Run. When InitInstance fails the main
// window (if any) is destroyed and ExitInstance's code returned. -1 without an application.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
