// TWAIN: the source manager's one entry, DSM_Entry, with the structures of the published
// interface (packed on 2-byte boundaries). The layer's source manager is a built-in module,
// "TWAIN_32.DLL", that LoadLibraryA finds once w32::RegisterTwainSourceManager has run; its
// sources are the scanners SANE offers, plus the synthetic sources a test adds.
#pragma once

#include "win32_types.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

typedef std::uint8_t TW_UINT8;
typedef std::int16_t TW_INT16;
typedef std::uint16_t TW_UINT16;
typedef std::int32_t TW_INT32;
typedef std::uint32_t TW_UINT32;
typedef TW_UINT16 TW_BOOL;
typedef void* TW_MEMREF;
typedef void* TW_HANDLE;
typedef char TW_STR32[34];

#pragma pack(push, 2)

struct TW_FIX32
{
    TW_INT16 Whole;
    TW_UINT16 Frac;
};

struct TW_VERSION
{
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
};

struct TW_IDENTITY
{
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
};
typedef TW_IDENTITY* pTW_IDENTITY;

struct TW_USERINTERFACE
{
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    TW_HANDLE hParent;
};

struct TW_EVENT
{
    TW_MEMREF pEvent; // a MSG
    TW_UINT16 TWMessage;
};

struct TW_PENDINGXFERS
{
    TW_UINT16 Count;
    TW_UINT32 EOJ;
};

struct TW_SETUPMEMXFER
{
    TW_UINT32 MinBufSize;
    TW_UINT32 MaxBufSize;
    TW_UINT32 Preferred;
};

struct TW_IMAGEINFO
{
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
};

struct TW_MEMORY
{
    TW_UINT32 Flags;
    TW_UINT32 Length;
    TW_MEMREF TheMem;
};

struct TW_IMAGEMEMXFER
{
    TW_UINT16 Compression;
    TW_UINT32 BytesPerRow;
    TW_UINT32 Columns;
    TW_UINT32 Rows;
    TW_UINT32 XOffset;
    TW_UINT32 YOffset;
    TW_UINT32 BytesWritten;
    TW_MEMORY Memory;
};

struct TW_CAPABILITY
{
    TW_UINT16 Cap;
    TW_UINT16 ConType;
    TW_HANDLE hContainer; // a global memory handle
};

struct TW_ONEVALUE
{
    TW_UINT16 ItemType;
    TW_UINT32 Item;
};

struct TW_STATUS
{
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
};

#pragma pack(pop)

static_assert(sizeof(TW_IDENTITY) == 156);
static_assert(sizeof(TW_ONEVALUE) == 6);

// Data groups.
#define DG_CONTROL 0x0001
#define DG_IMAGE 0x0002
// Data argument types.
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGEMEMXFER 0x0103
// Messages.
#define MSG_NULL 0x0000
#define MSG_GET 0x0001
#define MSG_GETDEFAULT 0x0003
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_USERSELECT 0x0403
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701
// Source messages, in TW_EVENT.TWMessage.
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
// Return codes.
#define TWRC_SUCCESS 0
#define TWRC_FAILURE 1
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
#define TWRC_NOTDSEVENT 5
#define TWRC_XFERDONE 6
// Condition codes.
#define TWCC_SUCCESS 0
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_MAXCONNECTIONS 4
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
#define TWCC_BADDEST 12
#define TWCC_CAPUNSUPPORTED 13
// Capabilities, containers, item types.
#define CAP_XFERCOUNT 0x0001
#define TWON_ONEVALUE 5
#define TWTY_INT16 0x0001
// Pixel types.
#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2
#define TWPT_PALETTE 3
#define TWPT_CMY 4
#define TWPT_CMYK 5
#define TWPT_YUV 6
#define TWPT_YUVK 7
#define TWPT_CIEXYZ 8
// Memory flags.
#define TWMF_APPOWNS 0x0001
#define TWMF_POINTER 0x0008

typedef TW_UINT16(WINAPI* DSMENTRYPROC)(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG,
                                        TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData);

extern "C" TW_UINT16 WINAPI DSM_Entry(pTW_IDENTITY pOrigin, pTW_IDENTITY pDest, TW_UINT32 DG,
                                      TW_UINT16 DAT, TW_UINT16 MSG, TW_MEMREF pData);

// Item ids of the manager's dialogs, for tests that drive them as a user would. "Select Source"
// (modal): the list of sources, OK, Cancel. The source's own dialog (modeless, captioned with
// the source's ProductName): the source's name, the mode, the resolution, Scan and Cancel.
#define TWAIN_IDC_SOURCE_LIST 1101
#define TWAIN_IDC_SOURCE_NAME 1201
#define TWAIN_IDC_MODE 1202
#define TWAIN_IDC_RESOLUTION 1203
#define TWAIN_IDC_SCAN IDOK
#define TWAIN_IDC_CANCEL IDCANCEL

