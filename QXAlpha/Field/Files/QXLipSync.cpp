/*
 * Reads a lip-sync file into a list of keys, two words each, after a fixed 8-byte header.
 */
#include "QXAlpha/Field/Files/QXLipSync.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Field/Files/QXFldFile.h"

QXLipSync QXLipSync::Load(int32_t a_nNumber)
{
    const CFilePtr pFile = QXOpenFieldFile("LS\\%04d.lsn", a_nNumber);
    QXGidReader reader(pFile.get(), "Lip Sync File Error");
    reader.Skip(8);  // a header without meaning to the game
    const int32_t nKey = reader.Count(8, "The key count does not fit the file.");
    QXLipSync lipSync;
    // The count was held against the file, at 8 bytes a key, before it sets this size.
    lipSync.Keys.resize(static_cast<size_t>(nKey));
    for (QXLipSyncKey& key : lipSync.Keys) {
        key.nFrame = reader.Int();
        key.nMorphKey = reader.Int();
    }
    return lipSync;
}
