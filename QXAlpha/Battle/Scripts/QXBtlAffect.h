// The effect-script player: one battle happening (an ability acted, a character dying, the close of
// a battle) played from its file "EffScr\%04d.efs". It is an event object whose plans run the
// effect commands; it adds the file's seven keyed tables (models, movies, characters, camera paths,
// locations), the objects made for them, the target kinds and locations commands find characters
// and points by, and the conditions and the command dispatch of effect scripts.
//
// A player works for a host (the battle character it acts for, or the controller when it has no
// owner character). The host creates it, lists it (AddAffect), loads and binds it, and, once
// CreateObjects answers 1, enables it; it ends when one of its plans runs command 8, which takes it
// off the list, and the host then releases its objects and deletes it. A player deleted otherwise
// (with its parent script, or by a host that gives up on it) takes itself off the list and lets go
// of the objects it still holds.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Transitions/QXWeakRef.h"
#include "orvel/Math/ORVVector.h"

class QXAffectDealerLink;
class QXAffectHost;
class QXBChr;
class QXBLevel;
class QXBtlDealerLink;
class QXObs3;
class QXTimeMover;
class QXRuleObject;
class QXVObs3CountObj;

constexpr int QXOID_BTLAFFECT = 8;

// A row of tables 1 to 6.
struct QXAffectObjRef {
    int32_t Key = 0;    // the number commands use
    int32_t Value = 0;  // a model id, movie id, character id or camera file number
    // The object made for the row: the model (a child of the battle level) of table 2, the camera
    // path (a QXBtlCameraInfo the player owns) of table 6; null elsewhere.
    void* Param1 = nullptr;
    int32_t nWork1 = 0;
    int32_t nWork2 = 0;
    // The model of a table 2 row while it lives: the level may go before the player.
    QXWeakRef<QXVObs3CountObj> Obs3;

    template <class T>
    T* Get() const
    {
        return static_cast<T*>(Param1);
    }
};

// A row of table 7: a point near the character of a target kind.
struct QXAffectLocation {
    int32_t Key = 0;
    int32_t Target = 0;          // target kind
    int32_t BaseMode = 0;        // 0 where the character stands, 1 where its last paid move began
    int32_t HeightMode = 0;      // 0 the ground, 1 half the character's height, 2 its full height
    ORVVector3 Offset{0, 0, 0};  // turns with the character
    int32_t nWork1 = 0;
    int32_t nWork2 = 0;
    int32_t nWork3 = 0;
};

// Kinds of the blocks running commands hold.
enum : int32_t {
    QXAAT_DATA = 0,
    QXAAT_CHARACTERS = 1,
    QXAAT_MOVERS = 2,
    QXAAT_PARTICLES = 3,
    QXAAT_VECTOR = 4,
};

// A block a running command holds, freed with the player when the command does not get to it.
struct QXAffectAllocInfo {
    int32_t Type;
    int32_t Value;
    void* pData;
    void (*pFree)(void*);
};

class QXBtlAffect : public QXEvent {
public:
    // Players nested through command 4 below the host's own, at most.
    static constexpr int32_t MAX_NESTING = 8;
    // Players alive at once under one host's own player, itself included: a plan that starts
    // children without waiting for them would otherwise multiply them tick by tick.
    static constexpr int32_t MAX_FAMILY = 64;
    // Characters a command or condition asks for at most.
    static constexpr int32_t MAX_TARGETS = 64;

    // a_pDealer is the battle controller (it must offer QXAffectDealerLink); the parent is the
    // host's game object, or the parent script for a child.
    QXBtlAffect(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);
    ~QXBtlAffect() override;

