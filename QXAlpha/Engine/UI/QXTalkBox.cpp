/*
 * Types a text into a window piece by piece, scrolls it when it outgrows the view port, then waits
 * and finishes. Process runs one step of the current state per tick: start, a short pause, typing,
 * with scrolling in between, then waiting and finished. TypeText reads the string through
 * m_pReadPtr, obeys the "$" escapes and has MakeNextPiece cut off what fits the line; each piece
 * goes to the tail of m_StringList and is uncovered from left to right before the next is made.
 * m_CurPoint holds the place of the next piece.
 */
#include "QXAlpha/Engine/UI/QXTalkBox.h"

#include <algorithm>
#include <cstring>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// Pixels uncovered per tick when the caller passes speed -1 and no voice plays.
constexpr int32_t kDefaultSpeed = 5;
constexpr int kMarkerSet = 2;
constexpr float kTextX = 155, kTextY = 9;
// Added to the view port's size: a view 400 wide puts the marker at x 540.
constexpr float kMarkerDx = 140, kMarkerDy = 13;
constexpr float kPortraitY = -143;
constexpr float kText2X = 8, kText2Y = 20;
constexpr int32_t kSpaceReleased = QXKEY_SPACE + QXKS_RELEASED;
constexpr int32_t kLeftPressed = QXMOUSE_LEFT + QXKS_PRESSED;

// The byte after "$" in either case.
char EscapeLetter(const char* a_pText)
{
    const char c = a_pText[1];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

float PieceY(void* a_pPiece)
{
    return static_cast<QXVFont2Obj*>(a_pPiece)->GetPosition().y;
}

}  // namespace

QXTalkBox::QXTalkBox(int32_t a_nVoice, int32_t a_nVoiceVolume, int32_t a_nPicture, const char* a_pString,
                     int32_t a_nSpeed, int32_t a_nLife, int32_t a_nScreen, int32_t a_nX, int32_t a_nY,
                     int32_t a_nViewSx, int32_t a_nViewSy, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID),
      m_nTalkState(QXTALK_START),
      m_nStep(0),
      m_nReadIndex(0),
      m_pReadPtr(nullptr),
      m_ViewPortSize(a_nViewSx, a_nViewSy),
      m_bRevealing(0),
      m_nDelay(0),
      m_bCloseSound(1),
      m_bMarker(1),
      m_nSpeed(0),
      m_nLife(a_nLife),
      m_pTextObj(nullptr),
      m_pMarker(nullptr),
      m_pPortrait(nullptr),
      m_nLength(0)
{
    ASSERT(a_pString != NULL);
    m_nLength = static_cast<int32_t>(std::strlen(a_pString));
    m_pString = std::make_unique<char[]>(static_cast<size_t>(m_nLength) + 1);
    // The extra byte copies the terminator, which GetRun relies on to find the end.
    std::memcpy(m_pString.get(), a_pString, static_cast<size_t>(m_nLength) + 1);
    // An empty text has nothing to consume: it goes straight to waiting.
    m_pReadPtr = m_nLength > 0 ? m_pString.get() : nullptr;

    QXVObject* pContainer = m_pVObject.get();
    // All pieces are children of this one object, so ScrollLine moves the whole text by moving it
    // alone.
    m_pTextObj = new QXVObject(pContainer, QXTALK_TEXT_TYPE);
    m_pTextObj->SetPosition(kTextX, kTextY, GetDepth(-1));
    m_pMarker = new QXVObsObj(kMarkerSet, 0, pContainer, QXTALK_MARKER_TYPE);
    // Held disabled until ProcessWaiting shows it.
    m_pMarker->SetDisableTime(-1);
    m_pMarker->SetPosition(static_cast<float>(a_nViewSx) + kMarkerDx, static_cast<float>(a_nViewSy) + kMarkerDy,
                           GetDepth(-1));
    if (a_nPicture != -1) {
        m_pPortrait = new QXVBgrObj(a_nPicture, pContainer, QXTALK_PORTRAIT_TYPE);
        m_pPortrait->SetPosition(0, kPortraitY, GetDepth(-1));
    }

    auto* pVoice = a_nVoice != -1 ? new QXVVocObj(a_nVoice, 1, pContainer, QXOID_VOC) : nullptr;
    if (pVoice != nullptr && pVoice->m_pVocObj == nullptr) {
        // Both streams are taken by other voices: this one stays silent (the player was warned),
        // and the text types as without a voice.
        delete pVoice;
        pVoice = nullptr;
    }
    m_nSpeed = a_nSpeed;
    if (pVoice != nullptr) {
        pVoice->SetVolume(a_nVoiceVolume);
        const int32_t nFrame = pVoice->GetPlayFrames();
        // Guards the division below. For speed -1, a text 600 pixels wide and a voice of 200
        // frames give 3 pixels a tick; at 100 pixels the quotient is 0 and is raised to 1.
        ASSERT(nFrame > 0);
        const QXSize nStrSize = g_pOM->GetFontSystem()->GetTextSizeFixed(m_pString.get());
        ASSERT(nStrSize.GetSize() > 0);
        if (m_nSpeed == -1)
            // Typed in about the voice's length; at least a pixel a tick, or it would never end.
            m_nSpeed = std::max(nStrSize.sx / nFrame, 1);
        else
            ASSERT(m_nSpeed > 0);
        pVoice->Play();
    } else {
        if (m_nSpeed == -1)
            m_nSpeed = kDefaultSpeed;
        else
            ASSERT(m_nSpeed > 0);
    }

    const QXRect screen(0, 0, static_cast<int16_t>(g_CreateInfo.m_nWidth),
                        static_cast<int16_t>(g_CreateInfo.m_nHeight));
    AddRegion(&screen);
    // Replaces the owner handed to QXWindow: the box's own events come back to its OnReceive,
    // which tests for a sender equal to this.
    m_pOwner = this;
    // The text object, marker and portrait were added after the base class had transformed the
    // tree, so it is done again.
    TransformTree();
}

