// An object's activity in the hierarchy is kept as objects are (de)activated and
// re-parented; each row does one such thing to a small tree and checks every object
// against its parents' own flags.
#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/Harness.h"

namespace cr {
namespace {

// Every row starts from the same tree, Root over Mid over Leaf with Other beside it, and makes one
// change. Then the activity that each object reports is compared with an answer worked out afresh
// from the flags of the object and its parents. No expected values are written down, so a new row
// needs only a name and an action.
struct Tree {
  Object* root;
  Object* mid;
  Object* leaf;
  Object* other;  // a second root
};

struct ActivityCase {
  const char* name;
  // Gets the tree by reference so that it can also swap an object, as the row that adds a child
  // does; the checks then look at the new one.
  std::function<void(Tree&)> act;
};

// Active in the hierarchy as the parents' own flags say.
bool ByWalking(const Object* o) {
  // Starts at the object itself and goes up to the root; one flag that is off is enough. With Mid
  // off and Root on, Leaf is inactive although its own flag is on.
  for (const Transform* t = &o->transform(); t; t = t->parent())
    if (!t->object()->IsActiveSelf()) return false;
  return true;
}

class HierarchyActivityTest : public ::testing::TestWithParam<ActivityCase> {};

TEST_P(HierarchyActivityTest, FollowsTheParents) {
  testing::Harness h;
  World& w = h.world();
  Tree t;
  t.root = w.NewObject("Root");
  t.mid = w.NewObject("Mid", &t.root->transform());
  t.leaf = w.NewObject("Leaf", &t.mid->transform());
  t.other = w.NewObject("Other");
  GetParam().act(t);
  // All four are checked, so a change that wrongly spreads to an untouched branch shows too.
  for (Object* o : {t.root, t.mid, t.leaf, t.other})
    EXPECT_EQ(o->IsActiveInHierarchy(), ByWalking(o)) << o->name();
}

// The rows with Mid off matter most: turning Root on again must not wake Leaf, because Mid still
// stands between them with its own flag off.
INSTANTIATE_TEST_SUITE_P(
    Changes, HierarchyActivityTest,
    ::testing::Values(
        ActivityCase{"Untouched", [](Tree&) {}},
        ActivityCase{"RootOff", [](Tree& t) { t.root->SetActive(false); }},
        ActivityCase{"RootOffAndOnAgain", [](Tree& t) { t.root->SetActive(false), t.root->SetActive(true); }},
        ActivityCase{
            "MidOffThenRootOffThenRootOn",
            [](Tree& t) { t.mid->SetActive(false), t.root->SetActive(false), t.root->SetActive(true); }},
        ActivityCase{
            "LeafMovedUnderAnInactiveRoot",
            [](Tree& t) { t.other->SetActive(false), t.leaf->transform().SetParent(&t.other->transform()); }},
        ActivityCase{"InactiveBranchMovedToTheTop",
                     [](Tree& t) { t.root->SetActive(false), t.mid->transform().SetParent(nullptr); }},
        ActivityCase{"BranchMovedUnderAnInactiveRootThenBack",
                     [](Tree& t) {
                       t.other->SetActive(false);
                       t.mid->transform().SetParent(&t.other->transform());
                       // Back under the active Root, both Mid and Leaf must become active again,
                       // though neither had its own flag touched.
                       t.mid->transform().SetParent(&t.root->transform());
                     }},
        ActivityCase{"ChildAddedUnderAnInactiveParent",
                     [](Tree& t) {
                       t.mid->SetActive(false);
                       // The new object takes the place of Leaf in the checks. Its own flag is on,
                       // but it must start out inactive because of Mid.
                       t.leaf = t.leaf->world()->NewObject("New", &t.mid->transform());
                     }},
        ActivityCase{"ParentDestroyedWhileInactive",
                     [](Tree& t) {
                       t.root->SetActive(false);
                       // Mid leaves before Root is destroyed, so it goes on under the active Other
                       // and must be active there. No frame runs before the checks, which still
                       // read Root.
                       t.mid->transform().SetParent(&t.other->transform());
                       Object::Destroy(t.root);
                     }}),
    [](const ::testing::TestParamInfo<ActivityCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cr
