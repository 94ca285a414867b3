/*
 * Plays acts from a sprite set shared through g_pOM and shows the frame they select. SetFile,
 * SetAct and SetAct2 all meet in StartAct, which takes the new act and a slot for it and gives the
 * old ones back. Process drives StepAct, which hands due events to Fire; those the listener does
 * not take go to SetProperty, where code 0 selects the frame that RunDraw uploads and draws. While
 * an act plays, m_pObs2Obj, m_ActID and m_pSlot are all set. Save and the loading constructor must
 * read and write the same fields in the same order.
 */
#include "QXAlpha/Engine/Sprites/QXSprite.h"

#include <algorithm>
#include <cstring>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

// Writes the raw bytes of the value, so the type of a member is part of the record format:
// widening an int16_t shifts every field after it.
template <class T>
void Put(CFILE* a_pFile, const T& a_rValue)
{
    CfwriteEnc(&a_rValue, sizeof(T), 1, a_pFile);
}

template <class T>
void Get(CFILE* a_pFile, T& a_rValue)
{
    // CfreadDec is checked against the byte count, not against the item count of 1 that is passed
    // to it.
    if (CfreadDec(&a_rValue, sizeof(T), 1, a_pFile) != sizeof(T))
        ErrorCritical("[%s] File Read Error", a_pFile->szName);
}

}  // namespace

QXSprite::QXSprite(int32_t a_nBlend, int32_t a_nAlpha, int32_t a_nFilter, int32_t a_nFilterPercent, uint8_t a_byFlag,
                   QXObsListener* a_pListener)
    : m_pListener(a_pListener),
      m_nDefBlend(a_nBlend),
      m_nDefAlpha(a_nAlpha),
      m_nDefFilter(a_nFilter),
      m_nDefFilterPercent(a_nFilterPercent),
      m_nBlend(a_nBlend),
      m_nAlpha(a_nAlpha),
      m_nFilter(a_nFilter),
      m_nFilterPercent(a_nFilterPercent),
      m_byFlag(a_byFlag)
{
    ClearScaleFlag();
}

QXSprite::QXSprite(int32_t a_nFileID, int32_t a_nAct, int32_t a_nBlend, int32_t a_nAlpha, int32_t a_nFilter,
                   int32_t a_nFilterPercent, uint8_t a_byFlag, QXObsListener* a_pListener)
    : QXSprite(a_nBlend, a_nAlpha, a_nFilter, a_nFilterPercent, a_byFlag, a_pListener)
{
    ASSERT(a_nFileID != -1);
    SetFile(a_nFileID, a_nAct);
}

