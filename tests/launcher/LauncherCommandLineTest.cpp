/*
 * Checks in a table that BuildCommandLine drops the program name, joins the remaining arguments
 * with a space and supplies a default line when there are none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/LauncherCommandLine.h"

namespace {

TEST(LauncherCommandLine, NoArgumentsStartTheTitleAtItsLogoAndArgumentsPassUnchanged)
{
    struct Case {
        std::vector<const char*> Args;
        std::string strExpected;
    };
    // The last row shows that an empty argument still counts as one.
    const Case cases[] = {
        {{"KestaRunel"}, "/job:51 /file:0"},
        {{"KestaRunel", "/job:2"}, "/job:2"},
        {{"KestaRunel", "/job:51"}, "/job:51"},  // the title at its menu
        {{"KestaRunel", "/job:31", "/file:651"}, "/job:31 /file:651"},
        {{"KestaRunel", ""}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildCommandLine(static_cast<int>(c.Args.size()), c.Args.data()), c.strExpected) << c.strExpected;
}

}  // namespace
