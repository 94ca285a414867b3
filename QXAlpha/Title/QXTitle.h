// The title's job object (job 51): resets the game data to a new game, runs the title scene's frame
// loop until the scene finishes, and leaves the next job to whatever the player chose. Until a
// field starts the job manager runs free, so the frame loop itself keeps the frame rate down.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"

class QXTitleScene;

// The least time of one frame of the title's loop in milliseconds: one frame per tick, so that a
// free-running title does not draw the same picture hundreds of times a second (with Mesa's software
// renderer, 60 frames a second cost most of a core).
constexpr uint32_t QX_TITLE_FRAME_MS = 33;

class QXTitle : public QXJob {
public:
    QXTitle();
    ~QXTitle() override;

    // Frames until the scene finishes or the main window closes.
    int32_t Run() override;
    void Tick() override;

    // The data of a new game: characters, party, tables and global switches loaded afresh, fog off.
    static void ReloadData();
    // a_nValue: 0 starts at the logo, 1 at the opening, any other value at the menu.
    void Init(int32_t a_nValue, int32_t a_nValue2);
    void End();

    // One frame without presenting it: ticks, the scene's 3-D pass, then the interface pass.
    void DrawFrame();

    QXTitleScene* GetScene() const { return m_pScene.get(); }

private:
    std::unique_ptr<QXTitleScene> m_pScene;
};