// Drawing settings are not in the record, so a loaded sprite starts from blend 0, alpha 100,
// filter 0 and filter percent 100, and these are also the defaults that a later change of act
// restores.
QXSprite::QXSprite(CFILE* a_pFile, QXObsListener* a_pListener) : QXSprite(0, 100, 0, 100, 0, a_pListener)
{
    // Kept in a local until GetSlot sets m_ActID, so that the member names an act only once the
    // set is held.
    int16_t nActID = -1;
    Get(a_pFile, m_nFileID);
    Get(a_pFile, nActID);
    Get(a_pFile, m_byFlag);
    Get(a_pFile, m_nValue[0]);
    Get(a_pFile, m_nValue[1]);
    Get(a_pFile, m_nActTime);
    Get(a_pFile, m_nNextEvent);
    Get(a_pFile, m_nCurSlot);
    Get(a_pFile, m_nCurFrm);
    Get(a_pFile, m_nPauseTime);
    Get(a_pFile, m_nHideTime);
    Get(a_pFile, m_byEvent);
    Get(a_pFile, m_nEventValue[0]);
    Get(a_pFile, m_nEventValue[1]);
    Get(a_pFile, m_nWord);
    if (m_nFileID >= 0 && nActID >= 0) {
        m_pObs2Obj = g_pOM->LoadObs2Obj(m_nFileID, 1, nActID, 0);
        if (m_pObs2Obj != nullptr) {
            ++m_pObs2Obj->pAct[static_cast<size_t>(nActID)].nUser;
            // A record names a frame that need not fit the act: only a frame it can show is kept.
            const int16_t nSlot = m_nCurSlot;
            const int16_t nFrame = m_nCurFrm;
            m_nCurSlot = m_nCurFrm = -1;
            // Comes before SetProperty, which measures the recorded frame against the size of this
            // slot.
            GetSlot(nActID);
            uint8_t param[20] = {};
            // Packs both numbers low byte first, two bytes each, like the parameters of an event,
            // so that the frame passes the same checks as one from the timeline. Slot 300 becomes
            // the bytes 44 and 1; a recorded -1 is refused and leaves no frame selected.
            param[0] = static_cast<uint8_t>(nSlot);
            param[1] = static_cast<uint8_t>(static_cast<uint16_t>(nSlot) >> 8);
            param[2] = static_cast<uint8_t>(nFrame);
            param[3] = static_cast<uint8_t>(static_cast<uint16_t>(nFrame) >> 8);
            SetProperty(0, param, 0);
            // An index equal to nItm is valid: it is the state after the last event has fired.
            if (m_nNextEvent < 0 || m_nNextEvent > CurrentAct()->nItm)
                m_nNextEvent = 0;
        }
    } else {
        // Without a set no frame may stay selected, since RunDraw asserts that there is a set once
        // m_nCurSlot is not -1.
        m_nCurSlot = m_nCurFrm = -1;
    }
}

QXSprite::~QXSprite()
{
    if (m_pObs2Obj != nullptr) {
        // Has to run before PutSlot, which resets m_ActID to -1. PutSlot itself does not use the
        // set, so it still works when this call has cleared m_pObs2Obj.
        ReleaseAct(m_ActID);
        // A set held without a playing act holds no slot.
        if (m_pSlot != nullptr)
            PutSlot();
    }
}

void QXSprite::SetFile(int32_t a_nFileID, int32_t a_nAct)
{
    // Only for a sprite that holds nothing, such as a new one or one after Release. A negative
    // file or act leaves it empty.
    ASSERT(m_pObs2Obj == NULL);
    ASSERT(m_ActID == -1);
    if (a_nFileID < 0 || a_nAct < 0)
        return;
    m_nFileID = static_cast<int16_t>(a_nFileID);
    SetAct(a_nAct);
}

void QXSprite::SetAct(int32_t a_nAct)
{
    StartAct(a_nAct, false);
}

void QXSprite::SetAct2(int32_t a_nAct)
{
    StartAct(a_nAct, true);
}

const QXObs2Act* QXSprite::CurrentAct() const
{
    if (m_pObs2Obj == nullptr || m_ActID < 0 || m_ActID >= m_pObs2Obj->nAct)
        return nullptr;
    return &m_pObs2Obj->pAct[static_cast<size_t>(m_ActID)];
}

