// Base of every mode's job object. The job manager calls Tick at the mode's fixed step; the job
// entry that creates the mode calls Run, the mode's frame loop.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXObject.h"

struct CFILE;

class QXJob : public QXObject {
public:
    QXJob() = default;
    ~QXJob() override = default;

    // The frame loop; returns when the mode ends.
    virtual int32_t Run();
    // One fixed step; called only by QXJobManager::Update.
    virtual void Tick();
    virtual void Reserved3();
    virtual void Reserved4();
    virtual void Reserved5();
    // Closes an engine file that the mode opened.
    virtual void CloseFile(CFILE* a_pFile);
    virtual int32_t Reserved7();
};
