/*
 * Writes the inputs of the development jobs, generating the picture and the tone, encoding the
 * demo field under a second number and copying the room's scene, which must already be on disk.
 */
#include "tools/datagen/lib/Demo/DemoTestJobs.h"

#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace datagen {

void WriteDemoChapterField(const std::filesystem::path& a_Root)
{
    WriteDataFile(a_Root, FIELD_FILE, DEMO_CHAPTER_FIELD, EncodeField(DemoFieldDesc()));
}

void WriteDemoTestJobs(const std::filesystem::path& a_Root)
{
    WriteDemoChapterField(a_Root);
    WriteFileBytes(a_Root / "Txrs/Req.bmp", WriteBmp(PatternPicture(32, 32, 24)));
    constexpr int kRate = 22050;
    // As many samples as the rate has in a second: one second of tone.
    WriteDataFile(a_Root, "SMD\\%04d.smd", DEMO_TEST_MUSIC,
                  MakeSoundResource(0, 0, {}, MakeWav(MakeTone(kRate, 1, kRate, 262.0, 0.2), 1, kRate)));
    const std::filesystem::path scene = DataFilePath(a_Root, "MAXScene\\%04d.orv", DEMO_TEST_SCENE);
    // copy_file makes no directories and throws if its source is absent; overwriting lets the set
    // be written again over an old one.
    std::filesystem::create_directories(scene.parent_path());
    std::filesystem::copy_file(DemoRoomScenePath(a_Root), scene, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace datagen