// Starts an act from tick 0. A change of act also swaps the slot, restores the default drawing
// settings and fires the start events; a restart of the same act only resets the time, the
// next-event index and the event values.
void QXSprite::StartAct(int32_t a_nAct, bool a_bRestartPlaying)
{
    if (a_nAct < 0)
        return;
    const int32_t nOld = m_ActID;
    if (m_pObs2Obj != nullptr) {
        const QXObs2Act* pPlaying = CurrentAct();
        // Asking for the act that is still running changes nothing, so a caller may repeat the
        // request each tick. Once the time has passed the last tick the same request restarts the
        // act, which is how StepAct loops it.
        if (!a_bRestartPlaying && nOld != -1 && nOld == a_nAct && pPlaying != nullptr &&
            m_nActTime <= pPlaying->nLength)
            return;
        if (a_nAct >= m_pObs2Obj->nAct)
            return;
    }
    // The new act is taken before the old one is released; in the other order the manager could
    // drop the set in between.
    if (nOld != a_nAct)
        LoadAct(a_nAct);
    ASSERT(m_pObs2Obj != NULL);
    const QXObs2Act& act = m_pObs2Obj->pAct[static_cast<size_t>(a_nAct)];
    if (!act.bLoaded)
        return;
    // An act without timeline events cannot play: the user just added is given back and the
    // previous act goes on undisturbed.
    if (act.nItm == 0) {
        if (nOld != a_nAct)
            ReleaseAct(a_nAct);
        return;
    }
    if (nOld != a_nAct) {
        if (nOld >= 0) {
            ReleaseAct(nOld);
            // GetSlot asserts that no slot is held, so the old one has to go back first.
            PutSlot();
        }
        m_nBlend = m_nDefBlend;
        m_nAlpha = m_nDefAlpha;
        m_nFilter = m_nDefFilter;
        m_nFilterPercent = m_nDefFilterPercent;
        GetSlot(a_nAct);
    }
    m_nActTime = 0;
    m_nNextEvent = 0;
    m_nEventValue[0] = m_nEventValue[1] = 0;
    // True only after a change of act, not on a loop or restart. GetSlot has already set m_ActID,
    // so a listener that looks at the sprite sees the new act.
    if (m_ActID != nOld) {
        for (const QXObs2Event& event : act.pLitm)
            Fire(event.nCode, event.Param, 1);
    }
}

// Offers the event to the listener first; a non-zero answer means it was dealt with, and
// SetProperty is then skipped.
void QXSprite::Fire(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart)
{
    // The listener may change the act and so free the event the parameters come from.
    uint8_t param[20];
    std::memcpy(param, a_pParam, sizeof(param));
    if (m_pListener == nullptr || m_pListener->OnObsEvent(a_nCode, param, a_bStart) == 0)
        SetProperty(a_nCode, param, a_bStart);
}

void QXSprite::Process()
{
    // A pause of n ticks holds the timeline for n whole ticks (-1 for good).
    const bool bPaused = m_nPauseTime != 0;
    // The hide time also runs down during a pause. A negative value is not counted down and, as
    // RunDraw tests for non-zero, hides the sprite until it is set again.
    if (m_nHideTime > 0)
        --m_nHideTime;
    if (m_nPauseTime > 0)
        --m_nPauseTime;
    // Uses the state from before the countdown: a pause of 1 has already become 0 here but still
    // holds this tick.
    if (bPaused)
        return;
    StepAct();
    ++m_nActTime;
}

void QXSprite::StepAct()
{
    if (m_pObs2Obj == nullptr || m_ActID < 0)
        return;
    // The last tick itself is still played, so an act with nLength 9 runs for ten ticks, 0 to 9,
    // and starts over when the time is 10.
    if (m_nActTime > CurrentAct()->nLength)
        SetAct(m_ActID);
    const QXObs2Act* pAct = CurrentAct();
    const int16_t nAct = m_ActID;
    // Events before the act time are passed over; each one at the act time fires and moves the
    // next-event index on by one. An event that changes the act ends the step.
    for (int32_t j = std::max(m_nNextEvent, 0); j < pAct->nItm; ++j) {
        const QXObs2Event& event = pAct->pItm[static_cast<size_t>(j)];
        // Relies on the events being in tick order, because the scan stops at the first later one.
        if (event.nTick > m_nActTime)
            break;
        if (event.nTick == m_nActTime) {
            ++m_nNextEvent;
            Fire(event.nCode, event.Param, 0);
            if (m_ActID != nAct || CurrentAct() != pAct)
                break;
        }
    }
}

