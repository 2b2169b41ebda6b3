// The editor's bitmaps and cursors, drawn here when they are registered: the button strips of
// the tool bars and palettes (one image per button, in the bar's order), the side bars' tab
// pictures, the About picture and the program's cursors.
#include "paperset/resources/pictures.h"

#include "paperset/resources/picture_canvas.h"
#include "paperset/resources/resources.h"

#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace
{

// Colours, 0xAARRGGBB.
constexpr uint32_t FACE = 0xFFC0C0C0; // the button face the bars recolour
constexpr uint32_t BLACK = 0xFF000000;
constexpr uint32_t WHITE = 0xFFFFFFFF;
constexpr uint32_t GREY = 0xFF808080;
constexpr uint32_t DARK_BLUE = 0xFF000080;
constexpr uint32_t BLUE = 0xFF0000FF;
constexpr uint32_t RED = 0xFFFF0000;
constexpr uint32_t DARK_RED = 0xFF800000;
constexpr uint32_t YELLOW = 0xFFFFFF00;
constexpr uint32_t DARK_YELLOW = 0xFF808000;
constexpr uint32_t GREEN = 0xFF008000;
constexpr uint32_t TEAL = 0xFF008080;
constexpr uint32_t LIGHT_YELLOW = 0xFFFFFFC0;
constexpr uint32_t BROWN = 0xFF804000;
constexpr uint32_t CLEAR = 0x00000000;

// One image of a strip: the canvas and the image's left edge, the image's size.
struct Cell
{
    CPictureCanvas& c;
    int x;
    int s;
};
using DrawImage = void (*)(Cell);

// ----- pieces shared by several images -----

void Page(Cell k, int left, int top, int right, int bottom)
{
    k.c.FillRect(k.x + left, top, k.x + right, bottom, WHITE);
    k.c.FrameRect(k.x + left, top, k.x + right, bottom, BLACK);
}

void Lines(Cell k, int left, int top, int count, int step, const int* lengths, int align, int width,
           uint32_t color)
{
    // align 0 left, 1 centre, 2 right within [left, left + width).
    for (int i = 0; i < count; ++i)
    {
        int length = lengths[i % 4];
        int start = align == 0   ? left
                    : align == 1 ? left + (width - length) / 2
                                 : left + width - length;
        k.c.Line(k.x + start, top + i * step, k.x + start + length - 1, top + i * step, color);
    }
}

void Magnifier(Cell k, bool plus)
{
    k.c.Circle(k.x + 12, 12, 8, BLACK);
    k.c.Disc(k.x + 12, 12, 7, WHITE);
    for (int i = 0; i < 3; ++i)
        k.c.Line(k.x + 18 + i, 19, k.x + 25 + i, 26, BLACK);
    k.c.Line(k.x + 8, 12, k.x + 16, 12, BLACK);
    k.c.Line(k.x + 8, 13, k.x + 16, 13, BLACK);
    if (plus)
    {
        k.c.Line(k.x + 12, 8, k.x + 12, 16, BLACK);
        k.c.Line(k.x + 13, 8, k.x + 13, 16, BLACK);
    }
}

void Shapes(Cell k, int dx, int dy)
{
    k.c.Disc(k.x + 10 + dx, 10 + dy, 5, RED);
    k.c.FillRect(k.x + 13 + dx, 13 + dy, k.x + 22 + dx, 22 + dy, BLUE);
}

void Bars(Cell k, int align, bool vertical)
{
    // Three bars of 16, 10 and 13 pixels lined up at one side or on the middle.
    const int lengths[] = {16, 10, 13};
    for (int i = 0; i < 3; ++i)
    {
        int length = lengths[i];
        int start = align == 0 ? 6 : align == 1 ? 24 - length : 15 - length / 2;
        int across = 7 + i * 6;
        if (vertical)
            k.c.FillRect(k.x + across, start, k.x + across + 4, start + length, BLUE);
        else
            k.c.FillRect(k.x + start, across, k.x + start + length, across + 4, BLUE);
    }
    uint32_t mark = RED;
    int edge = align == 0 ? 4 : align == 1 ? 25 : 15;
    if (vertical)
        k.c.Line(k.x + 3, edge, k.x + 26, edge, mark);
    else
        k.c.Line(k.x + edge, 3, k.x + edge, 26, mark);
}

// ----- the text style bar, 16 x 15 -----

void SmallNew(Cell k)
{
    Page(k, 3, 1, 13, 15);
    k.c.Line(k.x + 9, 1, k.x + 12, 4, BLACK);
    k.c.FillRect(k.x + 10, 1, k.x + 13, 2, FACE);
    k.c.Set(k.x + 12, 2, FACE);
    k.c.Line(k.x + 9, 1, k.x + 9, 4, BLACK);
    k.c.Line(k.x + 9, 4, k.x + 12, 4, BLACK);
}

void SmallOpen(Cell k)
{
    k.c.FillRect(k.x + 1, 4, k.x + 7, 6, DARK_YELLOW);
    k.c.FillRect(k.x + 1, 6, k.x + 14, 14, YELLOW);
    k.c.FrameRect(k.x + 1, 5, k.x + 14, 14, BLACK);
    k.c.Line(k.x + 9, 1, k.x + 13, 1, BLACK);
    k.c.Line(k.x + 13, 1, k.x + 13, 4, BLACK);
    k.c.Line(k.x + 12, 3, k.x + 14, 3, BLACK);
}

void SmallSave(Cell k)
{
    k.c.FillRect(k.x + 1, 1, k.x + 15, 15, DARK_BLUE);
    k.c.FillRect(k.x + 4, 1, k.x + 12, 7, WHITE);
    k.c.FillRect(k.x + 5, 10, k.x + 11, 15, GREY);
    k.c.FillRect(k.x + 8, 11, k.x + 10, 14, DARK_BLUE);
}

void SmallPrint(Cell k)
{
    Page(k, 4, 1, 12, 7);
    k.c.FillRect(k.x + 1, 7, k.x + 15, 12, GREY);
    k.c.FrameRect(k.x + 1, 7, k.x + 15, 12, BLACK);
    Page(k, 4, 10, 12, 14);
    k.c.Set(k.x + 13, 8, GREEN);
}

void SmallCut(Cell k)
{
    k.c.Line(k.x + 4, 1, k.x + 9, 9, BLACK);
    k.c.Line(k.x + 11, 1, k.x + 6, 9, BLACK);
    k.c.Circle(k.x + 4, 11, 2, DARK_BLUE);
    k.c.Circle(k.x + 11, 11, 2, DARK_BLUE);
}

void SmallCopy(Cell k)
{
    Page(k, 1, 1, 9, 11);
    Page(k, 6, 4, 14, 14);
    const int lengths[] = {5, 4, 5, 3};
    Lines(k, 8, 7, 3, 2, lengths, 0, 5, DARK_BLUE);
}

void SmallPaste(Cell k)
{
    k.c.FillRect(k.x + 2, 2, k.x + 12, 14, BROWN);
    k.c.FillRect(k.x + 5, 1, k.x + 9, 3, GREY);
    Page(k, 7, 6, 15, 15);
}

void SmallUndo(Cell k)
{
    // A curve coming back to the left with its arrowhead.
    const int ys[] = {9, 7, 6, 5, 5, 5, 6, 7, 9};
    for (int i = 0; i < 9; ++i)
    {
        k.c.Set(k.x + 4 + i, ys[i], DARK_BLUE);
        k.c.Set(k.x + 4 + i, ys[i] + 1, DARK_BLUE);
    }
    k.c.Line(k.x + 1, 9, k.x + 7, 9, DARK_BLUE);
    k.c.Line(k.x + 2, 10, k.x + 6, 10, DARK_BLUE);
    k.c.Line(k.x + 3, 11, k.x + 5, 11, DARK_BLUE);
    k.c.Set(k.x + 4, 12, DARK_BLUE);
}

void SmallBold(Cell k)
{
    k.c.Text(k.x + 3, 0, "B", 2, BLACK);
    k.c.Text(k.x + 4, 0, "B", 2, BLACK);
}

void SmallItalics(Cell k)
{
    k.c.Text(k.x + 2, 0, "I", 2, BLACK, true);
}

void SmallUnderline(Cell k)
{
    k.c.Text(k.x + 3, 0, "U", 2, BLACK);
    k.c.Line(k.x + 2, 14, k.x + 13, 14, BLACK);
}

void SmallTextEffects(Cell k)
{
    k.c.Text(k.x + 4, 1, "A", 2, GREY);
    k.c.Text(k.x + 2, 0, "A", 2, RED);
}

void SmallJustify(Cell k, int align)
{
    const int lengths[] = {12, 8, 12, 6};
    Lines(k, 2, 2, 6, 2, lengths, align, 12, BLACK);
}
void SmallLeft(Cell k)
{
    SmallJustify(k, 0);
}
void SmallCenter(Cell k)
{
    SmallJustify(k, 1);
}
void SmallRight(Cell k)
{
    SmallJustify(k, 2);
}

void SmallHelp(Cell k)
{
    k.c.Text(k.x + 3, 0, "?", 2, DARK_BLUE);
}

// ----- the tools bar, 30 x 30 -----

void ZoomIn(Cell k)
{
    Magnifier(k, true);
}
void ZoomOut(Cell k)
{
    Magnifier(k, false);
}

void InsertText(Cell k)
{
    k.c.Text(k.x + 8, 4, "T", 3, BLACK);
    k.c.Line(k.x + 4, 26, k.x + 25, 26, GREY);
}

void InsertShapeText(Cell k)
{
    // Letters on an arch.
    k.c.Text(k.x + 2, 11, "A", 1, BLACK);
    k.c.Text(k.x + 9, 6, "B", 1, BLACK);
    k.c.Text(k.x + 16, 6, "C", 1, BLACK);
    k.c.Text(k.x + 23, 11, "D", 1, BLACK);
    const int ys[] = {22, 20, 19, 18, 18, 19, 20, 22};
    for (int i = 0; i < 8; ++i)
        k.c.Line(k.x + 2 + i * 3, ys[i], k.x + 4 + i * 3, ys[i], RED);
}

void InsertLogo(Cell k)
{
    k.c.DottedRect(k.x + 2, 2, k.x + 28, 28, BLACK);
    k.c.Disc(k.x + 11, 11, 5, RED);
    for (int y = 0; y < 10; ++y)
        k.c.Line(k.x + 19 - y / 2, 14 + y, k.x + 19 + y / 2, 14 + y, GREEN);
    k.c.FillRect(k.x + 6, 18, k.x + 13, 25, BLUE);
}

void SelectionPalette(Cell k)
{
    k.c.DottedRect(k.x + 8, 8, k.x + 28, 28, BLACK);
    for (int y = 0; y < 12; ++y)
        k.c.Line(k.x + 3, 3 + y, k.x + 3 + y * 2 / 3, 3 + y, BLACK);
    k.c.Line(k.x + 7, 13, k.x + 11, 19, BLACK);
    k.c.Line(k.x + 8, 13, k.x + 12, 19, BLACK);
}

void AlignPalette(Cell k)
{
    Bars(k, 0, false);
}

void OrderPalette(Cell k)
{
    // Three sheets stacked one over the other.
    const uint32_t fills[] = {WHITE, GREY, BLUE};
    for (int i = 0; i < 3; ++i)
    {
        k.c.FillRect(k.x + 3 + i * 6, 3 + i * 6, k.x + 15 + i * 6, 15 + i * 6, fills[i]);
        k.c.FrameRect(k.x + 3 + i * 6, 3 + i * 6, k.x + 15 + i * 6, 15 + i * 6, BLACK);
    }
}

void PersonalInfo(Cell k)
{
    k.c.Disc(k.x + 15, 9, 5, BROWN);
    k.c.Disc(k.x + 15, 27, 10, DARK_BLUE);
    k.c.FillRect(k.x, 28, k.x + 30, 30, FACE);
}

// ----- the navigator bar, 30 x 30 -----

void NavLetterhead(Cell k)
{
    Page(k, 6, 2, 24, 28);
    k.c.FillRect(k.x + 9, 5, k.x + 21, 8, BLUE);
    const int lengths[] = {12, 10, 12, 7};
    Lines(k, 9, 12, 6, 2, lengths, 0, 12, GREY);
}

void NavEnvelope(Cell k)
{
    Page(k, 2, 7, 28, 23);
    k.c.Line(k.x + 2, 7, k.x + 15, 16, BLACK);
    k.c.Line(k.x + 27, 7, k.x + 15, 16, BLACK);
    k.c.FillRect(k.x + 22, 9, k.x + 26, 13, RED);
}

void NavBusinessCard(Cell k)
{
    Page(k, 3, 8, 27, 22);
    k.c.FillRect(k.x + 6, 11, k.x + 16, 13, BLUE);
    k.c.Line(k.x + 6, 16, k.x + 20, 16, GREY);
    k.c.Line(k.x + 6, 18, k.x + 17, 18, GREY);
}

void NavFax(Cell k)
{
    Page(k, 4, 2, 26, 28);
    k.c.Text(k.x + 6, 5, "FAX", 1, BLACK);
    const int lengths[] = {16, 12, 16, 9};
    Lines(k, 7, 16, 5, 2, lengths, 0, 16, GREY);
}

// ----- the pop-out palettes, 30 x 30 -----

void SelectAllText(Cell k)
{
    k.c.DottedRect(k.x + 2, 2, k.x + 28, 28, BLACK);
    k.c.Text(k.x + 8, 5, "T", 3, BLACK);
}

void SelectAllObjects(Cell k)
{
    k.c.DottedRect(k.x + 2, 2, k.x + 28, 28, BLACK);
    Shapes(k, 0, 0);
}

void Group(Cell k)
{
    Shapes(k, 0, 0);
    k.c.FrameRect(k.x + 3, 3, k.x + 25, 25, BLACK);
}

void Ungroup(Cell k)
{
    Shapes(k, -2, 2);
    k.c.DottedRect(k.x + 2, 2, k.x + 17, 17, BLACK);
    k.c.DottedRect(k.x + 10, 14, k.x + 22, 26, BLACK);
}

void AlignLeft(Cell k)
{
    Bars(k, 0, false);
}
void AlignRight(Cell k)
{
    Bars(k, 1, false);
}
void AlignTop(Cell k)
{
    Bars(k, 0, true);
}
void AlignBottom(Cell k)
{
    Bars(k, 1, true);
}
void CenterHorizontal(Cell k)
{
    Bars(k, 2, false);
}
void CenterVertical(Cell k)
{
    Bars(k, 2, true);
}

void CenterPage(Cell k)
{
    Page(k, 4, 2, 26, 28);
    k.c.FillRect(k.x + 10, 10, k.x + 20, 20, BLUE);
    k.c.Line(k.x + 15, 4, k.x + 15, 25, RED);
    k.c.Line(k.x + 6, 15, k.x + 23, 15, RED);
}

// The selected object is the blue one: on top of the other, or gone behind it.
void BringToFront(Cell k)
{
    k.c.FillRect(k.x + 4, 4, k.x + 18, 18, WHITE);
    k.c.FrameRect(k.x + 4, 4, k.x + 18, 18, BLACK);
    k.c.FillRect(k.x + 11, 11, k.x + 26, 26, BLUE);
    k.c.FrameRect(k.x + 11, 11, k.x + 26, 26, BLACK);
}

void SendToBack(Cell k)
{
    k.c.FillRect(k.x + 4, 4, k.x + 18, 18, BLUE);
    k.c.FrameRect(k.x + 4, 4, k.x + 18, 18, BLACK);
    k.c.FillRect(k.x + 11, 11, k.x + 26, 26, WHITE);
    k.c.FrameRect(k.x + 11, 11, k.x + 26, 26, BLACK);
}

// Which picture each command's button shows.
struct ButtonPicture
{
    UINT m_id;
    DrawImage m_draw;
};

const ButtonPicture g_buttonPictures[] = {
    {57600, SmallNew},
    {57601, SmallOpen},
    {57603, SmallSave},
    {57607, SmallPrint},
    {57635, SmallCut},
    {57634, SmallCopy},
    {57637, SmallPaste},
    {57643, SmallUndo},
    {ID_TEXT_BOLD, SmallBold},
    {ID_TEXT_ITALICS, SmallItalics},
    {ID_TEXT_UNDERLINE, SmallUnderline},
    {ID_FORMAT_TEXT_EFFECTS, SmallTextEffects},
    {ID_TEXT_LEFT_JUSTIFY, SmallLeft},
    {ID_TEXT_CENTER_JUSTIFY, SmallCenter},
    {ID_TEXT_RIGHT_JUSTIFY, SmallRight},
    {57666, SmallHelp},
    {ID_ZOOM_UP, ZoomIn},
    {ID_ZOOM_DOWN, ZoomOut},
    {ID_INSERT_TEXT, InsertText},
    {ID_INSERT_SHAPE_TEXT, InsertShapeText},
    {ID_INSERT_LOGO, InsertLogo},
    {ID_SELECTION_DIALOG, SelectionPalette},
    {ID_ALIGN_DIALOG, AlignPalette},
    {ID_LAYER_DIALOG, OrderPalette},
    {ID_FILE_PERSONAL_INFO, PersonalInfo},
    {ID_TYPE_LETTERHEAD, NavLetterhead},
    {ID_TYPE_ENVELOPE, NavEnvelope},
    {ID_TYPE_BUSINESSCARD, NavBusinessCard},
    {ID_TYPE_FAX, NavFax},
    {ID_EDIT_SELECT_ALL_TEXT, SelectAllText},
    {ID_EDIT_SELECT_ALL_OBJECTS, SelectAllObjects},
    {ID_EDIT_GROUP, Group},
    {ID_EDIT_UNGROUP, Ungroup},
    {ID_ALIGN_LEFT, AlignLeft},
    {ID_ALIGN_RIGHT, AlignRight},
    {ID_ALIGN_TOP, AlignTop},
    {ID_ALIGN_BOTTOM, AlignBottom},
    {ID_CENTER_HORIZONTAL, CenterHorizontal},
    {ID_CENTER_VERTICAL, CenterVertical},
    {ID_CENTER_PAGE, CenterPage},
    {ID_DRAW_ORDER_BRING_TO_FRONT, BringToFront},
    {ID_DRAW_ORDER_SEND_TO_BACK, SendToBack},
};

DrawImage FindPicture(UINT id)
{
    for (const ButtonPicture& picture : g_buttonPictures)
        if (picture.m_id == id)
            return picture.m_draw;
    return nullptr;
}

// ----- the tab pictures of the side bars -----

void ClipartTab(CPictureCanvas& c, int shift)
{
    // A small landscape: sky, sun and a hill.
    int l = 10 + shift, t = 4 + shift;
    c.FillRect(l, t, l + 16, t + 12, 0xFF80C0FF);
    c.Disc(l + 12, t + 3, 2, YELLOW);
    for (int x = 0; x < 16; ++x)
    {
        int top = t + 7 + (x - 6) * (x - 6) / 12;
        c.Line(l + x, top < t + 12 ? top : t + 11, l + x, t + 11, GREEN);
    }
    c.FrameRect(l, t, l + 16, t + 12, BLACK);
}

void PaperTab(CPictureCanvas& c, int shift)
{
    int l = 12 + shift, t = 3 + shift;
    c.FillRect(l, t, l + 12, t + 14, WHITE);
    c.FrameRect(l, t, l + 12, t + 14, BLACK);
    c.FillRect(l + 2, t + 2, l + 10, t + 4, BLUE);
    c.Line(l + 2, t + 7, l + 9, t + 7, GREY);
    c.Line(l + 2, t + 9, l + 9, t + 9, GREY);
    c.Line(l + 2, t + 11, l + 7, t + 11, GREY);
}

// A blank sheet with a star, shifted by the pixel of a press.
CPictureCanvas NewProjectPicture(int shift)
{
    CPictureCanvas c(48, 40, FACE);
    int l = 12 + shift, t = 4 + shift;
    c.FillRect(l, t, l + 24, t + 32, WHITE);
    c.FrameRect(l, t, l + 24, t + 32, BLACK);
    c.Line(l + 4, t + 10, l + 20, t + 10, GREY);
    c.Line(l + 4, t + 14, l + 20, t + 14, GREY);
    c.Line(l + 4, t + 18, l + 14, t + 18, GREY);
    c.Disc(l + 22, t + 3, 4, RED);
    return c;
}

// ----- the About picture -----

CPictureCanvas AboutPicture()
{
    CPictureCanvas c(PAPERSET_ABOUT_WIDTH, PAPERSET_ABOUT_HEIGHT, LIGHT_YELLOW);
    c.FrameRect(0, 0, c.Width(), c.Height(), DARK_BLUE);
    c.FrameRect(4, 4, c.Width() - 4, c.Height() - 4, DARK_BLUE);
    // A letterhead sheet at the left.
    c.FillRect(26, 40, 106, 150, WHITE);
    c.FrameRect(26, 40, 106, 150, BLACK);
    c.FillRect(34, 48, 98, 58, BLUE);
    for (int i = 0; i < 8; ++i)
        c.Line(34, 68 + i * 9, i % 3 == 2 ? 78 : 97, 68 + i * 9, GREY);
    c.Text(124, 50, "PAPERSET", 4, DARK_BLUE);
    c.Text(124, 100, "LETTERHEAD DESIGNER", 1, BLACK);
    c.Line(124, 118, 320, 118, DARK_RED);
    c.Text(124, 130, "VENLOW SOFTWARE", 2, BLACK);
    c.Text(40, 200, "DESIGN AND PRINT ON PRE-PRINTED PAPER", 1, TEAL);
    c.Text(40, 220, "LETTERHEADS  ENVELOPES  CARDS  SIGNS", 1, TEAL);
    return c;
}

// ----- the print alignment arrows, 20 x 20; the pressed picture sits a pixel lower right -----

// direction: 0 up, 1 right, 2 down, 3 left, 4 the centre mark.
CPictureCanvas AlignArrow(int direction, int shift)
{
    CPictureCanvas c(20, 20, FACE);
    int o = 10 + shift;
    if (direction == 4)
    {
        c.Disc(o, o, 5, DARK_BLUE);
        c.Disc(o, o, 2, FACE);
        return c;
    }
    // A triangle of rows growing from the tip, drawn for "up" and turned for the others.
    for (int i = 0; i < 7; ++i)
    {
        int along = 3 + i;
        for (int across = -i; across <= i; ++across)
        {
            int x = across;
            int y = along - 10;
            int tx = direction == 0 ? x : direction == 1 ? -y : direction == 2 ? x : y;
            int ty = direction == 0 ? y : direction == 1 ? x : direction == 2 ? -y : x;
            c.Set(o + tx, o + ty, DARK_BLUE);
        }
    }
    for (int along = 10; along < 17; ++along)
        for (int across = -2; across <= 2; ++across)
        {
            int y = along - 10;
            int tx = direction == 0 ? across : direction == 1 ? -y : direction == 2 ? across : y;
            int ty = direction == 0 ? y : direction == 1 ? across : direction == 2 ? -y : across;
            c.Set(o + tx, o + ty, DARK_BLUE);
        }
    return c;
}

// ----- cursors, 32 x 32 -----

CPictureCanvas Pointer()
{
    CPictureCanvas c(32, 32, CLEAR);
    for (int y = 0; y < 11; ++y)
        c.Line(0, y, y * 2 / 3, y, BLACK);
    for (int y = 0; y < 6; ++y)
    {
        c.Line(3 + y / 2, 10 + y, 4 + y / 2, 10 + y, BLACK);
    }
    return c;
}

CPictureCanvas RotateCursor()
{
    CPictureCanvas c(32, 32, CLEAR);
    // Three quarters of a circle with an arrowhead at its open end.
    for (int y = -8; y <= 8; ++y)
        for (int x = -8; x <= 8; ++x)
        {
            int d = x * x + y * y;
            if (d <= 72 && d > 42 && !(x > 0 && y < 0))
                c.Set(15 + x, 15 + y, BLACK);
        }
    for (int i = 0; i < 4; ++i)
        c.Line(15 + 4 - i, 7 - i, 15 + 4 + i, 7 - i, BLACK);
    c.Set(15, 15, BLACK);
    c.Outline(WHITE);
    return c;
}

CPictureCanvas GuidelineCursor(bool horizontal)
{
    CPictureCanvas c(32, 32, CLEAR);
    auto line = [&](int x0, int y0, int x1, int y1)
    {
        if (horizontal)
            c.Line(x0, y0, x1, y1, BLACK);
        else
            c.Line(y0, x0, y1, x1, BLACK);
    };
    // The guideline (two rows) and arrows across it.
    line(4, 14, 27, 14);
    line(4, 16, 27, 16);
    line(15, 5, 15, 25);
    for (int i = 0; i < 4; ++i)
    {
        line(15 - i, 5 + i, 15 + i, 5 + i);
        line(15 - i, 25 - i, 15 + i, 25 - i);
    }
    c.Outline(WHITE);
    return c;
}

CPictureCanvas PlacingCursor()
{
    CPictureCanvas c(32, 32, CLEAR);
    c.Line(15, 4, 15, 26, BLACK);
    c.Line(4, 15, 26, 15, BLACK);
    c.FrameRect(19, 19, 29, 27, BLACK);
    c.Outline(WHITE);
    return c;
}

CPictureCanvas DragCursor(bool paper)
{
    CPictureCanvas c = Pointer();
    if (paper)
    {
        c.FillRect(12, 14, 24, 30, WHITE);
        c.FrameRect(12, 14, 24, 30, BLACK);
        c.FillRect(14, 16, 22, 18, BLUE);
        c.Line(14, 21, 21, 21, GREY);
        c.Line(14, 24, 21, 24, GREY);
    }
    else
    {
        c.FillRect(12, 16, 28, 28, 0xFF80C0FF);
        c.Disc(24, 19, 2, YELLOW);
        c.FillRect(12, 24, 28, 28, GREEN);
        c.FrameRect(12, 16, 28, 28, BLACK);
    }
    c.Outline(WHITE);
    return c;
}

// Everything registered stays here for the run: the resource registry keeps pointers.
struct PictureStore
{
    std::map<std::pair<HINSTANCE, std::string>, std::vector<uint8_t>> m_bitmaps;
    std::map<std::pair<HINSTANCE, UINT>, std::vector<uint32_t>> m_cursorPixels;
    std::map<std::pair<HINSTANCE, UINT>, w32::CursorImage> m_cursors;
};

PictureStore& Store()
{
    static PictureStore store;
    return store;
}

void RegisterBitmap(HINSTANCE module, LPCSTR name, const std::string& key,
                    const CPictureCanvas& canvas)
{
    std::vector<uint8_t>& data = Store().m_bitmaps[{module, key}];
    data = canvas.PackedDib();
    w32::RegisterResource(module, RT_BITMAP, name, data.data(), data.size());
}

void RegisterCursor(HINSTANCE module, UINT id, const CPictureCanvas& canvas, int hotX, int hotY)
{
    std::vector<uint32_t>& pixels = Store().m_cursorPixels[{module, id}];
    pixels = canvas.Pixels();
    w32::CursorImage& image = Store().m_cursors[{module, id}];
    image = w32::CursorImage{canvas.Width(), canvas.Height(), hotX, hotY, pixels.data()};
    w32::RegisterResource(module, RT_CURSOR, MAKEINTRESOURCEA(id), &image, sizeof(image));
}

const PapersetToolBarLayout* const g_layouts[] = {
    &g_textStyleBarLayout,     &g_toolsBarLayout,     &g_navigatorBarLayout,
    &g_selectionPaletteLayout, &g_alignPaletteLayout, &g_orderPaletteLayout,
};

} // namespace

