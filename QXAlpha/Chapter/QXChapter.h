// The chapter prototype's job object (job 21): runs the chapter scene with developer text until its
// mode is "leave". Keys 1, 2 and 3 choose navigation, town and shop; 0 leaves for the field
// (field 0, no parameter); X leaves and ends the game.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"

class QXChapterScene;

class QXChapter : public QXJob {
public:
    QXChapter();
    ~QXChapter() override;

    // Frames until the scene's mode is "leave" or the main window closes.
    int32_t Run() override;
    void Tick() override;

    void Init(int32_t a_nValue);
    void End();

    // One frame without presenting it: ticks, the scene, the developer text.
    void DrawFrame();
    // The keys that went down at the last input sample.
    void HandleKeys();

    QXChapterScene* GetScene() const { return m_pScene.get(); }

private:
    std::unique_ptr<QXChapterScene> m_pScene;
};
