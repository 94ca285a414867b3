// libFuzzer target of the event files. The first byte picks the plan file or the state file; the
// rest is written to a file and loaded. A SystemError is a valid outcome; a loaded script is then
// run for a few ticks with conditions that always hold and actions that end after two ticks, which
// must neither crash nor run away.
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "orvel/Files/ORVFile.h"
#include "tests/support/FuzzInput.h"

namespace {

class FuzzEvent : public QXEvent {
public:
    FuzzEvent() : QXEvent(nullptr, nullptr, 6) {}
    ~FuzzEvent() override { Destroy(); }
    int CheckIf(QXEventCommand*) override { return 1; }
    int DoThen(int a_nIndex) override
    {
        if (GetObject(a_nIndex)->nTicks >= 2)
            FreeObject(a_nIndex);
        return 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize == 0)
        return 0;
    WriteFuzzInput("fuzz.evt", a_pData + 1, a_nSize - 1);

    FuzzEvent event;
    CFILE* pFile = Cfopen("fuzz.evt", "rb");
    FuzzRead([&] {
        if ((a_pData[0] & 1) == 0) {
            event.Create(64, 150, 10);
            event.LoadPlans(pFile);
        } else {
            event.Load(pFile);
            event.Create(0, 150, 0);
        }
    });
    Cfclose(pFile);
    if (event.GetPlanCount() > 0)
        for (int i = 0; i < 8; ++i)
            event.ProcessPlans();
    return 0;
}