namespace w32
{

// Makes "TWAIN_32.DLL" known to LoadLibraryA with its entry "DSM_Entry".
void RegisterTwainSourceManager();

// How the manager behaves (all of it per the published triplets; one application and one open
// source at a time):
// - Sources are listed when first asked for after MSG_OPENDSM and again at each
//   MSG_USERSELECT: the synthetic sources first, in the order added, then SANE's devices. The
//   default source is the one last chosen in MSG_USERSELECT, else the first listed. SANE is
//   started then and ended at MSG_CLOSEDSM.
// - A source posts its notifications (MSG_XFERREADY, MSG_CLOSEDSREQ) as a registered message to
//   the TW_USERINTERFACE.hParent window (the thread when that is null). The application must offer
//   every message to MSG_PROCESSEVENT before it translates or dispatches it; that message answers
//   TWRC_DSEVENT with the notification in TWMessage. Messages of the source's dialog answer
//   TWRC_DSEVENT with MSG_NULL; all others TWRC_NOTDSEVENT. (So a test that pumps with
//   HarnessPumpUntilIdle while a source is enabled loses the notification: it must run the
//   application's own loop.)
// - ShowUI 1 shows the source's modeless dialog owned by hParent (ModalUI is not honoured: the
//   dialog is always modeless). Scan reads the whole image, then notifies MSG_XFERREADY; a
//   failed scan says why in a message box and stays in state 5. Cancel or closing the dialog
//   hides it and notifies MSG_CLOSEDSREQ. After the last transfer the dialog is there again for
//   another scan. ShowUI 0 reads the image with the source's current settings inside
//   MSG_ENABLEDS (a failure is TWRC_FAILURE, TWCC_OPERATIONERROR) and notifies MSG_XFERREADY;
//   after its transfer the source notifies MSG_CLOSEDSREQ.
// - One image per scan: after MSG_ENDXFER the pending count is 0 and the session is in state 5.
//   MSG_RESET is for state 6 only (TWAIN's rule): after MSG_ENDXFER it is a sequence error.
// - A triplet in the wrong state answers TWRC_FAILURE with TWCC_SEQERROR, an unknown one
//   TWCC_BADPROTOCOL, one for a source that is not open TWCC_BADDEST. Every pointer is checked;
//   a null one, a container that is no 6-byte TW_ONEVALUE of TWTY_INT16 (-1 or a count from 1),
//   a parent that is no window, or a block shorter than one row, without
//   TWMF_APPOWNS | TWMF_POINTER, or longer than the global memory block it lies in, answers
//   TWCC_BADVALUE before a byte moves. A capability other than CAP_XFERCOUNT is
//   TWCC_CAPUNSUPPORTED.
// - Black and white (TWPT_BW) arrives 8 pixels a byte, the first pixel in the high bit, rows
//   padded to whole bytes, and 1 = black (as SANE gives it), not TWAIN's default 0 = black.
// - Images arrive by buffered memory transfer only (TWMF_APPOWNS | TWMF_POINTER, uncompressed):
//   each block holds whole rows, as many as fit in Memory.Length at BytesPerRow (and at most
//   rowsPerBlock for a synthetic source); a planar image sends its planes one after another in
//   the order of its samples, never a block across two planes, YOffset counting rows within the
//   plane. The last block answers TWRC_XFERDONE.
// - MSG_SETUPMEMXFER gives MinBufSize = one row, Preferred as the source asks,
//   MaxBufSize = the larger of Preferred and a whole plane.

// ---- synthetic sources (tests) ----
// An image a synthetic source delivers: its pixels are made from the pattern, the size and the
// pixel type, chunky or planar, in blocks of at most `rowsPerBlock` rows. Samples per pixel by
// type: BW, GRAY and PALETTE 1; RGB, CMY, YUV and CIEXYZ 3; CMYK and YUVK 4; 8 bits each except
// BW's 1. A size outside 1 to 65535 or an unknown type makes its scan fail.
struct TwainSyntheticImage
{
    const char* productName;
    int pixelType = TWPT_RGB; // TWPT_BW, TWPT_GRAY, TWPT_RGB, TWPT_CMY, TWPT_CMYK or others
    int width = 64;
    int height = 48;
    bool planar = false;
    int rowsPerBlock = 16;
    TW_FIX32 xResolution = {300, 0};
    // The preferred buffer size the source asks for (0: a block of rowsPerBlock rows).
    TW_UINT32 preferredSize = 0;
    // The pixel value at (x, y) of sample s (a bit for TWPT_BW: non-zero is black). Null: the
    // pattern TwainSyntheticSample below (for TWPT_BW: ((x + y) / 4) & 1).
    int (*sample)(int x, int y, int s) = nullptr;
};
// Adds a source offered with the SANE ones (the name is copied). Its dialog offers one mode,
// named after its pixel type ("Black and white", "Gray", "Color", "Palette", "CMY", "CMYK",
// "YUV", "YUVK", "CIE XYZ"), and shows its resolution read-only.
void AddTwainSyntheticSource(const TwainSyntheticImage& image);
void ClearTwainSyntheticSources();
// The default pattern of the 8-bit types: (x * 3 + y * 5 + s * 64) & 255.
int TwainSyntheticSample(int x, int y, int s);

// The open source's dialog while it is shown, else null.
HWND TwainSourceDialog();
// What the user's Scan or Cancel in the source's dialog does, at once (sent, not queued):
// false when no source dialog is shown or it is disabled (an image waits for its transfer).
// Clicks on TWAIN_IDC_SCAN / TWAIN_IDC_CANCEL do the same through the application's loop. The
// notification is posted either way: the application's loop then takes it to MSG_PROCESSEVENT.
bool TwainPressScan();
bool TwainPressCancel();

// SANE's devices are offered on a desktop; on the headless host (tests) only after
// SetTwainSaneEnabled(true), so that a machine's own scanners never enter a test. Takes effect
// at the next listing.
void SetTwainSaneEnabled(bool on);
// Options set on every SANE device right after it is opened and again before each scan once
// the mode is set, by SANE option name, the value as text ("25", "10.5", "yes"/"no", a string);
// for tests (scan area, the test backend's picture, three passes, hand scanner). An option the
// device lacks, has inactive or refuses is passed over.
void SetTwainSaneOptions(const std::vector<std::pair<std::string, std::string>>& options);

} // namespace w32