CPictureCanvas DrawToolBarStrip(const PapersetToolBarLayout& layout)
{
    int images = 0;
    for (std::size_t i = 0; i < layout.m_count; ++i)
        if (layout.m_buttons[i])
            ++images;
    CPictureCanvas canvas(images * layout.m_imageWidth, layout.m_imageHeight, FACE);
    int n = 0;
    for (std::size_t i = 0; i < layout.m_count; ++i)
    {
        UINT id = layout.m_buttons[i];
        if (!id)
            continue;
        DrawImage draw = FindPicture(id);
        if (draw)
            draw(Cell{canvas, n * layout.m_imageWidth, layout.m_imageWidth});
        ++n;
    }
    return canvas;
}

bool HasButtonPicture(UINT id)
{
    return FindPicture(id) != nullptr;
}

void RegisterPapersetPictures(HINSTANCE module)
{
    for (const PapersetToolBarLayout* layout : g_layouts)
        RegisterBitmap(module, MAKEINTRESOURCEA(layout->m_bitmapId),
                       std::to_string(layout->m_bitmapId), DrawToolBarStrip(*layout));
    RegisterBitmap(module, MAKEINTRESOURCEA(IDB_ABOUT), std::to_string(IDB_ABOUT), AboutPicture());

    // The tabs: the raised picture, and the sunken one shifted by a pixel as if pressed.
    struct Tab
    {
        const char* m_name;
        void (*m_draw)(CPictureCanvas&, int);
        int m_shift;
    } tabs[] = {
        {PAPERSET_BITMAP_CLIPART_UP, ClipartTab, 0},
        {PAPERSET_BITMAP_CLIPART_DOWN, ClipartTab, 1},
        {PAPERSET_BITMAP_PAPER_UP, PaperTab, 0},
        {PAPERSET_BITMAP_PAPER_DOWN, PaperTab, 1},
    };
    for (const Tab& tab : tabs)
    {
        CPictureCanvas canvas(PAPERSET_TAB_WIDTH, PAPERSET_TAB_HEIGHT, FACE);
        tab.m_draw(canvas, tab.m_shift);
        RegisterBitmap(module, tab.m_name, tab.m_name, canvas);
    }

    RegisterBitmap(module, PAPERSET_BITMAP_NEW_PROJECT_UP, PAPERSET_BITMAP_NEW_PROJECT_UP,
                   NewProjectPicture(0));
    RegisterBitmap(module, PAPERSET_BITMAP_NEW_PROJECT_DOWN, PAPERSET_BITMAP_NEW_PROJECT_DOWN,
                   NewProjectPicture(1));
    struct Arrow
    {
        const char* m_up;
        const char* m_down;
        int m_direction;
    } arrows[] = {
        {"PA_UPU", "PA_UPD", 0},     {"PA_RIGHTU", "PA_RIGHTD", 1}, {"PA_DOWNU", "PA_DOWND", 2},
        {"PA_LEFTU", "PA_LEFTD", 3}, {"PA_RESETU", "PA_RESETD", 4},
    };
    for (const Arrow& arrow : arrows)
    {
        RegisterBitmap(module, arrow.m_up, arrow.m_up, AlignArrow(arrow.m_direction, 0));
        RegisterBitmap(module, arrow.m_down, arrow.m_down, AlignArrow(arrow.m_direction, 1));
    }

    RegisterCursor(module, IDC_ROTATE, RotateCursor(), 15, 15);
    RegisterCursor(module, IDC_VERT_GUIDELINE, GuidelineCursor(false), 15, 15);
    RegisterCursor(module, IDC_HORZ_GUIDELINE, GuidelineCursor(true), 15, 15);
    RegisterCursor(module, IDC_PLACING, PlacingCursor(), 15, 15);
    RegisterCursor(module, IDC_DRAG_CLIPART, DragCursor(false), 0, 0);
    RegisterCursor(module, IDC_DRAG_PAPER, DragCursor(true), 0, 0);
}
