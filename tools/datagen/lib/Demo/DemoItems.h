// The demo's item table: the four pieces of equipment the members wear, each with its body place
// (0 to 3) in word 1, then the field's gift, the box's ring and the two kinds the equipment tab
// counts, which are carried, never worn (body place -1).
#pragma once

#include <vector>

#include "tools/datagen/lib/Tables/TableWriter.h"

namespace datagen {

std::vector<ItemRow> DemoItems();

}  // namespace datagen
