/*
 * Turns a side, a position and a direction into a field object record, the direction becoming its
 * rotation.
 */
#include "tools/datagen/lib/Battle/ArrangeWriter.h"

namespace datagen {

FieldObject StartPosition(bool a_bEnemy, const FieldVec3& a_Pos, const FieldVec3& a_Dir)
{
    FieldObject obj;
    obj.nKind = a_bEnemy ? ENEMY_START_KIND : FRIENDLY_START_KIND;
    obj.Pos = a_Pos;
    obj.Rot = a_Dir;
    return obj;
}

}  // namespace datagen
