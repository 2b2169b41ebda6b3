// Wintab: drawing tablets. The entries a program calls, linked directly (no library to load):
// on Linux the pen comes from the X server's XInput2 devices (the valuators "Abs Pressure",
// "Abs Tilt X" and "Abs Tilt Y"; the eraser end by the device's name), and tests script the
// packets instead (w32::Tablet* below).
#pragma once

#include "win32_types.h"

DECLARE_HANDLE(HCTX);
typedef DWORD WTPKT;
typedef DWORD FIX32;

// Categories and indexes of WTInfoA.
#define WTI_INTERFACE 1
#define WTI_DEFCONTEXT 3
#define WTI_DEFSYSCTX 4
#define WTI_DEVICES 100
#define DVC_NAME 1
#define DVC_NPRESSURE 15
#define DVC_TPRESSURE 16
#define DVC_ORIENTATION 17

// Packet data bits.
#define PK_CONTEXT 0x0001
#define PK_STATUS 0x0002
#define PK_TIME 0x0004
#define PK_CHANGED 0x0008
#define PK_SERIAL_NUMBER 0x0010
#define PK_CURSOR 0x0020
#define PK_BUTTONS 0x0040
#define PK_X 0x0080
#define PK_Y 0x0100
#define PK_Z 0x0200
#define PK_NORMAL_PRESSURE 0x0400
#define PK_TANGENT_PRESSURE 0x0800
#define PK_ORIENTATION 0x1000

// Context options.
#define CXO_SYSTEM 0x0001
#define CXO_PEN 0x0002
#define CXO_MESSAGES 0x0004

#define LCNAMELEN 40

typedef struct tagAXIS
{
    LONG axMin;
    LONG axMax;
    UINT axUnits;
    FIX32 axResolution;
} AXIS, *LPAXIS;

typedef struct tagORIENTATION
{
    int orAzimuth;  // tenths of a degree clockwise from north
    int orAltitude; // tenths of a degree above the tablet; negative for the eraser end
    int orTwist;
} ORIENTATION;

typedef struct tagLOGCONTEXTA
{
    char lcName[LCNAMELEN];
    UINT lcOptions;
    UINT lcStatus;
    UINT lcLocks;
    UINT lcMsgBase;
    UINT lcDevice;
    UINT lcPktRate;
    WTPKT lcPktData;
    WTPKT lcPktMode;
    WTPKT lcMoveMask;
    DWORD lcBtnDnMask;
    DWORD lcBtnUpMask;
    LONG lcInOrgX;
    LONG lcInOrgY;
    LONG lcInOrgZ;
    LONG lcInExtX;
    LONG lcInExtY;
    LONG lcInExtZ;
    LONG lcOutOrgX;
    LONG lcOutOrgY;
    LONG lcOutOrgZ;
    LONG lcOutExtX;
    LONG lcOutExtY;
    LONG lcOutExtZ;
    FIX32 lcSensX;
    FIX32 lcSensY;
    FIX32 lcSensZ;
    BOOL lcSysMode;
    int lcSysOrgX;
    int lcSysOrgY;
    int lcSysExtX;
    int lcSysExtY;
    FIX32 lcSysSensX;
    FIX32 lcSysSensY;
} LOGCONTEXTA, *LPLOGCONTEXTA;

// One packet of a context whose packet data is PK_CURSOR | PK_BUTTONS | PK_X | PK_Y |
// PK_NORMAL_PRESSURE | PK_TANGENT_PRESSURE | PK_ORIENTATION (0x1DE0), the only layout these
// entries write: 36 bytes, the normal pressure at byte 16 and the altitude at byte 28.
typedef struct tagPACKET
{
    UINT pkCursor;
    DWORD pkButtons;
    LONG pkX;
    LONG pkY;
    UINT pkNormalPressure;
    UINT pkTangentPressure;
    ORIENTATION pkOrientation;
} PACKET, *LPPACKET;

// WTInfoA (0, 0, null) is non-zero when a tablet manager is there; otherwise the size written.
UINT WINAPI WTInfoA(UINT category, UINT index, LPVOID output);
HCTX WINAPI WTOpenA(HWND window, LPLOGCONTEXTA context, BOOL enable);
BOOL WINAPI WTClose(HCTX context);
// The oldest packets queued since the last call, at most maxPackets; they leave the queue.
int WINAPI WTPacketsGet(HCTX context, int maxPackets, LPVOID packets);
BOOL WINAPI WTQueueSizeSet(HCTX context, int packets);

namespace w32
{

// Tablet scripts for tests: while one runs the entries see a scripted tablet instead of the X
// server's, with the given pressure axis (axMin..axMax) and an orientation axis when asked.
void TabletScriptBegin(LONG pressureMin, LONG pressureMax, bool orientation);
// A packet as the tablet would queue it (the context's queue drops the oldest when full).
void TabletScriptQueuePacket(UINT pressure, int altitude, int azimuth = 0);
int TabletScriptQueuedPackets();
// No tablet manager at all (WTInfoA (0, 0, null) returns 0).
void TabletScriptNoTablet();
// Back to the X server's tablets (connected again at the next look); open contexts are closed.
void TabletScriptEnd();

} // namespace w32
