/*
 * Assembles event plan blocks in two steps: the text is parsed line by line into plan records, and
 * the records are then written as 32-bit words. Items attach to the most recently started plan, so
 * line order matters. The parser refuses items that are too long, while the writer pads short ones
 * to a fixed width.
 */
#include "tools/datagen/lib/Tables/PlanWriter.h"

#include <sstream>
#include <stdexcept>

namespace datagen {

namespace {

void PutWord(std::vector<uint8_t>& a_Bytes, int32_t a_nValue)
{
    // Shifting the unsigned value gives the low byte first on a host of either byte order: 258 is
    // stored as 2, 1, 0, 0.
    const auto nValue = static_cast<uint32_t>(a_nValue);
    for (int i = 0; i < 4; ++i)
        a_Bytes.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

void PutItems(std::vector<uint8_t>& a_Bytes, const std::vector<PlanItem>& a_Items)
{
    PutWord(a_Bytes, static_cast<int32_t>(a_Items.size()));
    for (const PlanItem& item : a_Items) {
        PutWord(a_Bytes, item.nKind);
        // An item takes 60 bytes however few words it has. Words past the fourteenth would be
        // dropped here, which is why the parser rejects them.
        for (size_t i = 0; i < 14; ++i)
            PutWord(a_Bytes, i < item.words.size() ? item.words[i] : 0);
    }
}

}  // namespace

std::vector<PlanDesc> ParsePlans(const std::string& a_strText)
{
    std::vector<PlanDesc> plans;
    std::istringstream text(a_strText);
    std::string strLine;
    for (int nLine = 1; std::getline(text, strLine); ++nLine) {
        // Without a '#', find returns npos and substr keeps the whole line.
        strLine = strLine.substr(0, strLine.find('#'));
        std::istringstream line(strLine);
        std::string strWord;
        // Blank and comment lines are skipped but still counted, so errors name the line of the
        // source text.
        if (!(line >> strWord))
            continue;
        const auto Fail = [nLine](const char* a_szWhat) {
            throw std::runtime_error("plan text line " + std::to_string(nLine) + ": " + a_szWhat);
        };
        if (strWord == "plan") {
            PlanDesc plan;
            if (!(line >> plan.nMaxRun))
                Fail("plan needs its max runs");
            plans.push_back(plan);
        } else if (strWord == "if" || strWord == "then") {
            if (plans.empty())
                Fail("an item before the first plan");
            PlanItem item;
            if (!(line >> item.nKind))
                Fail("an item needs its kind");
            for (int32_t nValue; line >> nValue;)
                item.words.push_back(nValue);
            if (item.words.size() > 14)
                Fail("more than 14 words");
            (strWord == "if" ? plans.back().ifs : plans.back().thens).push_back(item);
        } else {
            Fail("unknown word");
        }
        // Reading words ends by failing, at the line's end or at something like "x" in "if 3 5 x".
        // The failed state must be cleared, or the check below could not read the leftover "x" and
        // report it.
        line.clear();
        if (std::string strRest; line >> strRest)
            Fail("not a number");
    }
    return plans;
}

std::vector<uint8_t> WritePlanBlock(const std::vector<PlanDesc>& a_Plans)
{
    std::vector<uint8_t> bytes;
    PutWord(bytes, static_cast<int32_t>(a_Plans.size()));
    for (const PlanDesc& plan : a_Plans) {
        PutWord(bytes, plan.nMaxRun);
        PutItems(bytes, plan.ifs);
        PutItems(bytes, plan.thens);
    }
    return bytes;
}

}  // namespace datagen
