// The title's dealer: the logo and the opening movie, then the back board with the version label and
// the menu window, all faded in and out through one full-screen curtain. Its state decides what
// each tick does; the menu window moves it between the menu states.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"

class QXCamera;
class QXFadeInCurtain;
class QXFrame;
class QXLight;
class QXTitleMenu;
class QXVFont2Obj;
class QXVMov2Obj;
class QXWorld;

// The states of the title.
enum QXTitleState : int32_t {
    QXTS_START_LOGO = 0,
    QXTS_LOGO = 1,  // the logo plays, the scene paused
    QXTS_START_OPENING = 2,
    QXTS_OPENING = 3,  // the opening plays, the scene paused
    QXTS_IDLE = 4,     // the menu waits for the player
    QXTS_FADE_IN = 5,
    QXTS_NEW_GAME = 6,  // fading out to a new game
    QXTS_SLOT_FADE = 7,
    QXTS_SLOT_LIST = 8,
    QXTS_CONTINUE = 9,
    QXTS_LEAVE_FADE = 11,  // fading out to continue or to leave the game
    QXTS_LEAVE = 12,
};

constexpr int32_t QX_TITLE_LOGO_MOVIE = 23;
constexpr int32_t QX_TITLE_OPENING_MOVIE = 10;
constexpr int32_t QX_TITLE_MUSIC = 17;
constexpr int32_t QX_TITLE_CURTAIN_COLORS = 8;
constexpr int QXOID_TITLE_ROOT = 9;
constexpr int QXOID_TITLE_BACKBOARD = 45;
constexpr int QXOID_TITLE_VERSION = 341;

// The title's layout: 640 x 480 on a screen narrower than 700 pixels, else 800 x 600. It stands
// centred on the screen: on a larger one the back board, the buttons and the version label keep
// their size and stand in its middle.
struct QXTitleLayout {
    bool bWide;
    int32_t nWidth;
    int32_t nHeight;
    QXPoint Origin;  // the layout's top-left corner on the screen
};
QXTitleLayout GetTitleLayout();

class QXTitleScene : public QXDealer {
public:
    // Builds the menu window and its slot list under the window system; the scene draws nothing
    // of its own.
    explicit QXTitleScene(QXJob* a_pJob);
    // Makes whatever of the title the game's globals still name current no longer.
    ~QXTitleScene() override;

    void Init(int32_t a_nValue, int32_t a_nValue2);
    void Process() override;
    void Render() override;
    int32_t IsFinished() override { return m_bFinished; }
    // The movie that plays, when its end or Esc has come: the next state.
    void UpdateMovie();

    int32_t GetState() const { return m_nState; }
    void SetState(int32_t a_nState) { m_nState = a_nState; }
    void SetFinishedFlag() { m_bFinished = 1; }
    QXTitleMenu* GetMenu() const { return m_pMenu.get(); }
    QXFadeInCurtain* GetCurtain() const { return m_pFadeIn; }
    QXFrame* GetBackBoard() const { return m_pBackBoard; }
    QXVFont2Obj* GetVersionLabel() const { return m_pVersion; }
    QXVMov2Obj* GetLogo() const { return m_pLogo; }
    QXVMov2Obj* GetOpening() const { return m_pOpening; }
    int32_t GetSkip() const { return m_bSkip; }

    // Fades the menu in over a_nFrames ticks.
    void StartFadeIn(int32_t a_nFrames);
    // Stops every music channel and plays the title's music on channel 0.
    static void RestartMusic();

private:
    void CreateView();
    void CreateBackBoard();
    void CreateVersionLabel();
    // A screen movie over the whole interface; the scene pauses while it plays.
    QXVMov2Obj* StartMovie(int32_t a_nMovie);
    // The step of the state the scene is in, once a tick while it runs.
    void ProcessState();

    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    std::unique_ptr<QXTitleMenu> m_pMenu;
    QXFrame* m_pBackBoard;       // in the menu's visual container
    QXFadeInCurtain* m_pFadeIn;  // a child of the menu
    std::unique_ptr<QXGameObj2> m_pRoot;
    std::unique_ptr<QXLight> m_pLight;
    QXVFont2Obj* m_pVersion;  // in the menu's visual container
    QXVMov2Obj* m_pLogo;      // children of the window system while they play
    QXVMov2Obj* m_pOpening;
    int32_t m_bSkip;
    int32_t m_nState;
};