QXTalkBox::~QXTalkBox()
{
    delete m_pTextObj;  // with the pieces
    delete m_pMarker;
    delete m_pPortrait;
    // The list holds bare pointers to pieces already deleted with m_pTextObj; it is emptied
    // without using them.
    m_StringList.RemoveAll();
}

// Every state counts on finding m_nStep at 0 on entry: the pause, the scroll distance, the marker
// and the close sound all hang on it. Change the state through here, not by setting m_nTalkState.
void QXTalkBox::SetTalkState(int32_t a_nState)
{
    m_nTalkState = a_nState;
    m_nStep = 0;
}

void QXTalkBox::Process()
{
    QXWindow::Process();
    if (IsPaused())
        return;
    // A new state first acts on the next tick. From the start: tick 1 enters the pause, tick 2
    // sets its step, tick 3 enters typing, and tick 4 makes the first piece.
    switch (m_nTalkState) {
    case QXTALK_START:
        SetTalkState(QXTALK_PAUSE);
        break;
    case QXTALK_PAUSE:
        if (m_nStep == 0)
            m_nStep = 1;
        else
            SetTalkState(QXTALK_TYPING);
        break;
    case QXTALK_TYPING:
        TypeText();
        break;
    case QXTALK_WAITING:
        ProcessWaiting();
        break;
    case QXTALK_SCROLLING:
        ScrollLine();
        break;
    case QXTALK_HOLDING:
        m_nStep = 1;
        break;
    case QXTALK_FINISHED:
        ProcessFinished();
        break;
    default:
        break;
    }
}

int QXTalkBox::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    // Only a waiting box is ended by the player; during typing or scrolling the same input goes on
    // to QXWindow.
    if (a_pFrom == this && (a_nCode == kSpaceReleased || a_nCode == kLeftPressed) && m_nTalkState == QXTALK_WAITING) {
        SetTalkState(QXTALK_FINISHED);
        return 1;
    }
    return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
}

int32_t QXTalkBox::GetEscapeLength(const char* a_pText) const
{
    if (!IsEscape(a_pText))
        return 0;
    const char c = EscapeLetter(a_pText);
    return c == 'C' || c == 'D' ? 4 : 2;
}

int32_t QXTalkBox::ParseEscape(const char* a_pText)
{
    if (!IsEscape(a_pText))
        return 0;
    // For "ab$d5" the escape at index 2 has 3 bytes left of its 4. Returning 4 moves the index to
    // 6, past the length 5, and Advance then ends the text.
    const int32_t nLength = GetEscapeLength(a_pText);
    // An escape cut off by the end of the text does nothing: the text ends there.
    if (static_cast<int32_t>(strnlen(a_pText, 4)) < nLength)
        return nLength;
    switch (EscapeLetter(a_pText)) {
    case 'C':
        return 4;
    case 'D': {
        int32_t nValue = 0;
        // Reads at most two digits: "$d25" gives 2, then 25. "$d5x" gives 5, and the x is consumed
        // with the escape.
        for (int i = 2; i < 4 && a_pText[i] >= '0' && a_pText[i] <= '9'; ++i)
            nValue = nValue * 10 + (a_pText[i] - '0');
        m_nDelay = nValue;
        ASSERT(m_nDelay > 0 && m_nDelay < 100);
        return 4;
    }
    case 'N': {
        // The line height comes from the newest piece, so a text cannot open with "$n".
        ASSERT(m_StringList.GetCount() > 0);
        QXVFont2Obj* pObj = NewestPiece();
        ASSERT(pObj != NULL);
        m_CurPoint.x = 0;
        m_CurPoint.y += pObj->GetFontObj()->nTextHeight;
        return 2;
    }
    case 'E':
    case 'W':
        return 2;
    default:
        // Only the "$" is consumed; the letter after it stays in the text.
        return 1;
    }
}

