/*
 * Defines the static tables that map window messages, commands and notifications to member
 * functions. It also defines the runtime-class records used to create and test objects by class,
 * and CCmdUI, which carries one item's update state. BEGIN_MESSAGE_MAP and END_MESSAGE_MAP build
 * one table per class inside a function-local static and link it to the base class's table, so
 * FindEntry walks from the most derived table down to CCmdTarget's empty root. IMPLEMENT_DYNAMIC
 * and IMPLEMENT_DYNCREATE link runtime-class records the same way. Entry macros work only between
 * the two map macros, because their thunks use the ThisClass alias declared there and each entry
 * ends with the array's comma.
 */
#pragma once
// Message maps, command routing and update-UI.
//
// Each class that handles messages declares DECLARE_MESSAGE_MAP() and defines a static table
// between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP. Every entry carries a small captureless thunk that
// casts the target to the declaring class and calls the member with the message's arguments
// unpacked, so the handlers keep their usual signatures and no member-function pointer is ever
// cast.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/ui/WinUser.h"

// Only pointers to these types appear here. The ON_WM_ macros that call CWnd::FromHandle need the
// complete CWnd class wherever they are expanded.
class CCmdTarget;
class CCmdUI;
class CDC;
class CMenu;
class CWnd;

// Everything a thunk may need to unpack; which fields are set depends on the entry kind.
struct AFX_MSGCALL
{
    // nMessage, wParam and lParam are what the Message-entry thunks unpack; OnCmdMsg leaves them
    // at zero and fills nID, pExtra and pResult instead.
    UINT nMessage = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // The id that matched; range thunks pass it on, so one handler can tell which command in its
    // range arrived.
    UINT nID = 0;
    void* pExtra = nullptr;     // CCmdUI* for update entries, NMHDR* for notifications
    LRESULT* pResult = nullptr; // notification result
};

using AFX_PTHUNK = LRESULT (*)(CCmdTarget* pTarget, AFX_MSGCALL& call);

// Kinds of entries: a window message, a command or control notification (WM_COMMAND), an update-UI
// request, a WM_NOTIFY notification from a child, or a notification reflected back to the control.
enum class AfxEntryKind
{
    // Terminates each table. FindEntry stops scanning a table here and moves to the base map, so
    // every table must end with one; END_MESSAGE_MAP appends it.
    End,
    // Found only by FindMessageEntry, by message number; ids and codes are zero.
    Message,
    // Matched by OnCmdMsg on the exact nCode and on an id inside the range. ON_COMMAND entries
    // carry code 0, which is CN_COMMAND.
    Command,
    // Matched on the id range alone, and only when OnCmdMsg is asked with CN_UPDATE_COMMAND_UI.
    UpdateUI,
    // Matched on the low word of nCode and on the id range.
    Notify,
    // Found by FindReflectEntry on the whole code; the ids are always zero and ignored.
    NotifyReflect,
};

struct AFX_MSGMAP_ENTRY
{
    AfxEntryKind kind;
    // For the other kinds the macros store WM_COMMAND or WM_NOTIFY here, but no lookup reads it.
    UINT nMessage; // window message for Message entries
    // Compared in full for Command and NotifyReflect entries, and only by its low word for Notify
    // entries.
    UINT nCode;    // control or notification code
    UINT nID;      // first id
    // The range is inclusive; single-id macros store the same id in both fields, so
    // ON_COMMAND_RANGE(100, 104, ...) covers five ids.
    UINT nLastID;  // last id (ranges)
    // Null only in the End entry.
    AFX_PTHUNK pfn;
};

struct AFX_MSGMAP
{
    // Null only in CCmdTarget's root map; every map built by END_MESSAGE_MAP points at its base
    // class's GetThisMessageMap.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // Points at the first entry of an array that ends with an End entry.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Run-time classes: enough for the document template and the splitter to create objects by class.
struct CRuntimeClass
{
    // The class name as written in the IMPLEMENT macro, stringized.
    const char* m_lpszClassName;
    // Null for classes made with IMPLEMENT_DYNAMIC and for CCmdTarget's own record.
    CObject* (*m_pfnCreateObject)();
    // The base class's record; a null pointer ends the chain that IsDerivedFrom walks.
    const CRuntimeClass* m_pBaseClass;