    // Makes the event object (2000 switches, 150 action slots) and reads the script of that
    // number. A file whose counts do not fit it is refused with a SystemError naming the file.
    void Load(int32_t a_nScript);
    using QXEvent::Load;
    // The owner character (null for the controller) and the battle level (required).
    void Bind(QXBChr* a_pOwnerChr, QXBLevel* a_pLevel);
    // Makes the models of table 2 first and the camera paths of table 6 on a later call; 1 once
    // everything exists and nothing was made in this call.
    int32_t CreateObjects();
    // Deletes the models and camera paths; all must exist.
    void ReleaseObjects();

    int CheckIf(QXEventCommand* a_pItem) override;
    int DoThen(int a_nIndex) override;
    // The event object's state and the seven tables.
    void Destroy() override;

    // The first row with the key, or null.
    QXAffectObjRef* FindObjExtra1(int32_t a_nKey) const;
    QXAffectObjRef* FindObs3(int32_t a_nKey) const;
    QXAffectObjRef* FindMov(int32_t a_nKey) const;
    QXAffectObjRef* FindChr(int32_t a_nKey) const;
    QXAffectObjRef* FindCamera(int32_t a_nKey) const;
    QXAffectLocation* FindLocation(int32_t a_nKey) const;

    // The characters of the kind, asked of the owner character or else of the controller.
    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax);
    // The world point of the row for the character.
    static ORVVector3 CalcLocation(const QXAffectLocation& a_rRow, const QXBChr* a_pChr);

    // The list of the owner character, or of the controller.
    void AddAffect(QXBtlAffect* a_pAffect);
    void RemoveAffect(QXBtlAffect* a_pAffect);
    int32_t IsAffectDone(QXBtlAffect* a_pAffect);

    // Event cameras still playing: removed from the camera manager when the player goes.
    void AddCamID(int32_t a_nID);
    // The camera has finished: only the record goes.
    void RemoveCamID(int32_t a_nID);
    void RemoveAllCamIDs();
    // The block is the player's until RemoveAlloc (which frees it) or until the player goes.
    template <class T>
    T* AddAlloc(int32_t a_nType, std::unique_ptr<T[]> a_pData, int32_t a_nValue)
    {
        return static_cast<T*>(
            StoreAlloc(a_nType, a_pData.release(), a_nValue, [](void* a_p) { delete[] static_cast<T*>(a_p); }));
    }
    template <class T>
    T* AddAlloc(int32_t a_nType, std::unique_ptr<T> a_pData, int32_t a_nValue)
    {
        return static_cast<T*>(
            StoreAlloc(a_nType, a_pData.release(), a_nValue, [](void* a_p) { delete static_cast<T*>(a_p); }));
    }
    // Frees the block and its record; a block no record holds is left alone.
    void RemoveAlloc(void* a_pData);
    void FreeAllocs();

    // Commands of hits and script control, each given its action slot.
    void CmdSubScript(int a_nIndex);         // 4
    void CmdEnd(int a_nIndex);               // 8
    void CmdSetSwitch(int a_nIndex);         // 100
    void CmdCalcSwitch(int a_nIndex);        // 101
    void CmdSetGlobalSwitch(int a_nIndex);   // 102
    void CmdCalcGlobalSwitch(int a_nIndex);  // 103
    void CmdRandSwitch(int a_nIndex);        // 104
    void Hit(int a_nIndex);                  // 800

    // Commands of characters, each given its action slot.
    void CmdChrMotion(int a_nIndex);       // 200
    void CmdTargetMotion(int a_nIndex);    // 201
    void CmdRunToLocation(int a_nIndex);   // 202
    void CmdMoveToLocation(int a_nIndex);  // 204
    void CmdMoveBy(int a_nIndex);          // 205
    void CmdFaceLocation(int a_nIndex);    // 206
    void CmdTurn(int a_nIndex);            // 207
    void CmdChrEffect(int a_nIndex);       // 208
    void CmdChrColor(int a_nIndex);        // 209
    void CmdChrScale(int a_nIndex);        // 210
    void CmdHideChr(int a_nIndex);         // 213
    void CmdShowChr(int a_nIndex);         // 214
    void CmdPauseChrModel(int a_nIndex);   // 215
    void CmdResumeChrModel(int a_nIndex);  // 216
    // Commands of the 3-D effect models of table 2.
    void CmdShowObs3(int a_nIndex);     // 300
    void CmdDisableObs3(int a_nIndex);  // 301
    void CmdUnhideObs3(int a_nIndex);   // 302
    void CmdHideObs3(int a_nIndex);     // 303
    void CmdMoveObs3(int a_nIndex);     // 304
    void CmdMoveObs3By(int a_nIndex);   // 305
    void CmdFaceObs3(int a_nIndex);     // 306
    void CmdTurnObs3(int a_nIndex);     // 307
    void CmdObs3Effect(int a_nIndex);   // 308
    void CmdObs3Color(int a_nIndex);    // 309
    void CmdScaleObs3(int a_nIndex);    // 310
    // A particle burst, waited for until every particle has finished (702).
    void EmitParticles(int a_nIndex);
    // Commands of the camera, movies, screen, fog, music and level, each given its action slot.
    void CmdEventCamera(int a_nIndex);     // 500
    void CmdLookAtTargets(int a_nIndex);   // 501
    void CmdFadeInCurtain(int a_nIndex);   // 502
    void CmdFadeOutCurtain(int a_nIndex);  // 503
    void CmdPopLook(int a_nIndex);         // 504
    void CmdPlayMovie(int a_nIndex);       // 505
    void CmdPlayFadeIn(int a_nIndex);      // 506
    void CmdPlayFadeOut(int a_nIndex);     // 507
    void CmdMovieOverlay(int a_nIndex);    // 508
    void CmdFog(int a_nIndex);             // 511
    void CmdFogOff(int a_nIndex);          // 512
    void CmdScreenFadeIn(int a_nIndex);    // 515
    void CmdScreenFadeOut(int a_nIndex);   // 516
    void CmdPlayMusic0(int a_nIndex);      // 605
    void CmdStopMusic0(int a_nIndex);      // 606
    void CmdPlayMusic1(int a_nIndex);      // 607
    void CmdStopMusic1(int a_nIndex);      // 608
    void CmdHideLevel(int a_nIndex);       // 700
    void CmdShowLevel(int a_nIndex);       // 701

    int32_t GetObjCount(int a_nTable) const;
    int32_t GetLocationCount() const { return m_nLocation; }
    int32_t GetNesting() const { return m_nNesting; }
    int32_t GetFamilySize() const { return m_pFamily->nLive; }
    QXRuleObject* GetRemote() const { return m_pRemote.get(); }

    QXAffectDealerLink* m_pBtlDealer;
    QXBChr* m_pOwnerChr = nullptr;
    QXBLevel* m_pLevel = nullptr;
    std::vector<int32_t> m_CamIDList;
    std::vector<QXAffectAllocInfo> m_AllocList;
    // The tree parent of every mover the commands make: no dealer, no parent.
    std::unique_ptr<QXRuleObject> m_pRemote;
    std::unique_ptr<QXAffectObjRef[]> m_pObjExtra1;
    int32_t m_nObjExtra1 = 0;
    std::unique_ptr<QXAffectObjRef[]> m_pObjObs3;
    int32_t m_nObjObs3 = 0;
    std::unique_ptr<QXAffectObjRef[]> m_pObjMov;
    int32_t m_nObjMov = 0;
    std::unique_ptr<QXAffectObjRef[]> m_pObjExtra4;
    int32_t m_nObjExtra4 = 0;
    std::unique_ptr<QXAffectObjRef[]> m_pObjChr;
    int32_t m_nObjChr = 0;
    std::unique_ptr<QXAffectObjRef[]> m_pObjCamera;
    int32_t m_nObjCamera = 0;
    std::unique_ptr<QXAffectLocation[]> m_pLocation;
    int32_t m_nLocation = 0;

    // The tick count of a frame word, which holds the count minus 1: a word below 0 fails
    // "nFrame > 0", and the largest word counts the most ticks an int holds. Every command that
    // counts frames reads its word through this.
    static int32_t FrameCount(int32_t a_nWord);

