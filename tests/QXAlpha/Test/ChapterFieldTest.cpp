// The field the chapter prototype's key 0 starts: the demo set holds field 0, and it loads as the
// demo field does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoTestJobs.h"

namespace {

// Pairs Create in the constructor with Destroy in the destructor, so a local holder is ready
// before LoadField gets it and is cleaned up when the test's scope ends, even after a failed
// ASSERT.
class PlanHolder : public QXEvent {
public:
    PlanHolder() : QXEvent(nullptr, nullptr, 6) { Create(16, 8, 8); }
    ~PlanHolder() override { Destroy(); }
};

TEST(ChapterFieldTest, FieldZeroOfTheDemoSetIsTheDemoField)
{
    RecordingOrvel orvel;
    TitleWorld world(&orvel);
    // Both fields must be on disk under the world's root before the loads below look for them.
    datagen::WriteDemoField(TitleWorld::Root());
    datagen::WriteDemoChapterField(TitleWorld::Root());

    QXFldInfo zero;
    PlanHolder zeroPlans;
    QXFldCommon::LoadField(datagen::DEMO_CHAPTER_FIELD, &zero, &zeroPlans);
    QXFldInfo demo;
    PlanHolder demoPlans;
    QXFldCommon::LoadField(datagen::DEMO_FIELD, &demo, &demoPlans);
    EXPECT_EQ(zero.LevelID, datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(zero.LevelID, demo.LevelID);
    // An ASSERT, since the next line reads the first actor of both fields.
    ASSERT_EQ(zero.nActor, demo.nActor);
    EXPECT_EQ(zero.pActor[0].CharID, demo.pActor[0].CharID);
    EXPECT_EQ(zero.nCCTV, demo.nCCTV);
    EXPECT_EQ(zeroPlans.GetPlanCount(), demoPlans.GetPlanCount());
    EXPECT_STREQ(zero.PlayBook.FindText(2), demo.PlayBook.FindText(2));
    // The play book's text is in code page 949 while the constant is UTF-8, hence the conversion.
    // The line before only shows that both fields agree; this one pins the text itself.
    EXPECT_EQ(std::string(zero.PlayBook.FindText(2)), Utf8ToCp949(datagen::DEMO_ROOM_NAME));
}

}  // namespace
