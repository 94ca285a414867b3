// The shadow under a person standing on a field map: model 198 a little above the feet, in the
// person's visual container, which owns it.
#pragma once

class QXVObject;
class QXVObs3Obj;

// Answers the new shadow, owned by a_pContainer.
QXVObs3Obj* QXFAddShadow(QXVObject* a_pContainer);
