// The record sections of a field file, read in file order after the header. Each reads its count
// (or takes the header's, for the water surfaces) and fills the record's array and count; a section
// that does not fit the rest of the file is refused through the reader.
#pragma once

#include <cstdint>

class QXGidReader;
struct QXFldInfo;

// Lights, actors, objects, fixed cameras, regions and event cameras.
void QXReadFldSections(QXGidReader& a_rReader, QXFldInfo& a_rInfo);
// a_nCount is the header's water count.
void QXReadFldWaterPlanes(QXGidReader& a_rReader, QXFldInfo& a_rInfo, int32_t a_nCount);
