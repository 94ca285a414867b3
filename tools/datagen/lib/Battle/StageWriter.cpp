/*
 * Encodes a battle stage once a walk over its plans' calls has found an ending command. Only Then
 * items are looked at, so an ending behind a condition that never holds still counts.
 */
#include "tools/datagen/lib/Battle/StageWriter.h"

#include <algorithm>
#include <stdexcept>

namespace datagen {

namespace {

constexpr std::int32_t kCallPlan = 0;  // a Then item that runs another plan as a subroutine
constexpr std::int32_t kEndingCommands[] = {4, 5, 9, 11, 13};

}  // namespace

bool HasEndingPlan(const std::vector<PlanDesc>& a_Plans)
{
    if (a_Plans.empty())
        return false;
    // Plans reached from plan 0's list, each looked at once (calls may loop).
    std::vector<bool> seen(a_Plans.size(), false);
    std::vector<size_t> pending;
    const auto reach = [&](const PlanItem& a_rItem) {
        if (a_rItem.nKind != kCallPlan || a_rItem.words.empty())
            return;
        const std::int32_t nPlan = a_rItem.words[0];
        // Plan 0 and numbers out of range are passed over. Marking a plan as it is queued keeps
        // loops finite: if 1 calls 2 and 2 calls 1, each is walked once.
        if (nPlan > 0 && static_cast<size_t>(nPlan) < a_Plans.size() && !seen[static_cast<size_t>(nPlan)]) {
            seen[static_cast<size_t>(nPlan)] = true;
            pending.push_back(static_cast<size_t>(nPlan));
        }
    };
    // An ending command directly in plan 0 does not count: its items only lead to other plans.
    for (const PlanItem& item : a_Plans[0].thens)
        reach(item);
    while (!pending.empty()) {
        const PlanDesc& plan = a_Plans[pending.back()];
        pending.pop_back();
        for (const PlanItem& item : plan.thens) {
            if (std::find(std::begin(kEndingCommands), std::end(kEndingCommands), item.nKind) !=
                std::end(kEndingCommands))
                return true;
            reach(item);
        }
    }
    return false;
}

std::vector<std::uint8_t> EncodeBattleStage(FieldDesc a_Stage, const std::vector<PlanDesc>& a_Plans)
{
    if (!HasEndingPlan(a_Plans))
        throw std::runtime_error("battle stage without a plan that ends the battle (command 4, 5, 9, 11 or 13)");
    // a_Stage is a copy, so the caller's own Plans stay as they were.
    a_Stage.Plans = WritePlanBlock(a_Plans);
    return EncodeField(a_Stage);
}

}  // namespace datagen
