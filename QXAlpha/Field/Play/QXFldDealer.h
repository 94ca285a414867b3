// The field's dealer: the root of the field's tick and drawing. It holds the loaded field, its
// level, its characters and active objects and its water surfaces, sweeps every moving character
// against the level, and finds the field's records and objects by key.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Data/QXPartyData.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "QXAlpha/Field/Files/QXWalkSounds.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "orvel/Math/ORVVector.h"

class QXCamera;
class QXEvent;
class QXFActiveChr;
class QXFActiveObj;
class QXFActiveObjBase;
class QXFChr;
class QXFLevel;
class QXFadeCurtain;
class QXFadeInCurtain;
class QXFadeOutCurtain;
class QXFrame;
class QXLight;
class QXFldMenu;
class QXObserver;
class QXRuleObject;
class QXViewTransition;
class QXWorld;
struct QXFieldParam;
struct QXSaveRecord;

// Fog of a field's fog class d (0 to 39): density d x 0.00025, from d x 2 to d x 50 units.

class QXFldDealer : public QXDealer {
public:
    QXFldDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID);
    ~QXFldDealer() override;

    // The part of the velocity *a_pVelocity that may be applied this tick (the velocity times the
    // free fraction of its move), sweeping each hull point a_pPoints[i] + a_vPosition and then the
    // position itself, each only as far as the points before it left free. A point in solid space
    // stops everything: the velocity, the out-velocity and the answer are zero. After a hit the
    // out-velocity (when given) is the velocity mirrored at the hit plane times a_fBounce, else
    // the velocity. The actor is not consulted.
    ORVVector3 SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3* a_pPoints, int32_t a_nPoints,
                               ORVVector3 a_vPosition, ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity,
                               float a_fBounce, int32_t a_nOption) override;
    // Where the move from a_vStart by a_vMove ends: the end when the way is free, else the last of
    // eleven samples along it before the first in solid space (the start when that is the first).
    ORVVector3 SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMove) override;

    // Linear searches, first match wins, null when none.
    QXFldObjInfo* FindObjectData(int32_t a_nObjID);
    QXFldRegion* FindRegion(int32_t a_nRegionID);
    QXFldEventCam* FindEventCamera(int32_t a_nCameraID);
    QXFChr* FindActor(int32_t a_nActorID);
    QXFActiveObjBase* FindActiveObject(int32_t a_nObjID);
    const char* GetText(int32_t a_nTextID) const;

    // A splash at the point on every water surface of the field.
    void SplashWater(float a_fX, float a_fY, float a_fZ, float a_fStrength);

    // The character of an actor record in its slot, unless the slot is filled; standing at the
    // record's place and rotation.
    void CreateActor(int32_t a_nActorID);
    // Deletes the character of an actor record and empties its slot; the player's character is
    // hidden and paused instead and keeps its slot.
    void DeleteActor(int32_t a_nActorID);
    // The player character, of the party copy's field player: in the slot of the first actor record
    // of that character, standing at a pending field link (global switches 5, 6 and 7) or at the
    // record; without such a record it has actor id -1 and no slot.
    void CreatePlayActor();

    // Encounters: whether one comes due this play tick, the encounter row that applies at a point,
    // and a monster group of the field (-1 when it lists none).
    bool CheckEncounter();
    QXFldEncounter FindEncounterMap(const ORVVector3& a_vPoint);
    int32_t PickMonsterGroup() const;
    // The battle stage of the field, drawn like the monster group.
    int32_t PickBattleID() const;
    // Mode 2, once a tick: after its first tick, without a running interaction, an encounter that
    // comes due where a battle map applies moves the field to the encounter transition (mode 4);
    // otherwise the compass follows the player.
    void ProcessPlay();
    // Talk and treasure boxes, once a play tick: the player is kept out of the active objects, then
    // every object record is handled by its kind (wandering characters, plain and locked boxes),
    // only the interaction target's while one runs.
    void Interact();
    // Measures each active object's distance to the player and puts the player back at the last
    // place that stood clear of them all when it walked into one.
    void KeepClear();
    // The talk prompt shown or hidden; hiding also drops a request for the next line.
    void ShowNpcTalk();
    void HideNpcTalk();
    // The tick's hiding of the prompt that no character kept shown since the last tick.
    void HideNpcTalkUnlessKept();
    int32_t IsNpcTalkShown() const { return m_bNpcTalkShown; }
    int32_t GetInteractTarget() const { return m_nInteractTarget; }
    QXFrame* GetNpcTalk() const { return m_pNpcTalk; }
    // Mode 3, once a tick: the first tick waits; the second leaves the field for a battle on the
    // encounter row where the encounter came (taken on entering mode 4), requesting job 41 with
    // the battle's parameter.
    void StartBattle();

    static QXFldFog FogOf(int32_t a_nFogDensity);
    // Fog on the renderer: the colour table's first colour at alpha 0.2, the fog class's distances.
    void SetFog(int32_t a_nColorTable, int32_t a_nFogDensity);

    // Play modes: 2 play, 3 battle start, 4 encounter transition, 5 menu, 6 event, 7 exit, 10 an
    // event-only field. The mode and its tick restart at 0, then the new mode's entry applies; an
    // unknown mode warns and stays 0. Entering mode 4 keeps the encounter row at the player and
    // stops the player.
    void SetMode(int32_t a_nMode);
    void Exit() { SetMode(7); }
    void ExitWithLoadingFrame()
    {
        m_bLoadingFrame = 1;
        Exit();
    }
    // Event locks nest: the first puts the field in mode 6, the last unlock returns it to play, or
    // to mode 10 in an event-only field, which has no player to play with.
    void LockEvent();
    void UnlockEvent();
    // True once the exit mode has counted its countdown out (the first call, as it starts at 0).
    int32_t IsFinished() override;
    int32_t GetMode() const { return m_nMode; }
    int32_t GetModeTick() const { return m_nModeTick; }
    int32_t GetEventLock() const { return m_nEventLock; }
    int32_t HasLoadingFrame() const { return m_bLoadingFrame; }

    // Saving: the play time since the last store is added to the party copy, which then goes back
    // to the data manager; a slot's file is written from the current field and its player (false
    // when it could not be written: the player was warned and the slot keeps what it had); a
    // slot's save is taken into the field being set up: a_pRecord, the save as its slot list read
    // it, or without one the slot's file, read once (false when it is damaged, or no longer the
    // save of this field).
    void StorePartyData();
    bool Save(int32_t a_nSaveSlot);
    bool LoadSave(int32_t a_nSaveSlot, const QXSaveRecord* a_pRecord = nullptr);

    // The field's set-up, tick, drawing and tear-down.
    // Sets field a_nFieldID up for play: its scene, characters and objects, view, camera manager
    // and music, then saves to slot 0 when entered other than by loading. The parameter (or none)
    // is freed here.
    void Init(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam);
    // Undoes Init; the music plays on into a battle when the field has battles.
    void Term();
    // One tick: input, the interface, then (unless the encounter transition runs or the field is
    // paused) the scene, the camera manager, the event timers and the current mode.
    void Process() override;
    // Queues the field's scene unless the field is hidden.
    void Render() override;
    // Mode 4, once a tick: a banner or a view transition, then the battle start.
    void ProcessEncounterTransition();
    // Ends the field with the loading frame and asks for the field of the save in slot a_nSaveSlot,
    // which takes it: a_pRecord, as the load screen read it, or without one the slot's file read
    // now (QXSaveFile::ForLoad: a damaged save ends the game, naming it).
    void LoadGame(int32_t a_nSaveSlot, std::shared_ptr<const QXSaveRecord> a_pRecord = nullptr);
    QXEvent* GetEvent() const { return m_pEvent; }
    QXObserver* GetObserver() const { return m_pObserver.get(); }

    // Placed sounds and footsteps.
    // Once a tick: every placed sound of the field file (object records of kind 11) by its repeat
    // mode: made on the first tick its record is enabled, then looped, played once or played at
    // random while idle.
    void ProcessSounds();
    void ProcessSound(QXFldObjInfo* a_pObj);
    // The sound commands: the record plays again from the next tick on (a sound of it that still
    // exists is deleted first, so an endless loop is never doubled), or its sound is deleted.
    void EnableSoundObject(int32_t a_nObjID);
    void DisableSoundObject(int32_t a_nObjID);
    // The footstep table from the player character's two walk files (-1 names none).
    void LoadWalkSounds();
    // A footstep of entry a_nEntry on the current floor under the model that sent it; an entry no
    // walk file filled, or one outside the table, plays nothing.
    void PlayFootstep(int32_t a_nEntry, QXGameObj2* a_pParent);
    const QXFootstepTable& GetFootsteps() const { return m_Footsteps; }
    int32_t GetCurFloor() const { return m_nCurFloor; }

    // The compass and the loading frame.
    // The dial and the needle at the top of the screen, at x 540 on screens narrower than 700,
    // else 700; deleted with the link marker at the end.
    void CreateCompass();
    void DestroyCompass();
    // Each play tick: the needle points at the compass target as seen from the player's heading
    // (held while the player stands on the target's x and y), and the link marker stands off the
    // needle's centre toward the link point, closer as the player approaches it.
    void UpdateCompass();
    // Shown in play, hidden in events, the menu and the exit.
    void ShowCompass();
    void HideCompass();
    // The link marker toward the point: made on the first call, moved by later ones.
    void SetCompassTarget(float a_fX, float a_fY, float a_fZ);
    // Once, in the last drawing of a field that ends with it: the screen cleared, the menu and the
    // compass hidden, and the loading frame queued in the event picture's place.
    void ShowLoadingFrame();
    QXFrame* GetCompassPlane() const { return m_pCompassPlane; }
    QXFrame* GetCompassNeedle() const { return m_pCompassNeedle; }
    QXFrame* GetCompassLinkObj() const { return m_pCompassLinkObj; }
    QXFrame* GetEventPicture() const { return m_pEventPicture; }
    // The one picture over the field replaced by a frame of that screen definition, one depth level
    // below the event window (asserts "pFrame != NULL"); the frame.
    QXFrame* ReplaceEventPicture(int32_t a_nScreen);
    void DeleteEventPicture();

    // What the event commands drive: the event curtains, the field's own curtains, and the object
    // under which their sounds, voices and music play.
    QXFadeInCurtain* GetFadeInCurtain() const { return m_pFadeInCurtain; }
    QXFadeOutCurtain* GetFadeOutCurtain() const { return m_pFadeOutCurtain; }
    QXFadeInCurtain* GetFadeIn() const { return m_pFadeIn; }
    QXFadeOutCurtain* GetFadeOut() const { return m_pFadeOut; }
    QXRuleObject* GetEnvironment() const { return m_pEnvironmentObj; }
    // A curtain running and shown: the field keeps its curtains hidden until a fade needs them, and
    // an event's fade leaves its curtain frozen, still drawn, until the next fade.
    static void RunCurtain(QXFadeCurtain* a_pCurtain);

    QXFLevel* GetLevel() const { return m_pLevel; }
    QXFChr* GetPlayActor() const { return m_pPlayActor; }
    int32_t GetActorSlotCount() const { return m_nActorSlot; }
    QXFChr* GetActorSlot(int32_t a_nSlot) const { return m_ppActors[a_nSlot]; }
    QXPartyData& GetParty() { return m_Party; }
    const QXFldInfo& GetFieldInfo() const { return m_FldInfo; }

    // The field menu window and the player's input through it.
    QXFldMenu* GetMainWnd() const { return m_pMainWnd; }
    // The adventure window's codes, sent on by the menu window, steer the player while the menu is
    // in its adventure mode; anything else is ignored. Answers 0.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    // Mouse steering off (a click by a talk prompt forgotten too), and the player stops.
    void EndSteering();
    int32_t IsSteering() const { return m_bSteering; }
    // Mode 5, once a tick: opens the system menu, then returns to play once the menu is back in
    // its adventure mode.
    void ProcessMenu();