void QXSprite::SetProperty(int16_t a_nCode, const uint8_t* a_pParam, int32_t /*a_bStart*/)
{
    switch (a_nCode) {
    case 0: {
        // Only a decoded frame of the set that fits the slot taken for the act can be shown.
        const int16_t nSlot = ObsEventValue(a_pParam, 0);
        const int16_t nFrame = ObsEventValue(a_pParam, 1);
        if (m_pObs2Obj == nullptr || nSlot < 0 || nSlot >= m_pObs2Obj->nSpr)
            return;
        const QXObs2Spr& spr = m_pObs2Obj->pSpr[static_cast<size_t>(nSlot)];
        if (nFrame < 0 || nFrame >= spr.nFrame || !spr.pbLoaded[static_cast<size_t>(nFrame)])
            return;
        const QXObs2Frame& frame = spr.pFrame[static_cast<size_t>(nFrame)];
        // The slot was sized from the act's own image list, while the event may name another frame
        // of the set. With a slot 64 wide, a frame 80 wide is refused and the previous frame
        // stays.
        if (m_pSlot != nullptr && m_pSlot->pBuffer != nullptr &&
            (frame.nWidth > m_pSlot->pBuffer->GetSlotWidth() || frame.nHeight > m_pSlot->pBuffer->GetSlotHeight()))
            return;
        m_nCurSlot = nSlot;
        m_nCurFrm = nFrame;
        return;
    }
    case 3:
        m_nBlend = a_pParam[0];
        return;
    case 4:
        // Only the low byte of each of the two values is used, so both lie in 0 to 255.
        m_nFilter = a_pParam[0];
        m_nFilterPercent = a_pParam[2];
        return;
    case 5:
        m_byEvent = a_pParam[0];
        return;
    case 7:
        m_nEventValue[0] = ObsEventValue(a_pParam, 0);
        m_nEventValue[1] = ObsEventValue(a_pParam, 1);
        return;
    default:
        return;
    }
}

// An act that is in the set but not loaded counts as missing, as does one without timeline events.
int32_t QXSprite::HasAct(int32_t a_nAct) const
{
    if (m_pObs2Obj == nullptr || a_nAct < 0 || a_nAct >= m_pObs2Obj->nAct)
        return 0;
    const QXObs2Act& act = m_pObs2Obj->pAct[static_cast<size_t>(a_nAct)];
    return act.bLoaded && act.nItm > 0 ? 1 : 0;
}

int32_t QXSprite::GetActLength() const
{
    const QXObs2Act* pAct = CurrentAct();
    return pAct != nullptr ? pAct->nLength : -1;
}

int32_t QXSprite::GetFrameWidth() const
{
    if (m_pObs2Obj == nullptr || m_ActID == -1 || m_nCurSlot == -1 || m_nCurFrm == -1)
        return 0;
    return m_pObs2Obj->pSpr[static_cast<size_t>(m_nCurSlot)].pFrame[static_cast<size_t>(m_nCurFrm)].nWidth;
}

int32_t QXSprite::GetFrameHeight() const
{
    if (m_pObs2Obj == nullptr || m_ActID == -1 || m_nCurSlot == -1 || m_nCurFrm == -1)
        return 0;
    return m_pObs2Obj->pSpr[static_cast<size_t>(m_nCurSlot)].pFrame[static_cast<size_t>(m_nCurFrm)].nHeight;
}

namespace {

// Walks the parallel lists pActSlot and pActImg, where entry j of both names one frame, and keeps
// the largest size: widths 40, 64 and 52 give 64. Without a valid act or images it gives 0.
template <class F>
int32_t MaxOverAct(const QXObs2Obj* a_pObs, int32_t a_nAct, F&& a_Size)
{
    if (a_pObs == nullptr || a_nAct < 0 || a_nAct >= a_pObs->nAct)
        return 0;
    const QXObs2Act& act = a_pObs->pAct[static_cast<size_t>(a_nAct)];
    int32_t nMax = 0;
    for (int16_t j = 0; j < act.nImg; ++j) {
        const QXObs2Spr& spr = a_pObs->pSpr[static_cast<size_t>(act.pActSlot[static_cast<size_t>(j)])];
        const auto nFrame = static_cast<size_t>(act.pActImg[static_cast<size_t>(j)]);
        ASSERT(spr.pbLoaded[nFrame] == 1);
        nMax = std::max<int32_t>(nMax, a_Size(spr.pFrame[nFrame]));
    }
    return nMax;
}

}  // namespace

