// The owner behind a global pointer: the global follows the object owned, and is already clear
// while the object it pointed at is deleted.
#include "QXAlpha/Kernel/Base/QXGlobalOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct TPart;
TPart* g_pPart = nullptr;
std::vector<std::string> g_Log;

struct TPart {
    explicit TPart(std::string a_strName) : strName(std::move(a_strName)) {}
    ~TPart() { g_Log.push_back("~" + strName + (g_pPart == this ? " still global" : "")); }
    std::string strName;
};

TEST(QXGlobalOwner, GlobalFollowsTheObjectOwned)
{
    g_Log.clear();
    {
        QXGlobalOwner<TPart> owner(g_pPart);
        EXPECT_EQ(g_pPart, nullptr);
        owner.Reset(std::make_unique<TPart>("first"));
        ASSERT_NE(g_pPart, nullptr);
        EXPECT_EQ(g_pPart->strName, "first");
        EXPECT_EQ(owner.Get(), g_pPart);

        owner.Reset(std::make_unique<TPart>("second"));
        EXPECT_EQ(g_pPart->strName, "second");
        EXPECT_EQ(g_Log, (std::vector<std::string>{"~first"}));

        owner.Reset();
        EXPECT_EQ(g_pPart, nullptr);
        EXPECT_EQ(owner.Get(), nullptr);
        EXPECT_EQ(g_Log, (std::vector<std::string>{"~first", "~second"}));

        owner.Reset(std::make_unique<TPart>("third"));
    }
    // The owner's end deletes what it still holds and clears the global.
    EXPECT_EQ(g_pPart, nullptr);
    EXPECT_EQ(g_Log, (std::vector<std::string>{"~first", "~second", "~third"}));
}

}  // namespace