    // Returns nullptr when the class has no create function, so callers must check. Otherwise the
    // object comes from new and the caller owns it.
    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    // Compares record addresses, which works because each class's GetThisClass always returns the
    // same function-local static record.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// Names a class's single record, so the pointers it yields can be compared for identity.
#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Leaves access set to public, so members written after the macro are public until the next access
// specifier. The override requires a base with a virtual GetRuntimeClass, such as CCmdTarget.
#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static const CRuntimeClass* GetThisClass();                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;

// The class needs a default constructor, because IMPLEMENT_DYNCREATE creates it with a plain new.
#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject* CreateObject();

// The base class must itself provide GetThisClass, through these macros or as CCmdTarget does. The
// record is built on the first call, so its base link is resolved at that moment.
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    const CRuntimeClass* class_name::GetThisClass()                                                \
    {                                                                                              \
        static const CRuntimeClass rc = {#class_name, nullptr, RUNTIME_CLASS(base_class_name)};    \
        return &rc;                                                                                \
    }                                                                                              \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                       \
    {                                                                                              \
        return GetThisClass();                                                                     \
    }

// Like IMPLEMENT_DYNAMIC, but the record also carries CreateObject, so CRuntimeClass::CreateObject
// returns a new default-constructed object of this class.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject* class_name::CreateObject()                                                            \
    {                                                                                              \
        return new class_name;                                                                     \
    }                                                                                              \
    const CRuntimeClass* class_name::GetThisClass()                                                \
    {                                                                                              \
        static const CRuntimeClass rc = {#class_name, &class_name::CreateObject,                   \
                                         RUNTIME_CLASS(base_class_name)};                          \
        return &rc;                                                                                \
    }                                                                                              \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                       \
    {                                                                                              \
        return GetThisClass();                                                                     \
    }

// Leaves access set to public, like DECLARE_DYNAMIC. The override needs a base derived from
// CCmdTarget.
#define DECLARE_MESSAGE_MAP()                                                                      \
public:                                                                                            \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens both function bodies and the entry array, which entry macros then fill. ThisClass is what
// AFX_THUNK casts to, and it is marked maybe_unused for a map with no entries. TheBaseClass is
// read by END_MESSAGE_MAP.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        using ThisClass [[maybe_unused]] = theClass;                                               \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY entries[] = {

// Closes the array with the End entry and builds the map linked to the base class. For CMyView
// derived from CView, a lookup scans CMyView's entries, then CView's, then the bases above, down
// to CCmdTarget's empty map.
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        AfxEntryKind::End, 0, 0, 0, 0, nullptr                                                     \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};                 \
    return &map;                                                                                   \
    }

// A lambda with no captures converts to the AFX_PTHUNK function pointer. The static_cast to
// ThisClass is correct because lookups always start from the target's own virtual GetMessageMap,
// so an entry is found only on objects of the declaring class or a class derived from it. The void
// casts silence unused warnings in bodies that use neither p nor call.
#define AFX_THUNK(body)                                                                            \
    [](CCmdTarget* pTarget, AFX_MSGCALL& call) -> LRESULT                                          \
    {                                                                                              \
        auto* p = static_cast<ThisClass*>(pTarget);                                                \
        (void)p;                                                                                   \
        (void)call;                                                                                \
        body                                                                                       \
    }

// Commands: void memberFxn(); ranges: void memberFxn(UINT nID).
#define ON_COMMAND(id, memberFxn)                                                                  \
    {                                                                                              \
        AfxEntryKind::Command, WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),        \
            AFX_THUNK(p->memberFxn(); return 1;)                                                   \
    }                                                                                              \
    ,
// Code 0 makes these entries answer CN_COMMAND. The handler receives call.nID from OnCmdMsg, so
// for a range 100..104 and command 102 it is called as memberFxn(102).
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    {                                                                                              \
        AfxEntryKind::Command, WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast),    \
            AFX_THUNK(p->memberFxn(call.nID); return 1;)                                           \
    }                                                                                              \
    ,
// Update-UI: void memberFxn(CCmdUI* pCmdUI).
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    {                                                                                              \
        AfxEntryKind::UpdateUI, WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id),       \
            AFX_THUNK(p->memberFxn(static_cast<CCmdUI*>(call.pExtra)); return 1;)                  \
    }                                                                                              \
    ,
