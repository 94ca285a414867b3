/*
 * Checks run-time class queries on a chain of test classes, TLeaf to TMiddle to TBase to TObject,
 * with TOther as a separate branch. One test hands ClassInfo records straight to the static
 * IsKindOf; the other asks through a TObject reference, so the answers must come from the object's
 * own class.
 */
#include "platform/pivrel/TObject.h"

#include <gtest/gtest.h>

namespace {

class TBase : public TObject {
    DECLARE_TCLASSINFO();
};
class TMiddle : public TBase {
    DECLARE_TCLASSINFO();
};
class TLeaf : public TMiddle {
    DECLARE_TCLASSINFO();
};
class TOther : public TObject {
    DECLARE_TCLASSINFO();
};
// The second argument is the direct C++ base; GetBaseClass on a TLeaf is expected to return the
// parent named here.
IMPLEMENT_TCLASSINFO(TBase, TObject);
IMPLEMENT_TCLASSINFO(TMiddle, TBase);
IMPLEMENT_TCLASSINFO(TLeaf, TMiddle);
IMPLEMENT_TCLASSINFO(TOther, TObject);

TEST(TObject, IsKindOfWalksThreeLevels)
{
    EXPECT_TRUE(TObject::IsKindOf(&TLeaf::ClassInfo, &TLeaf::ClassInfo));
    EXPECT_TRUE(TObject::IsKindOf(&TLeaf::ClassInfo, &TMiddle::ClassInfo));
    EXPECT_TRUE(TObject::IsKindOf(&TLeaf::ClassInfo, &TBase::ClassInfo));
    EXPECT_TRUE(TObject::IsKindOf(&TLeaf::ClassInfo, &TObject::ClassInfo));
    EXPECT_FALSE(TObject::IsKindOf(&TBase::ClassInfo, &TLeaf::ClassInfo));
    EXPECT_FALSE(TObject::IsKindOf(&TLeaf::ClassInfo, &TOther::ClassInfo));
}

TEST(TObject, VirtualQueriesAnswerForTheDynamicClass)
{
    TLeaf leaf;
    const TObject& obj = leaf;
    EXPECT_STREQ(obj.GetClassNameA(), "TLeaf");
    EXPECT_EQ(obj.GetClass(), &TLeaf::ClassInfo);
    EXPECT_EQ(obj.GetBaseClass(), &TMiddle::ClassInfo);
    EXPECT_TRUE(obj.IsKindOf(&TBase::ClassInfo));
    EXPECT_FALSE(obj.IsKindOf(&TOther::ClassInfo));

    const TObject root;
    EXPECT_STREQ(root.GetClassNameA(), "TObject");
    EXPECT_EQ(root.GetBaseClass(), nullptr);
}

}  // namespace
