#include "QXAlpha/Field/Files/QXWalkSounds.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"

QXWalkSounds QXWalkSounds::Load(int32_t a_nWalkID)
{
    const CFilePtr pFile = QXOpenFieldFile("Walk\\%04d.wlk", a_nWalkID);
    QXGidReader reader(pFile.get(), "Walk File Error");
    reader.Skip(12);  // three words the game does not consult
    QXWalkSounds sounds;
    for (auto& row : sounds.Sound) {
        for (int32_t& nSound : row)
            nSound = reader.Int();
    }
    return sounds;
}