// One handler serves every id in the range; it can read pCmdUI->m_nID to tell which item is being
// updated.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                          \
    {                                                                                              \
        AfxEntryKind::UpdateUI, WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast),   \
            AFX_THUNK(p->memberFxn(static_cast<CCmdUI*>(call.pExtra)); return 1;)                  \
    }                                                                                              \
    ,
// Control notifications through WM_COMMAND: void memberFxn().
#define ON_CONTROL(code, id, memberFxn)                                                            \
    {                                                                                              \
        AfxEntryKind::Command, WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id),         \
            static_cast<UINT>(id), AFX_THUNK(p->memberFxn(); return 1;)                            \
    }                                                                                              \
    ,
// Each of these is ON_CONTROL with a fixed notification code, so OnCmdMsg matches it only when
// asked with that code, never with CN_COMMAND.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
// WM_NOTIFY from a child: void memberFxn(NMHDR* pNMHDR, LRESULT* pResult).
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    {                                                                                              \
        AfxEntryKind::Notify, WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id),           \
            static_cast<UINT>(id),                                                                 \
            AFX_THUNK(p->memberFxn(static_cast<NMHDR*>(call.pExtra), call.pResult); return 1;)     \
    }                                                                                              \
    ,
// A notification the control sent to its parent, handled by the control's own class.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    {                                                                                              \
        AfxEntryKind::NotifyReflect, WM_NOTIFY, static_cast<UINT>(code), 0, 0,                     \
            AFX_THUNK(p->memberFxn(static_cast<NMHDR*>(call.pExtra), call.pResult); return 1;)     \
    }                                                                                              \
    ,
// Any window message: LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                             \
    {                                                                                              \
        AfxEntryKind::Message, static_cast<UINT>(message), 0, 0, 0,                                \
            AFX_THUNK(return p->memberFxn(call.wParam, call.lParam);)                              \
    }                                                                                              \
    ,
// lParam is reinterpreted as the create-structure pointer, and the handler's int result is
// returned as the message result.
#define ON_WM_CREATE()                                                                             \
    {                                                                                              \
        AfxEntryKind::Message, WM_CREATE, 0, 0, 0,                                                 \
            AFX_THUNK(return p->OnCreate(reinterpret_cast<LPCREATESTRUCT>(call.lParam));)          \
    }                                                                                              \
    ,
// The handler returns nothing, so the thunk returns 0.
#define ON_WM_DESTROY()                                                                            \
    {                                                                                              \
        AfxEntryKind::Message, WM_DESTROY, 0, 0, 0, AFX_THUNK(p->OnDestroy(); return 0;)           \
    }                                                                                              \
    ,
// GET_X_LPARAM and GET_Y_LPARAM split lParam into its signed low and high words, so lParam
// 0x01E00280 gives cx 640 and cy 480.
#define ON_WM_SIZE()                                                                               \
    {                                                                                              \
        AfxEntryKind::Message, WM_SIZE, 0, 0, 0,                                                   \
            AFX_THUNK(p->OnSize(static_cast<UINT>(call.wParam), GET_X_LPARAM(call.lParam),         \
                                GET_Y_LPARAM(call.lParam));                                        \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// Coordinates are signed, so a point left of or above the window arrives negative: a low word of
// 0xFFFF gives x = -1.
#define ON_WM_MOUSEMOVE()                                                                          \
    {                                                                                              \
        AfxEntryKind::Message, WM_MOUSEMOVE, 0, 0, 0,                                              \
            AFX_THUNK(                                                                             \
                p->OnMouseMove(static_cast<UINT>(call.wParam),                                     \
                               CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));      \
                return 0;)                                                                         \
    }                                                                                              \
    ,
// Unpacked like ON_WM_MOUSEMOVE; wParam carries the key and button flags as UINT.
#define ON_WM_LBUTTONDOWN()                                                                        \
    {                                                                                              \
        AfxEntryKind::Message, WM_LBUTTONDOWN, 0, 0, 0,                                            \
            AFX_THUNK(                                                                             \
                p->OnLButtonDown(static_cast<UINT>(call.wParam),                                   \
                                 CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));    \
                return 0;)                                                                         \
    }                                                                                              \
    ,
// Same unpacking as the button-down entry, with a result of 0.
#define ON_WM_LBUTTONUP()                                                                          \
    {                                                                                              \
        AfxEntryKind::Message, WM_LBUTTONUP, 0, 0, 0,                                              \
            AFX_THUNK(                                                                             \
                p->OnLButtonUp(static_cast<UINT>(call.wParam),                                     \
                               CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));      \
                return 0;)                                                                         \
    }                                                                                              \
    ,
