// What the readers of the field's numbered files share: opening one, and the section counts.
#pragma once

#include <cstdint>

#include "QXAlpha/Data/QXDataFile.h"
#include "orvel/Files/ORVFile.h"

class QXGidReader;

// The field files, by field id (the footstep files a character record names: QX_WALK_FILE).
constexpr const char* QX_FIELD_FILE = "Field\\%04d.fld";

// The numbered file ("Field\\%04d.fld" and 12: "Field\0012.fld") opened "rb". A file that cannot
// be opened is the file layer's open error.
CFilePtr QXOpenFieldFile(const char* a_szFormat, int32_t a_nNumber);

// A section's record count: one below 1 means an empty section (0). More records of at least
// a_nRecordBytes each than the rest of the file holds is refused with a_szWhat.
int32_t QXReadSectionCount(QXGidReader& a_rReader, uint64_t a_nRecordBytes, const char* a_szWhat);
