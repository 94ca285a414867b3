/*
 * Turns a walk file into sound ids by floor kind and lays two such sets side by side, for lookup
 * by floor and footstep entry.
 */
#include "QXAlpha/Field/Files/QXWalkSounds.h"

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"
#include "platform/pivrel/Exception.h"

QXWalkSounds QXWalkSounds::Load(int32_t a_nWalkID)
{
    const CFilePtr pFile = QXOpenFieldFile(QX_WALK_FILE, a_nWalkID);
    QXGidReader reader(pFile.get(), "Walk File Error");
    // The ids follow these words floor by floor, four to a floor.
    reader.Skip(12);  // three words the game does not consult
    QXWalkSounds sounds;
    for (auto& row : sounds.Sound) {
        for (int32_t& nSound : row)
            nSound = reader.Int();
    }
    return sounds;
}

QXFootstepTable::QXFootstepTable()
{
    for (auto& row : Entry)
        row.fill(-1);
}

void QXFootstepTable::Fill(int32_t a_nHalf, const QXWalkSounds& a_rSounds)
{
    ASSERT(a_nHalf == 0 || a_nHalf == 1);
    // a_nHalf picks the columns: with a_nHalf 1, entry 2 goes to column 1 * 4 + 2 = 6, and columns
    // 0 to 3 stay as they were.
    for (int32_t nFloor = 0; nFloor < QX_FLOOR_KIND_COUNT; ++nFloor) {
        for (int32_t i = 0; i < QX_WALK_ENTRY_COUNT; ++i)
            Entry[nFloor][a_nHalf * QX_WALK_ENTRY_COUNT + i] = a_rSounds.Sound[nFloor][i];
    }
}

int32_t QXFootstepTable::Sound(int32_t a_nFloor, int32_t a_nEntry) const
{
    if (a_nFloor < 0 || a_nFloor >= QX_FLOOR_KIND_COUNT || a_nEntry < 0 || a_nEntry >= QX_FOOTSTEP_ENTRY_COUNT)
        return -1;
    return Entry[a_nFloor][a_nEntry];
}
