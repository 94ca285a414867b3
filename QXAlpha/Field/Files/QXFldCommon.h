// Loading and freeing a field: the field file "Field\%04d.fld" with its play book.
#pragma once

#include <cstdint>

#include "QXAlpha/Field/Files/QXFldInfo.h"

class QXEvent;

class QXFldCommon {
public:
    // Fills the record from the field file of that number and its play book, and hands the event
    // plans at the field file's end to the event object when one is given (without one they are not
    // read). A file that cannot be opened is the file layer's open error. A file whose counts,
    // sizes or offsets do not fit it, or whose encounter rows name a region it lacks, is refused
    // with a SystemError naming it; then neither the record nor the event object has changed.
    static void LoadField(int32_t a_nFieldID, QXFldInfo* a_pInfo, QXEvent* a_pEvent);
    // Releases every record array and the play book and sets their counts to 0; the header values
    // stay. A second call finds nothing to release.
    static void FreeField(QXFldInfo* a_pInfo);
};