int32_t QXSprite::GetMaxFrameWidth() const
{
    return MaxOverAct(m_pObs2Obj, m_ActID, [](const QXObs2Frame& f) { return f.nWidth; });
}

int32_t QXSprite::GetMaxFrameHeight() const
{
    return MaxOverAct(m_pObs2Obj, m_ActID, [](const QXObs2Frame& f) { return f.nHeight; });
}

// Each call adds a user to the act, to be given back through ReleaseAct.
void QXSprite::LoadAct(int32_t a_nAct)
{
    if (m_nFileID < 0 || a_nAct < 0)
        return;
    m_pObs2Obj = g_pOM->CreateObs2Obj(m_nFileID, 1, a_nAct, 0);
    ++m_pObs2Obj->pAct[static_cast<size_t>(a_nAct)].nUser;
}

void QXSprite::ReleaseAct(int32_t a_nAct)
{
    if (m_pObs2Obj == nullptr)
        return;
    if (a_nAct >= 0 && a_nAct < m_pObs2Obj->nAct)
        --m_pObs2Obj->pAct[static_cast<size_t>(a_nAct)].nUser;
    if (a_nAct != -1) {
        // An answer of 0 means that the pointer must not be used any more, so callers have to
        // expect a null m_pObs2Obj afterwards.
        if (g_pOM->ReleaseObs2Obj(m_pObs2Obj, a_nAct) == 0)
            m_pObs2Obj = nullptr;
    } else if (m_pObs2Obj->nHolder == 1) {
        g_pOM->ReleaseObs2Obj(m_pObs2Obj, -1);
        m_pObs2Obj = nullptr;
    }
}

void QXSprite::GetSlot(int32_t a_nAct)
{
    // Set first because the size queries below read m_ActID. They give 0 for an act without
    // images, which is raised to 1 so that the slot is never asked for with an empty size.
    m_ActID = static_cast<int16_t>(a_nAct);
    ASSERT(m_pSlot == NULL);
    m_pSlot = g_pOM->GetTSlot(std::max(1, GetMaxFrameWidth()), std::max(1, GetMaxFrameHeight()));
    ASSERT(m_pSlot != NULL);
    // No frame has the index -2, so the next draw uploads its pixels into the new slot even if the
    // frame number is unchanged.
    m_nUploaded = -2;
}

void QXSprite::PutSlot()
{
    ASSERT(m_ActID != -1);
    m_ActID = -1;
    ASSERT(m_pSlot != NULL);
    g_pOM->PutTSlot(m_pSlot);
    m_pSlot = nullptr;
    m_nUploaded = -2;
}

void QXSprite::Release()
{
    ASSERT(m_pObs2Obj != NULL);
    --m_pObs2Obj->nHolder;
    if (m_pSlot != nullptr) {
        g_pOM->PutTSlot(m_pSlot);
        m_pSlot = nullptr;
    }
    if (m_ActID != -1) {
        g_pOM->ReleaseObs2Obj(m_pObs2Obj, m_ActID);
        m_ActID = -1;
    } else if (m_pObs2Obj->nHolder == 0) {
        g_pOM->ReleaseObs2Obj(m_pObs2Obj, -1);
    }
    // With the pointer cleared, the destructor gives nothing back a second time.
    m_pObs2Obj = nullptr;
}

void QXSprite::Draw()
{
    RunDraw(1.0f, true);
}

void QXSprite::DrawScaled()
{
    RunDraw(0.5f, false);
}

