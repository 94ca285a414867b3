// A sprite: plays one act of a sprite set (QXObs2Obj.h) at a time, steps its timeline once a tick,
// sends the act's events to its listener (or handles them itself) and draws the current frame as
// a textured quad from a texture slot big enough for the act's largest frame. Not a tree node: its
// owner calls Process and Draw.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Visual/QXObsListener.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"

struct CFILE;
struct QXObs2Obj;
struct QXObs2Act;
struct QXTSlot;

// The save record's size before the file transform.
constexpr uint32_t QX_SPRITE_SAVE_SIZE = 38;

class QXSprite {
public:
    QXSprite(int32_t a_nBlend, int32_t a_nAlpha, int32_t a_nFilter, int32_t a_nFilterPercent, uint8_t a_byFlag,
             QXObsListener* a_pListener);
    // Attaches set a_nFileID with act a_nAct (through SetFile).
    QXSprite(int32_t a_nFileID, int32_t a_nAct, int32_t a_nBlend, int32_t a_nAlpha, int32_t a_nFilter,
             int32_t a_nFilterPercent, uint8_t a_byFlag, QXObsListener* a_pListener);
    // From a save record; holds the set and act it names and, so that it can draw, a slot for the act.
    QXSprite(CFILE* a_pFile, QXObsListener* a_pListener);
    virtual ~QXSprite();
    QXSprite(const QXSprite&) = delete;
    QXSprite& operator=(const QXSprite&) = delete;

    void SetFile(int32_t a_nFileID, int32_t a_nAct);
    void SetAct(int32_t a_nAct);
    // As SetAct, restarting the act also while it plays.
    void SetAct2(int32_t a_nAct);
    void Process();
    void Draw();
    void DrawScaled();
    void SetHideTime(int32_t a_nTicks) { m_nHideTime = a_nTicks; }
    void SetPauseTime(int32_t a_nTicks) { m_nPauseTime = a_nTicks; }
    void SetListener(QXObsListener* a_pListener) { m_pListener = a_pListener; }
    void ClearListener() { m_pListener = nullptr; }
    int32_t IsScaledByDistance() const { return m_bScaleByDistance; }
    void ClearScaleFlag() { m_bScaleByDistance = 0; }
    int32_t HasAct(int32_t a_nAct) const;
    // The last tick of the act that plays; -1 without one.
    int32_t GetActLength() const;
    int32_t GetFrameWidth() const;
    int32_t GetFrameHeight() const;
    int32_t GetMaxFrameWidth() const;
    int32_t GetMaxFrameHeight() const;
    void LoadAct(int32_t a_nAct);
    void ReleaseAct(int32_t a_nAct);
    void GetSlot(int32_t a_nAct);
    void PutSlot();
    void Release();
    void SetProperty(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart);
    void Save(CFILE* a_pFile) const;

    QXObs2Obj* m_pObs2Obj = nullptr;
    QXTSlot* m_pSlot = nullptr;
    int16_t m_nFileID = -1;
    int16_t m_ActID = -1;
    int16_t m_nCurSlot = -1;
    int16_t m_nCurFrm = -1;

    int32_t GetActTime() const { return m_nActTime; }
    int32_t GetBlend() const { return m_nBlend; }
    int32_t GetAlpha() const { return m_nAlpha; }
    int32_t GetFilter() const { return m_nFilter; }
    int32_t GetFilterPercent() const { return m_nFilterPercent; }
    // The four drawing settings at once, as a script fades or tints the sprite: blend mode and
    // percent, colour-effect kind and percent. A change of act sets them back to the defaults.
    void SetDrawSettings(int32_t a_nBlend, int32_t a_nAlpha, int32_t a_nFilter, int32_t a_nFilterPercent)
    {
        m_nBlend = a_nBlend;
        m_nAlpha = a_nAlpha;
        m_nFilter = a_nFilter;
        m_nFilterPercent = a_nFilterPercent;
    }
    uint8_t GetEventByte() const { return m_byEvent; }
    int16_t GetEventValue(int a_nIndex) const { return m_nEventValue[a_nIndex & 1]; }
    int32_t GetHideTime() const { return m_nHideTime; }
    int32_t GetPauseTime() const { return m_nPauseTime; }
    const QXTexVertex* GetQuad() const { return m_Quad; }

private:
    void StartAct(int32_t a_nAct, bool a_bRestartPlaying);
    void StepAct();
    void Fire(int16_t a_nCode, const uint8_t* a_pParam, int32_t a_bStart);
    void RunDraw(float a_fScale, bool a_bFlat);
    const QXObs2Act* CurrentAct() const;

    int16_t m_nUploaded = -2;
    int16_t m_nUploadedSlot = -1;
    QXObsListener* m_pListener = nullptr;
    int32_t m_nDefBlend, m_nDefAlpha, m_nDefFilter, m_nDefFilterPercent;
    int32_t m_nBlend, m_nAlpha, m_nFilter, m_nFilterPercent;
    int32_t m_bScaleByDistance = 0;
    uint8_t m_byFlag;
    int16_t m_nValue[2] = {1000, 0};
    int32_t m_nActTime = 0;
    int32_t m_nNextEvent = 0;
    int32_t m_nPauseTime = 0;
    int32_t m_nHideTime = 0;
    uint8_t m_byEvent = 0;
    int16_t m_nEventValue[2] = {0, 0};
    QXTexVertex m_Quad[4] = {};
    int32_t m_nWord = 1;
};
