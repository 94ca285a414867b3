/*
 * Keeps a fixed set of cursor sprites alive and switches between them by disabling one and
 * enabling another. The list, the current pointer, the index and the shown flag change together,
 * so other code should go through these functions. CreateMouseCursors must run before a cursor is
 * moved, hidden or shown.
 */
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"

#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

QXVObsObj* g_pMouseCursorList[QX_MOUSE_CURSOR_COUNT] = {};
QXVObsObj* g_pMouseCursor = nullptr;

namespace {

constexpr int kCursorTypeId = 333;
constexpr float kCursorStart = 120.0f;

int32_t g_nMouseCursor = 0;
int32_t g_bMouseCursorShown = 1;

}  // namespace

void CreateMouseCursors()
{
    ASSERT(g_pMouseCursor == NULL);
    for (int32_t i = 0; i < QX_MOUSE_CURSOR_COUNT; ++i) {
        // Owned by the root UI object's tree until DestroyMouseCursors deletes it.
        auto* pObs = new QXVObsObj(QX_MOUSE_CURSOR_SETS[i], 0, g_pWindowSystem, kCursorTypeId);
        ASSERT(pObs != NULL);
        pObs->SetPosition(kCursorStart, kCursorStart, 0.0f);
        pObs->Transform();
        // A disable time of -1 hides a sprite and 0 shows it, as in HideMouseCursor and
        // ShowMouseCursor.
        pObs->SetDisableTime(-1);
        g_pMouseCursorList[i] = pObs;
    }
    g_nMouseCursor = 0;
    // Set before ShowMouseCursor, which acts on this pointer and asserts that it is not null.
    g_pMouseCursor = g_pMouseCursorList[0];
    ShowMouseCursor();
}

void DestroyMouseCursors()
{
    for (QXVObsObj*& pCursor : g_pMouseCursorList) {
        ASSERT(pCursor != NULL);
        delete pCursor;
        pCursor = nullptr;
    }
    // The current cursor went with the others; a later start-up makes a fresh set.
    g_pMouseCursor = nullptr;
}

void UpdateMouseCursor()
{
    ASSERT(g_pMouseCursor != NULL);
    const POINT pt = GetCursorPosition();
    g_pMouseCursor->SetPosition(static_cast<float>(pt.x), static_cast<float>(pt.y), QX_MOUSE_CURSOR_Z);
    // The new position has to be carried into the transforms before the window system's tree is
    // drawn.
    g_pMouseCursor->TransformTree();
}

void HideMouseCursor()
{
    ASSERT(g_pMouseCursor != NULL);
    g_pMouseCursor->SetDisableTime(-1);
    g_bMouseCursorShown = 0;
}

void ShowMouseCursor()
{
    ASSERT(g_pMouseCursor != NULL);
    g_pMouseCursor->SetDisableTime(0);
    g_bMouseCursorShown = 1;
}

void SetMouseCursor(int32_t a_nIndex)
{
    if (a_nIndex == g_nMouseCursor)
        return;
    ASSERT(a_nIndex >= 0 && a_nIndex < QX_MOUSE_CURSOR_COUNT);
    // Saved first because HideMouseCursor clears the flag. Going from shown cursor 0 to 3, this
    // holds 1, cursor 0 is hidden and cursor 3 is shown; with 0 saved, cursor 3 stays hidden.
    const int32_t bShown = g_bMouseCursorShown;
    ASSERT(g_pMouseCursor != NULL);
    // Must come before the pointer changes, or the old cursor would stay on screen beside the new
    // one.
    HideMouseCursor();
    g_nMouseCursor = a_nIndex;
    g_pMouseCursor = g_pMouseCursorList[a_nIndex];
    ASSERT(g_pMouseCursor != NULL);
    if (bShown == 1)
        ShowMouseCursor();
}

int32_t GetMouseCursorIndex()
{
    return g_nMouseCursor;
}

int32_t IsMouseCursorShown()
{
    return g_bMouseCursorShown;
}