private:
    // What the commands of characters, models and particles share.
    // The one character of the kind ("nChr == 1", "pChr != NULL").
    QXBChr* OneChr(int32_t a_nKind);
    // The character of a character-table row, dead or alive.
    QXBChr* FindActorByChrID(int32_t a_nChrID);
    // The anchor of a location row: its one character (kind texts as given).
    QXBChr* LocationAnchor(const QXAffectLocation& a_rRow, const char* a_szCount, const char* a_szChr);
    // The anchor of a location row for a model command: null when the kind gives no character,
    // else its one character.
    QXBChr* ModelAnchor(const QXAffectLocation& a_rRow, const char* a_szChr);
    // The model object of a table 2 row.
    QXVObs3CountObj* Obs3Of(int32_t a_nKey);
    // A time mover under m_pRemote, left in temp1.
    QXTimeMover* NewTimeMover(QXEventObject* a_pObject, const ORVVector3& a_vStart);
    // Steps the mover of temp1: its value while it runs; once it has stopped it is deleted and the
    // action is freed, and 0 is answered.
    int StepTimeMover(int a_nIndex, ORVVector3* a_pValue);
    // The models of the characters of the kind (at most MAX_TARGETS); 0 for none.
    int32_t KindModels(int32_t a_nKind, QXObs3** a_ppModels);
    // 208/308 and 209/309 over the models given (none too: the words are read first and checked);
    // 1 when the command ends.
    static int EffectStep(QXEventObject* a_pObject, QXObs3* const* a_ppModels, int32_t a_nModels);
    static int ColorStep(QXEventObject* a_pObject, QXObs3* const* a_ppModels, int32_t a_nModels);
    // The turn of 206 and 306 from the facing toward the point in a_nFrame ticks: a time mover from
    // the facing brought into -pi to pi, left in temp1; 0 (and no mover) when already facing it or
    // standing on it.
    int32_t StartFacing(QXEventObject* a_pObject, const ORVVector3& a_vFrom, const ORVVector3& a_vTo, float a_fFacing,
                        int32_t a_nFrame);
    // Characters a running 202 leaves where they stand when the script goes first.
    void StopRunners();

    QXBtlDealerLink* m_pChrDealer = nullptr;
    void* StoreAlloc(int32_t a_nType, void* a_pData, int32_t a_nValue, void (*a_pFree)(void*));
    // The owner character's host, else the controller.
    QXAffectHost* Host() const;
    // The models and camera paths that exist, without asking that all do.
    void ReleaseHeldObjects();
    // The switch p0 of the switches, computed with the operator and the value (101 and 103).
    static void CalcSwitch(int32_t* a_pSwitch, int32_t a_nOp, int32_t a_nValue);
    // The music of channel 0 or 1 changed with a cross-fade (605, 607) or stopped with a fade out
    // (606, 608).
    void PlayMusic(int a_nIndex, int32_t a_nChannel);
    void StopMusic(int a_nIndex, int32_t a_nChannel);

    QXAffectHost* m_pOwnerHost = nullptr;
    // What a host's own player and the children it starts, directly or not, share: how many are
    // alive, and the warnings already shown, so that a script warns of each kind of fault once.
    struct Family {
        int32_t nLive = 0;
        int32_t bWarnedUnknown = 0;
        int32_t bWarnedChild = 0;
        int32_t bWarnedCamera = 0;
    };
    // A child of a_rParent's family, one level deeper.
    void JoinFamily(const QXBtlAffect& a_rParent);

    std::shared_ptr<Family> m_pFamily;
    int32_t m_nNesting = 0;  // 0 for a host's own player, one more for each command 4 below it
};