// wParam carries the handle of the window losing focus, turned into a CWnd through FromHandle.
#define ON_WM_SETFOCUS()                                                                           \
    {                                                                                              \
        AfxEntryKind::Message, WM_SETFOCUS, 0, 0, 0,                                               \
            AFX_THUNK(p->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)));        \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// wParam carries the handle of the window gaining focus.
#define ON_WM_KILLFOCUS()                                                                          \
    {                                                                                              \
        AfxEntryKind::Message, WM_KILLFOCUS, 0, 0, 0,                                              \
            AFX_THUNK(p->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)));       \
                      return 0;)                                                                   \
    }                                                                                              \
    ,
// Only the key code is unpacked; the repeat count is always passed as 1 and the flags as 0.
#define ON_WM_KEYUP()                                                                              \
    {                                                                                              \
        AfxEntryKind::Message, WM_KEYUP, 0, 0, 0,                                                  \
            AFX_THUNK(p->OnKeyUp(static_cast<UINT>(call.wParam), 1, 0); return 0;)                 \
    }                                                                                              \
    ,
// wParam is reinterpreted directly as a CDC pointer, so the sender of WM_ERASEBKGND must put a
// CDC* there, not a device-context handle. The handler's BOOL becomes the result.
#define ON_WM_ERASEBKGND()                                                                         \
    {                                                                                              \
        AfxEntryKind::Message, WM_ERASEBKGND, 0, 0, 0,                                             \
            AFX_THUNK(return p->OnEraseBkgnd(reinterpret_cast<CDC*>(call.wParam));)                \
    }                                                                                              \
    ,
// The handler's hit-test code becomes the message result.
#define ON_WM_NCHITTEST()                                                                          \
    {                                                                                              \
        AfxEntryKind::Message, WM_NCHITTEST, 0, 0, 0,                                              \
            AFX_THUNK(return p->OnNcHitTest(                                                       \
                CPoint(GET_X_LPARAM(call.lParam), GET_Y_LPARAM(call.lParam)));)                    \
    }                                                                                              \
    ,
// Like ON_WM_KEYUP: a repeat count of 1 and flags of 0 are always passed.
#define ON_WM_KEYDOWN()                                                                            \
    {                                                                                              \
        AfxEntryKind::Message, WM_KEYDOWN, 0, 0, 0,                                                \
            AFX_THUNK(p->OnKeyDown(static_cast<UINT>(call.wParam), 1, 0); return 0;)               \
    }                                                                                              \
    ,
// The handler returns nothing, so the thunk returns 0.
#define ON_WM_CLOSE()                                                                              \
    {                                                                                              \
        AfxEntryKind::Message, WM_CLOSE, 0, 0, 0, AFX_THUNK(p->OnClose(); return 0;)               \
    }                                                                                              \
    ,
// The handler takes no arguments; the thunk returns 0.
#define ON_WM_PAINT()                                                                              \
    {                                                                                              \
        AfxEntryKind::Message, WM_PAINT, 0, 0, 0, AFX_THUNK(p->OnPaint(); return 0;)               \
    }                                                                                              \
    ,
// Maps WM_HELP to OnHelpInfo, with lParam reinterpreted as the HELPINFO pointer and the handler's
// BOOL returned.
#define ON_WM_HELPINFO()                                                                           \
    {                                                                                              \
        AfxEntryKind::Message, WM_HELP, 0, 0, 0,                                                   \
            AFX_THUNK(return p->OnHelpInfo(reinterpret_cast<HELPINFO*>(call.lParam));)             \
    }                                                                                              \
    ,

// BOOL memberFxn(CWnd* pWnd, UINT nHitTest, UINT message): TRUE when it set the pointer's shape.
#define ON_WM_SETCURSOR()                                                                          \
    {                                                                                              \
        AfxEntryKind::Message, WM_SETCURSOR, 0, 0, 0,                                              \
            AFX_THUNK(return p->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(call.wParam)), \
                                            LOWORD(call.lParam), HIWORD(call.lParam));)            \
    }                                                                                              \
    ,