void QXSprite::RunDraw(float a_fScale, bool a_bFlat)
{
    if (m_nCurSlot == -1)
        return;
    ASSERT(m_pObs2Obj != NULL);
    ASSERT(m_ActID != -1);
    ASSERT(m_nCurSlot != -1);
    ASSERT(m_nCurFrm != -1);
    if (m_nHideTime != 0)
        return;
    ASSERT(m_pSlot != NULL);
    const QXObs2Spr& spr = m_pObs2Obj->pSpr[static_cast<size_t>(m_nCurSlot)];
    const QXObs2Frame& frame = spr.pFrame[static_cast<size_t>(m_nCurFrm)];
    if (frame.pPixels == nullptr)
        return;  // a frame without data shows nothing
    // Without culling the quad shows from both sides. The early returns all stand above this line,
    // so culling is turned on again at the end.
    ORVRegDisable(GL_CULL_FACE);
    // Pixels and quad are renewed only when the frame or its slot number changes. The quad
    // therefore keeps the layout, flat or scaled, of the call that uploaded the frame.
    if (m_nCurFrm != m_nUploaded || m_nCurSlot != m_nUploadedSlot) {
        QXSlotTexture* pTexture =
            QXObjManager::MakeTexture32(frame.nWidth, frame.nHeight, reinterpret_cast<uint8_t*>(frame.pPixels.get()));
        ASSERT(pTexture);
        g_pOM->UploadTSlot(m_pSlot, pTexture);
        QXObjManager::FreeTexture32(pTexture);
        m_nUploaded = m_nCurFrm;
        m_nUploadedSlot = m_nCurSlot;
        const float k = a_bFlat ? 1.0f : a_fScale;
        // The hot spot is the offset of the quad's first corner from the origin. With k 0.5, size
        // 32 by 40 and hot spot (-16, -32), x runs from -8 to 8 and y from -16 to 4.
        const float w = frame.nWidth, h = frame.nHeight, hx = frame.nHotX, hy = frame.nHotY;
        const float su = m_pSlot->u, sv = m_pSlot->v;
        // Texture coordinates are fractions of the whole buffer, not of the slot: a frame 32 wide
        // in a buffer 256 wide spans 0.125 from the slot's u.
        const float du = w / static_cast<float>(m_pSlot->pBuffer->GetWidth());
        const float dv = h / static_cast<float>(m_pSlot->pBuffer->GetHeight());
        const float xs[4] = {k * hx, k * hx, k * hx + k * w, k * hx + k * w};
        const float ys[4] = {k * hy, k * hy + k * h, k * hy, k * hy + k * h};
        const float us[4] = {su, su, su + du, su + du};
        const float vs[4] = {sv, sv + dv, sv, sv + dv};
        for (int n = 0; n < 4; ++n)
            m_Quad[n] =
                a_bFlat ? QXTexVertex{xs[n], ys[n], 0, us[n], vs[n]} : QXTexVertex{xs[n], 0, ys[n], us[n], vs[n]};
    }
    ORVMatrix modelView;
    // Takes the matrix as it stands now, so a caller has to set up its transform before it calls
    // Draw or DrawScaled.
    GetModelViewMatrix(modelView.m);
    ORVRegRender(QX_TEX_VERTEX, GL_TRIANGLE_STRIP, m_Quad, 0, 4, -1, m_pSlot->pBuffer->GetTexture(),
                 static_cast<unsigned int>(-1), static_cast<unsigned int>(m_nBlend),
                 static_cast<unsigned int>(m_nAlpha), static_cast<unsigned int>(m_nFilter),
                 static_cast<unsigned int>(m_nFilterPercent), modelView, 0);
    ORVRegEnable(GL_CULL_FACE);
}

// The fields add up to the 38 bytes of QX_SPRITE_SAVE_SIZE; a change here has to be made there and
// in the loading constructor as well.
void QXSprite::Save(CFILE* a_pFile) const
{
    Put(a_pFile, m_nFileID);
    Put(a_pFile, m_ActID);
    Put(a_pFile, m_byFlag);
    Put(a_pFile, m_nValue[0]);
    Put(a_pFile, m_nValue[1]);
    Put(a_pFile, m_nActTime);
    Put(a_pFile, m_nNextEvent);
    Put(a_pFile, m_nCurSlot);
    Put(a_pFile, m_nCurFrm);
    Put(a_pFile, m_nPauseTime);
    Put(a_pFile, m_nHideTime);
    Put(a_pFile, m_byEvent);
    Put(a_pFile, m_nEventValue[0]);
    Put(a_pFile, m_nEventValue[1]);
    Put(a_pFile, m_nWord);
}