// Returns a writable copy of the text up to the next "$" or the end, or null when there is none.
// The caller cuts it in place and gives it back through FreeRun.
char* QXTalkBox::GetRun() const
{
    if (m_pReadPtr == nullptr)
        return nullptr;
    const char* pEnd = std::strchr(m_pReadPtr, '$');
    const size_t nLength = pEnd != nullptr ? static_cast<size_t>(pEnd - m_pReadPtr) : std::strlen(m_pReadPtr);
    if (nLength == 0)
        return nullptr;
    char* pString = new char[nLength + 1];
    ASSERT(pString);
    std::memcpy(pString, m_pReadPtr, nLength);
    pString[nLength] = '\0';
    return pString;
}

void QXTalkBox::FreeRun(char* a_pString) const
{
    ASSERT(a_pString != NULL);
    delete[] a_pString;
}

QXVFont2Obj* QXTalkBox::NewestPiece() const
{
    return static_cast<QXVFont2Obj*>(m_StringList.GetTail());
}

void QXTalkBox::Advance(int32_t a_nBytes)
{
    m_nReadIndex += a_nBytes;
    // Null is the sign that the text is used up; TypeText goes to waiting on it.
    m_pReadPtr = m_nReadIndex >= m_nLength ? nullptr : m_pString.get() + m_nReadIndex;
}

void QXTalkBox::TypeText()
{
    if (m_bRevealing != 0) {
        ASSERT(m_StringList.GetCount() > 0);
        QXVFont2Obj* pObj = NewestPiece();
        ASSERT(pObj != NULL);
        const int32_t nWidth = pObj->GetFontObj()->nTextWidth;
        int32_t nRight = pObj->GetClipMax().x + m_nSpeed;
        // A piece 12 wide at speed 5 has its right edge at 5, 10, then 15, which is cut to 11, the
        // last column, and ends the reveal.
        if (nRight >= nWidth) {
            nRight = nWidth - 1;
            m_bRevealing = 0;
        }
        pObj->SetClipMax(nRight, pObj->GetClipMax().y);
        return;
    }
    if (m_pReadPtr == nullptr) {
        SetTalkState(QXTALK_WAITING);
        return;
    }
    // Takes all escapes in a row within this tick, so that MakeNextPiece starts on plain text;
    // GetRun would return null on a "$".
    while (IsEscape(m_pReadPtr)) {
        const int32_t nSize = ParseEscape(m_pReadPtr);
        ASSERT(nSize > 0);
        Advance(nSize);
        if (m_pReadPtr == nullptr) {
            SetTalkState(QXTALK_WAITING);
            return;
        }
    }
    MakeNextPiece();
    // The new piece is still covered here: the scroll makes room first, and typing then resumes
    // its reveal. Scrolling does not lower m_CurPoint, which counts from the text object's origin.
    if (m_CurPoint.y >= m_ViewPortSize.sy)
        SetTalkState(QXTALK_SCROLLING);
}

void QXTalkBox::MakeNextPiece()
{
    char* pString = GetRun();
    ASSERT(pString);
    const int32_t nRun = static_cast<int32_t>(strlen(pString));
    ASSERT(strlen(pString) > 0);
    QXFontSystem* pFS = g_pOM->GetFontSystem();

    // The longest prefix of whole characters that fits the rest of the line.
    int32_t nFit = 0;
    // Tries one more whole character each round by ending the string after it for the measurement.
    // With x 60 in a view 100 wide and characters of 16, two reach 92 and fit, three reach 108 and
    // stop the loop.
    while (nFit < nRun) {
        const int32_t nNext = nFit + QXFontSystem::GetCharLength(pString + nFit);
        const char cSaved = pString[nNext];
        pString[nNext] = '\0';
        const int32_t nWidth = pFS->GetTextSize(pString).sx;
        pString[nNext] = cSaved;
        if (m_CurPoint.x + nWidth > m_ViewPortSize.sx)
            break;
        nFit = nNext;
    }
    // A line takes at least one character, however narrow the view port: else a character wider
    // than the line would be put off to the next line for ever.
    if (nFit == 0 && m_CurPoint.x == 0)
        nFit = QXFontSystem::GetCharLength(pString);

    const char cSaved = pString[nFit];
    pString[nFit] = '\0';
    const QXSize size = pFS->GetTextSize(pString);
    MakePiece(pString);
    pString[nFit] = cSaved;
    // A run that fits whole leaves the cursor behind it, so text after an escape continues on the
    // same line. Otherwise the rest starts at x 0 below, and since only nFit bytes are consumed,
    // the next call reads it again.
    if (nFit == nRun) {
        m_CurPoint.x += size.sx;
    } else {
        m_CurPoint.x = 0;
        m_CurPoint.y += size.sy;
    }
    m_pTextObj->TransformTree();
    FreeRun(pString);
    Advance(nFit);
}