protected:
    // One empty actor slot per actor record, at least one.
    void MakeActorSlots();
    // The run-time objects of the object records: decorations, wandering characters, treasure
    // boxes and the compass target.
    void CreateFieldObjects();
    // The field's fog on the renderer: its colour table's first colour at alpha 0.2, or no fog for
    // a negative class.
    void ApplyFog();
    // The encounter rate of the field's frequency class (class 5 has none: 0).
    int32_t EncounterRate();

    std::unique_ptr<QXObserver> m_pObserver;
    QXEvent* m_pEvent;       // the field's event object with its local switches, in the scene tree
    QXPartyData m_Party;     // the field's working copy of the party block
    uint32_t m_dwPlayStamp;  // timeGetTime at the last play-time update
    QXFldInfo m_FldInfo;
    // The root of the field's scene; the level and the water surfaces are in its tree.
    std::unique_ptr<QXGameObj2> m_pRemote;
    QXFLevel* m_pLevel;
    // One slot per actor record (the record's index); the characters are the level's children.
    std::unique_ptr<QXFChr*[]> m_ppActors;
    int32_t m_nActorSlot;
    QXFChr* m_pPlayActor;
    int32_t m_nWater;
    QXPtrList m_WaterList;  // of QXVWaterPlane
    int32_t m_nActiveObj;
    QXPtrList m_ActiveObjList;  // of QXFActiveObjBase: treasure boxes and wandering characters
    ORVVector3 m_vCompassTarget;
    int32_t m_nMode;
    int32_t m_nModeTick;
    int32_t m_nEventLock;
    int32_t m_bLoadingFrame;  // Exit shows the loading frame
    int32_t m_nExitCount;
    int32_t m_nInteractTarget;      // -1 none
    QXFldEncounter m_EncounterRow;  // where the last encounter came: the battle's row
    int32_t m_bNpcTalkShown = 0;
    int32_t m_bNpcTalkAdvance = 0;  // the player asked for the next line
    int32_t m_bNpcTalkHide = 0;     // still set at the next tick: the tick hides the prompt
    int32_t m_bNpcTalkKept = 0;     // the request of a tick whose prompt was hidden, until shown again
    // The player's location on the last tick it stood clear of every active object; taken from the
    // player on the first tick after set-up.
    ORVVector3 m_vLastFreePos{0, 0, 0};
    int32_t m_bLastFreeKnown = 0;
    // Where a loaded save or a battle's return puts the player.
    ORVVector3 m_vStartPosition;
    ORVVector3 m_vStartDirection;

    // The field's set-up, tick, drawing and tear-down.
    // The water visuals of the field's surfaces, in file order.
    void CreateWaters();
    // One camera zone per fixed-camera record.
    void CreateCCTVs();
    // Steps of Init and Term on the field's music channels 0 and 1.
    void StartMusic();
    void RestartMusic();
    void StopMusic();
    void ProcessMode();
    // The banner path of the encounter transition: the banner, then a fade out.
    void ProcessEncounterBanner();
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    std::unique_ptr<QXLight> m_pLight;
    QXViewTransition* m_pEncounterTrasition;  // in the interface tree while it runs
    // Fade panels in the interface tree: for events (depths -4 and -3) and for the field's own
    // changes (-20 and -19).
    QXFadeInCurtain* m_pFadeInCurtain;
    QXFadeOutCurtain* m_pFadeOutCurtain;
    QXFadeInCurtain* m_pFadeIn;
    QXFadeOutCurtain* m_pFadeOut;
    QXFrame* m_pNpcTalk;  // the talk prompt, in the event window's tree
    void CreateCurtains();
    // The talk prompt under the event window, hidden.
    void CreateNpcTalk();

    // Interaction steps of one record; a box answers true when the tick's interaction ends with it.
    void InteractNpc(QXFldObjInfo& a_rObj, QXFActiveChr* a_pNpc);
    bool InteractBox(QXFldObjInfo& a_rObj, QXFActiveObj* a_pBox);
    // The player turns to the box and plays the opening act; the box plays its opening once.
    void OpenBox(QXFldObjInfo& a_rObj, QXFActiveObj* a_pBox);
    // The global switch that a wandering character's gift or a box keeps its state in; a switch
    // outside the global block is the field file's fault and ends the game.
    int32_t& ObjectSwitch(const QXFldObjInfo& a_rObj) const;

    // Placed sounds and footsteps.
    // A child of the dealer; its visual container holds the placed sounds.
    QXRuleObject* m_pEnvironmentObj = nullptr;
    QXFootstepTable m_Footsteps;
    int32_t m_nCurFloor = 0;  // the field's floor kind

    // Turns the player toward the direction under the cursor, seen through the camera.
    void FaceCursor();
    // The field menu window: a child of the window system, made and deleted with the field.
    QXFldMenu* m_pMainWnd = nullptr;
    int32_t m_bSteering = 0;  // the left button steers the player
    // Ticks the left button has been held since it was pressed by a character's talk prompt (-1
    // when it was not): released within kTalkClickTicks it asks for the next line.
    int32_t m_nTalkPressTicks = -1;
    static constexpr int32_t kTalkClickTicks = 8;
    // The compass and the loading frame.
    // The depth of a frame a_nLevelsBelow levels under the menu's event window, two steps to the
    // front: compass and pictures show above the event's talk boxes.
    float EventMenuDepth(int32_t a_nLevelsBelow) const;
    // The one picture over the field (event picture, encounter banner or loading frame), a child
    // of the window system; null when none.
    QXFrame* m_pEventPicture = nullptr;
    // Children of the window system, null when none.
    QXFrame* m_pCompassPlane = nullptr;
    QXFrame* m_pCompassNeedle = nullptr;
    QXFrame* m_pCompassLinkObj = nullptr;
    ORVVector3 m_vLinkPoint{0, 0, 0};
    float m_fLinkScale = 0.0f;  // marker offset per world unit
};
