// Event plan blocks (the last block of field files and effect scripts), assembled from a small
// text form:
//   # a comment
//   plan <max runs>               starts the next plan (plans are numbered from 0 in order)
//   if <kind> [word ...]          an If item of the current plan (at most 14 words)
//   then <kind> [word ...]        a Then item of the current plan
// Plan 0 lists the top-level plans: "then 0 <plan>" for each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

struct PlanItem {
    int32_t nKind = 0;
    std::vector<int32_t> words;  // up to 14; the rest are 0
};

struct PlanDesc {
    int32_t nMaxRun = 0;
    std::vector<PlanItem> ifs;
    std::vector<PlanItem> thens;
};

// The plans of the text form; throws std::runtime_error naming the line of a mistake.
std::vector<PlanDesc> ParsePlans(const std::string& a_strText);
// The plan block's bytes, little-endian.
std::vector<uint8_t> WritePlanBlock(const std::vector<PlanDesc>& a_Plans);
inline std::vector<uint8_t> AssemblePlans(const std::string& a_strText)
{
    return WritePlanBlock(ParsePlans(a_strText));
}

}  // namespace datagen