// lParam names the window that takes the capture (null when it was released).
#define ON_WM_CAPTURECHANGED()                                                                     \
    {                                                                                              \
        AfxEntryKind::Message, WM_CAPTURECHANGED, 0, 0, 0,                                         \
            AFX_THUNK(p->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(call.lParam)));  \
                      return 0;)                                                                   \
    }                                                                                              \
    ,

// wParam carries the timer's id.
#define ON_WM_TIMER()                                                                              \
    {                                                                                              \
        AfxEntryKind::Message, WM_TIMER, 0, 0, 0,                                                  \
            AFX_THUNK(p->OnTimer(static_cast<UINT_PTR>(call.wParam)); return 0;)                   \
    }                                                                                              \
    ,

// Codes OnCmdMsg is asked with besides control notification codes.
inline constexpr int CN_COMMAND = 0;
// OnCmdMsg tests for this value before anything else, so an update request never reaches Command
// or Notify entries.
inline constexpr int CN_UPDATE_COMMAND_UI = -1;
// OnCmdMsg recognises this form by HIWORD(nCode) == WM_NOTIFY and matches entries on the low word.
inline constexpr int CN_NOTIFY = 0x4E; // nCode = MAKELONG(notification code, WM_NOTIFY)

// Passed as pExtra with CN_COMMAND to ask whether a handler exists without calling it.
inline char afxProbeTag = 0;
// The address of an inline variable, one for the whole program, so it can never equal a real
// CCmdUI or notification pointer. OnCmdMsg compares against it only on the command path.
inline void* const AFX_PROBE = &afxProbeTag;

// Carried as pExtra of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY
{
    // OnCmdMsg passes this on as call.pResult, for the handler to write its answer.
    LRESULT* pResult;
    // OnCmdMsg passes this on as call.pExtra, which the ON_NOTIFY thunk casts back to NMHDR*.
    NMHDR* pNMHDR;
};

// The root of both chains: its runtime-class record and its message map have no base, so every
// walk that reaches CCmdTarget ends there.
class CCmdTarget : public CObject
{
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    static const CRuntimeClass* GetThisClass();
    // Overridden by DECLARE_DYNAMIC; a class without that macro reports the record of its nearest
    // ancestor that has one.
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // True when pClass is this object's record or any record up its base chain.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const AFX_MSGMAP* GetThisMessageMap();
    // Overridden by DECLARE_MESSAGE_MAP; a class without its own map uses its nearest ancestor's
    // map.
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Routes a command, a control notification or an update-UI request to a handler of this
    // target; derived classes pass it on to other targets (view → document, frame → view → app).
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra);

    // Finds the entry of this class chain that handles a window message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage) const;
    // Matches the whole notification code and ignores ids, because a reflected notification goes
    // to the control that sent it.
    const AFX_MSGMAP_ENTRY* FindReflectEntry(UINT nCode) const;

    // Waits are shown by the installed backend.
    void BeginWaitCursor();
    // Each call should follow a BeginWaitCursor.
    void EndWaitCursor();
};

// The state of one user-interface item (menu item, toolbar button, status pane) while its update
// handler decides it.
class CCmdUI
{
public:
    // The command id compared against the entries' id ranges during routing.
    UINT m_nID = 0;
    // The button's position in the toolbar's states vector, or the status pane's index; not used
    // for menu items.
    UINT m_nIndex = 0;
    // When set, it takes precedence over m_pOther, and items are addressed by command id.
    CMenu* m_pMenu = nullptr;
    // Only CToolBar and CStatusBar, found through dynamic_cast, are changed; any other window is
    // left alone.
    CWnd* m_pOther = nullptr; // the toolbar or status bar
    // Set by every Enable call and cleared by DoUpdate before routing.
    BOOL m_bEnableChanged = FALSE;
    // Cleared by OnCmdMsg just before an update handler runs; when set afterwards, OnCmdMsg
    // returns FALSE.
    BOOL m_bContinueRouting = FALSE;

    // Virtual so a derived item type can override Enable, SetCheck, SetRadio and SetText.
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    // Shows as a plain check through SetCheck: TRUE is 1, FALSE is 0.
    virtual void SetRadio(BOOL bOn = TRUE);
    // Changes only menu items and status panes.
    virtual void SetText(const char* lpszText);
    // Called by an update handler to say the request was not fully handled, so routing goes on to
    // the next target.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update to pTarget; an item nobody handles is disabled when bDisableIfNoHndler is
    // set and it has no command handler either.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
