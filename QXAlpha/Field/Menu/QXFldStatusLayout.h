// Type ids and helpers shared by the field menu's screens and the status screen's panels.
#pragma once

#include <array>
#include <cstdint>

class QXChrParam;
class QXFrame;
class QXGameObj2;
class QXWindow;

constexpr int QXFS_FOOTER = 235;
constexpr int QXFS_FACE = 125;  // + member index
constexpr int32_t QXFS_FACE_X = 20;
constexpr int32_t QXFS_FACE_STEP = 53;
constexpr int32_t QXFS_FACE_Y = 10;
constexpr int QXFS_PANEL = 115;  // status, runel, equipment, formation
constexpr int32_t QXFS_PANEL_X = 20;
constexpr int32_t QXFS_PANEL_Y = 110;
constexpr int QXFS_PLUS = 185;   // + row
constexpr int QXFS_MINUS = 192;  // + row
constexpr int QXFS_MARKER = 199;
constexpr int QXFS_ITEM_NAME = 47;
// The screen of a text that shows a value.
constexpr int32_t kTextScreen = 254;

// The stats of the record in the order of the rows: maximum HP, magic power, strength, armour and
// dexterity.
std::array<int32_t, 5> StatusStats(const QXChrParam& a_rPrm);
// A button with no hover and no pressed picture whose name text shows a value.
QXWindow* MakeTextButton(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID, int32_t a_nX, int32_t a_nY);
// Whether a sender's type id lies in [first, last].
inline bool InRange(int a_nID, int a_nFirst, int a_nLast)
{
    return a_nFirst <= a_nID && a_nID <= a_nLast;
}
// Only the one region given, relative to the frame.
void SetOnlyRegion(QXFrame* a_pFrame, int32_t a_nLeft, int32_t a_nTop, int32_t a_nRight, int32_t a_nBottom);
// Moves the window to (x, y) in its parent as its constructor would and transforms it.
void PlaceWindow(QXWindow* a_pWnd, int32_t a_nX, int32_t a_nY);
// The face screen of a character; -1 when it is unknown.
int32_t FaceScreen(int32_t a_nCharacter);
// The name of the character's Singi on the window, or no name when it has none.
void ShowSingiName(QXWindow* a_pWnd, const QXChrParam& a_rPrm);