void QXTalkBox::MakePiece(const char* a_pText)
{
    auto* pObj = new QXVFont2Obj(a_pText, m_pTextObj, QXTALK_PIECE_TYPE);
    // Nothing shows until the reveal widens it.
    pObj->SetClipMax(0, pObj->GetFontObj()->nTextHeight);
    pObj->SetPosition(static_cast<float>(m_CurPoint.x), static_cast<float>(m_CurPoint.y), GetDepth(-1));
    // Tail order is reading order: NewestPiece relies on it, and ScrollLine finds the top line at
    // the head.
    m_StringList.AddTail(pObj);
    m_bRevealing = 1;
}

void QXTalkBox::ScrollLine()
{
    ASSERT(m_StringList.GetCount() > 0);
    auto* pObj = static_cast<QXVFont2Obj*>(m_StringList.GetHead());
    ASSERT(pObj != NULL);
    const float fLineY = pObj->GetPosition().y;
    // For a height of 20, twenty ticks move the text up a pixel each and the next tick deletes the
    // line. The top line's clip drops a pixel for each pixel moved, so its upper edge stands still
    // while the line vanishes behind it.
    if (m_nStep < pObj->GetFontObj()->nFixedHeight) {
        const ORVVector3 pos = m_pTextObj->GetPosition();
        m_pTextObj->SetPosition(pos.x, pos.y - 1, pos.z);
        POSITION at = m_StringList.GetHeadPosition();
        while (at != nullptr) {
            auto* pNextObj = static_cast<QXVFont2Obj*>(m_StringList.GetNext(at));
            ASSERT(pNextObj != NULL);
            // Pieces of one line took their y from the same cursor value, so the exact comparison
            // holds, and the first different y ends the line.
            if (pNextObj->GetPosition().y != fLineY)
                break;
            pNextObj->SetClipMin(pNextObj->GetClipMin().x, pNextObj->GetClipMin().y + 1);
        }
        ++m_nStep;
        m_pTextObj->TransformTree();
        return;
    }
    QXVFont2Obj* pNewest = NewestPiece();
    m_StringList.RemoveHead();
    while (m_StringList.GetCount() > 0 && PieceY(m_StringList.GetHead()) == fLineY) {
        delete static_cast<QXVFont2Obj*>(m_StringList.GetHead());
        m_StringList.RemoveHead();
    }
    delete pObj;
    // A view port no taller than a line scrolls out the piece still being revealed.
    if (m_StringList.GetCount() == 0 || NewestPiece() != pNewest)
        m_bRevealing = 0;
    SetTalkState(QXTALK_TYPING);
}

void QXTalkBox::ProcessWaiting()
{
    if (m_nStep == 0) {
        if (m_bMarker != 0)
            m_pMarker->SetDisableTime(0);
        m_nStep = 1;
    }
    // The life counts only waiting ticks, and -1 waits for the player. A life of 2 goes to 1, then
    // 0, and the third tick finishes the box.
    if (m_nLife == -1)
        return;
    if (m_nLife <= 0)
        SetTalkState(QXTALK_FINISHED);
    else
        --m_nLife;
}

void QXTalkBox::ProcessFinished()
{
    // The step lets the close sound start once, though this runs on every tick of the finished
    // state. The sound hangs on the window system, not on the box, so it does not depend on how
    // long the box lives.
    if (m_nStep != 0)
        return;
    m_nStep = 1;
    if (m_bCloseSound != 0 && g_pWindowSystem != nullptr)
        new QXVSndOnceObj(QXTALK_CLOSE_SOUND, 1, -1, g_pWindowSystem, QXOID_SND_ONCE);
}

QXTalkBox2::QXTalkBox2(const char* a_pString, int32_t a_nSpeed, int32_t a_nLife, int32_t a_nScreen, int32_t a_nX,
                       int32_t a_nY, int32_t a_nViewSx, int32_t a_nViewSy, QXGameObj2* a_pOwner, QXGameObj2* a_pParent,
                       int a_ID)
    : QXTalkBox(-1, 0, -1, a_pString, a_nSpeed, a_nLife, a_nScreen, a_nX, a_nY, a_nViewSx, a_nViewSy, a_pOwner,
                a_pParent, a_ID)
{
    ASSERT(m_pTextObj != NULL);
    // Drops the screen-sized region the base constructor added, along with those of the screen
    // definition.
    ClearRegions();
    m_pTextObj->SetPosition(kText2X, kText2Y, GetDepth(-1));
    TransformTree();
    // Set after the base constructor but before any tick, so ProcessWaiting never shows the
    // marker.
    m_bMarker = 0;
}
