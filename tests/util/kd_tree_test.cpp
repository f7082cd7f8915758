// The k-d tree: its shape follows the split values of insertion order, the
// nearest search visits breadth first with its pruning rule and finds what
// a scan of every item finds, the insertion order survives rebuilds and
// removals, the timed rebuild is rate-limited by scene time, and the
// search statistics are running averages.

#include "util/kd_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace fc {
namespace {

// An item with nothing but a place in the scene.
class Marker : public Component {};

using Tree = KdTree<Marker>;

struct Placed {
  const char* name;
  Vec3 at;
};

class KdTreeTest : public ::testing::Test {
 protected:
  // The scene owns the object and its marker. The returned pointer is for looking only and stays
  // good while the object lives in the fixture's scene.
  Marker* Place(const std::string& name, Vec3 at) {
    GameObject& object = scene.CreateObject(name);
    object.transform().setPosition(at);
    return &object.AddComponent<Marker>();
  }

  // Keeps the order of the list, which becomes the insertion order of the tree and so decides its
  // shape.
  std::vector<Marker*> PlaceAll(const std::vector<Placed>& items) {
    std::vector<Marker*> placed;
    placed.reserve(items.size());
    for (const Placed& item : items) placed.push_back(Place(item.name, item.at));
    return placed;
  }

  // The tree stores pointers to markers that live in the fixture's scene, so it can be returned by
  // value and used for the rest of the test.
  Tree TreeOf(bool just2D, const std::vector<Placed>& items) {
    Tree tree(just2D);
    tree.AddAll(PlaceAll(items));
    return tree;
  }

  Scene scene{1};
};

// "none" for no item, so that a missing answer fails a check instead of the
// test program.
std::string NameOf(const Marker* item) { return item == nullptr ? "none" : item->gameObject().name(); }

std::vector<std::string> Names(const std::vector<Marker*>& items) {
  std::vector<std::string> names;
  names.reserve(items.size());
  for (const Marker* item : items) names.push_back(NameOf(item));
  return names;
}

// ToList gives insertion order, so this says nothing about the shape; Shape does that.
std::vector<std::string> Names(const Tree& tree) { return Names(tree.ToList()); }

// "name:level(left,right)", an absent child written as nothing and a leaf
// without brackets.
std::string ShapeBelow(const Tree& tree, const Tree::KdNode* node) {
  // An absent child adds no text, which also ends the recursion and makes the shape of an empty
  // tree an empty string.
  if (node == nullptr) return "";
  std::string text = NameOf(node->component) + ":" + std::to_string(node->level);
  const Tree::KdNode* left = tree.LeftOf(*node);
  const Tree::KdNode* right = tree.RightOf(*node);
  // The comma is written whenever there is at least one child, so a lone left child reads
  // "A:0(B:1,)" and a lone right one "A:0(,B:1)".
  if (left != nullptr || right != nullptr) text += "(" + ShapeBelow(tree, left) + "," + ShapeBelow(tree, right) + ")";
  return text;
}

std::string Shape(const Tree& tree) { return ShapeBelow(tree, tree.Root()); }

// A case's description as a test name: its letters and digits.
std::string TestName(const char* what) {
  // Spaces and punctuation are dropped because test names may not hold them. Two descriptions of
  // one suite must therefore differ in their letters or digits.
  std::string name;
  for (const char* p = what; *p != '\0'; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

// ---------------------------------------------------------------- shape

struct ShapeCase {
  // Items are inserted in the order listed; another order of the same items can give another
  // shape.
  const char* what;
  bool just2D;
  std::vector<Placed> items;
  const char* shape;
};

class KdTreeShapeTest : public KdTreeTest, public ::testing::WithParamInterface<ShapeCase> {};

// An item goes down from the root, left where its coordinate is below the node's and right
// otherwise, with the axis changing at each level, until it finds a free place.
TEST_P(KdTreeShapeTest, InsertionPlacesEachItemBySplitValues) {
  const ShapeCase& c = GetParam();
  const Tree tree = TreeOf(c.just2D, c.items);
  EXPECT_EQ(Shape(tree), c.shape);
  EXPECT_EQ(tree.Count(), static_cast<int>(c.items.size()));
}

// In the 3-D tree E (2.5, 3, 0) goes right of A on x, right of B on y (3 against 1), right of C on
// z (0 against -1) and left of D on x (2.5 against 3). In the 2-D tree it goes right of A on x,
// left of B on z (0 against 1), right of C on x (2.5 against 2) and right of D on z, where 0
// equals 0.
const Vec3 kRiseAndFall[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, -1}, {3, 3, 0}, {2.5f, 3, 0}};

INSTANTIATE_TEST_SUITE_P(Cases, KdTreeShapeTest,
                         ::testing::Values(ShapeCase{"smaller left, greater right, both one deep",
                                                     true,
                                                     {{"A", {5, 0, 0}}, {"B", {3, 0, 0}}, {"C", {8, 0, 0}}},
                                                     "A:0(B:1,C:1)"},
                                           // At the depth of C the 2-D tree splits on z, where 0 is not below 0.
                                           ShapeCase{
                                               "an equal split value goes right",
                                               true,
                                               {{"A", {5, 0, 0}}, {"B", {3, 0, 0}}, {"C", {8, 0, 0}}, {"D", {5, 0, 0}}},
                                               "A:0(B:1,C:1(,D:2))"},
                                           ShapeCase{"the 2-D tree splits on z at odd depths, never on y",
                                                     true,
                                                     {{"A", {5, 0, 0}}, {"B", {8, 0, 0}}, {"C", {9, -1, 0}}},
                                                     "A:0(,B:1(,C:2))"},
                                           ShapeCase{"the 3-D tree splits on y at depth 1",
                                                     false,
                                                     {{"A", {5, 0, 0}}, {"B", {8, 0, 0}}, {"C", {9, -1, 0}}},
                                                     "A:0(,B:1(C:2,))"},
                                           ShapeCase{"the 3-D tree cycles x, y, z, x",
                                                     false,
                                                     {{"A", kRiseAndFall[0]},
                                                      {"B", kRiseAndFall[1]},
                                                      {"C", kRiseAndFall[2]},
                                                      {"D", kRiseAndFall[3]},
                                                      {"E", kRiseAndFall[4]}},
                                                     "A:0(,B:1(,C:2(,D:3(E:4,))))"},
                                           ShapeCase{"the 2-D tree cycles x, z",
                                                     true,
                                                     {{"A", kRiseAndFall[0]},
                                                      {"B", kRiseAndFall[1]},
                                                      {"C", kRiseAndFall[2]},
                                                      {"D", kRiseAndFall[3]},
                                                      {"E", kRiseAndFall[4]}},
                                                     "A:0(,B:1(C:2(,D:3(,E:4)),))"}),
                         [](const auto& testCase) { return TestName(testCase.param.what); });

// Were the local position used, B at x = -1 would hang left of A and lie 9 from the query, farther
// than A at 8. By its world position it hangs on the right and lies 1 away.
TEST_F(KdTreeTest, ItemsArePlacedByTheWorldPositionOfTheirObject) {
  Marker* holder = Place("Holder", {10, 0, 0});
  Tree tree(true);
  tree.Add(Place("A", {0, 0, 0}));
  GameObject& held = scene.CreateObject("B", &holder->transform());
  held.transform().setLocalPosition({-1, 0, 0});  // at x = 9 in the world
  tree.Add(&held.AddComponent<Marker>());
  EXPECT_EQ(Shape(tree), "A:0(,B:1)");
  EXPECT_EQ(NameOf(tree.FindClosest({8, 0, 0})), "B");
}

// ---------------------------------------------------------------- distance

TEST_F(KdTreeTest, The2DTreeIgnoresHeightAndThe3DTreeDoesNot) {
  // From the origin High is at squared distance 0 without y and 2500 with it; Aside is at 1 either
  // way.
  const std::vector<Placed> items = {{"High", {0, 50, 0}}, {"Aside", {1, 0, 0}}};
  EXPECT_EQ(NameOf(TreeOf(true, items).FindClosest({0, 0, 0})), "High") << "only y differs: distance 0";
  EXPECT_EQ(NameOf(TreeOf(false, items).FindClosest({0, 0, 0})), "Aside");
}

// ---------------------------------------------------------------- search order

// The 2-D tree A(B(E,),C(,D)):
//   A (5, 0) splits x; B (3, 0) and C (8, 0) split z; E (3, -1) and D (5, 0)
//   split x.
const std::vector<Placed> kFiveOnTheFloor = {
    {"A", {5, 0, 0}}, {"B", {3, 0, 0}}, {"C", {8, 0, 0}}, {"D", {5, 0, 0}}, {"E", {3, 0, -1}}};

// The visited list pins the order of the search and also which nodes it skips; closest is the
// answer of a separate search for the same query.
struct SearchCase {
  const char* what;
  Vec3 query;
  std::vector<std::string> visited;
  const char* closest;
};

class KdTreeSearchOrderTest : public KdTreeTest, public ::testing::WithParamInterface<SearchCase> {};

// A visit compares the item with the best so far, then queues the child on the query's side, then
// the other child if the squared distance to the splitting plane is below the best. For (4.5, 0,
// 1) A sets the best to 1.25 and its plane is 0.25 away, so B and C are both queued. B's plane is
// 1 away, so E is queued too. D ties at 1.25 and does not replace A.
TEST_P(KdTreeSearchOrderTest, FindCloseListsTheVisitedItemsInVisitingOrder) {
  const SearchCase& c = GetParam();
  Tree tree = TreeOf(true, kFiveOnTheFloor);
  // The visiting orders make sense for this shape alone, so a change of insertion is reported here
  // first.
  ASSERT_EQ(Shape(tree), "A:0(B:1(E:2,),C:1(,D:2))");
  EXPECT_EQ(Names(tree.FindClose(c.query)), c.visited);
  EXPECT_EQ(NameOf(tree.FindClosest(c.query)), c.closest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KdTreeSearchOrderTest,
    ::testing::Values(
        // A lies at squared distance 4 and its plane 2 away, squared 4: not nearer, so B's side is never queued.
        SearchCase{"the far side waits while its plane is not nearer", {7, 0, 0}, {"A", "C", "D"}, "C"},
        // A lies at squared distance 1 and its plane 1 away: pruned; D, also at 1, does not beat A.
        SearchCase{"a plane exactly at the best distance is pruned and a tie keeps the first",
                   {6, 0, 0},
                   {"A", "C", "D"},
                   "A"},
        // Both sides of A are queued; E (queued by B) comes before D (queued by C).
        SearchCase{"the frontier is first in first out", {4.5f, 0, 1}, {"A", "B", "C", "E", "D"}, "A"},
        // On A's plane (x = 5) the right side counts as the nearer one.
        SearchCase{"a query on the plane takes the right side first", {5, 0, 0.5f}, {"A", "C", "B", "D"}, "A"},
        SearchCase{"the best found deep in the near side", {3.2f, 0, -0.9f}, {"A", "B", "C", "E", "D"}, "E"}),
    [](const auto& testCase) { return TestName(testCase.param.what); });

// With a single node there is nothing to prune, so even a query far away visits and returns it.
TEST_F(KdTreeTest, OneItemIsTheWholeSearchAndAnEmptyTreeFindsNothing) {
  Tree single = TreeOf(true, {{"Only", {4, 0, 4}}});
  EXPECT_EQ(Names(single.FindClose({-100, 0, 100})), std::vector<std::string>{"Only"});
  EXPECT_EQ(NameOf(single.FindClosest({-100, 0, 100})), "Only");

  Tree empty(false);
  // Callers must be ready for a null result, which an empty tree gives.
  EXPECT_EQ(empty.FindClosest({0, 0, 0}), nullptr);
  EXPECT_TRUE(empty.FindClose({0, 0, 0}).empty());
  EXPECT_EQ(empty.AverageSearchLength(), 0.0f) << "a search of an empty tree counts nothing";
  EXPECT_EQ(empty.AverageSearchDeep(), 0.0f);
}

// Each search sets an average to (new value + 99 x old average) / 100, starting from 0. Lengths 5
// and then 3 give 0.05 and then 0.0795; depths 2 and then 1 give 0.02 and then 0.0298.
TEST_F(KdTreeTest, EachSearchMovesTheAveragesOneHundredthOfTheWay) {
  Tree tree = TreeOf(true, kFiveOnTheFloor);
  // Five nodes visited, E found at depth 2.
  ASSERT_EQ(tree.FindClose({3.2f, 0, -0.9f}).size(), 5u);
  EXPECT_FLOAT_EQ(tree.AverageSearchLength(), 0.05f);
  EXPECT_FLOAT_EQ(tree.AverageSearchDeep(), 0.02f);
  // Three nodes visited, C found at depth 1.
  ASSERT_EQ(NameOf(tree.FindClosest({7, 0, 0})), "C");
  EXPECT_FLOAT_EQ(tree.AverageSearchLength(), (3.0f + 99.0f * 0.05f) / 100.0f);
  EXPECT_FLOAT_EQ(tree.AverageSearchDeep(), (1.0f + 99.0f * 0.02f) / 100.0f);
}

// ---------------------------------------------------------------- insertion order

TEST_F(KdTreeTest, IndexerEnumerationAndListFollowInsertionOrder) {
  // Third hangs left of Second and Second left of First, so a walk taking left children first
  // would list them backwards. The expected order can therefore not come from such a walk.
  Tree tree = TreeOf(true, {{"First", {9, 0, 9}}, {"Second", {-3, 0, 2}}, {"Third", {1, 0, -7}}});
  EXPECT_EQ(tree.Count(), 3);
  EXPECT_FALSE(tree.IsReadOnly());
  std::vector<std::string> indexed;
  indexed.reserve(3);
  for (int i = 0; i < tree.Count(); ++i) indexed.push_back(NameOf(tree[i]));
  std::vector<std::string> enumerated;
  for (Marker* item : tree) enumerated.push_back(NameOf(item));
  const std::vector<std::string> expected = {"First", "Second", "Third"};
  EXPECT_EQ(indexed, expected);
  EXPECT_EQ(enumerated, expected);
  EXPECT_EQ(Names(tree), expected);
}

TEST_F(KdTreeTest, AnIndexOutsideTheItemsFails) {
  Tree tree = TreeOf(false, {{"A", {0, 0, 0}}, {"B", {1, 0, 0}}});
  // With two items, 2 is the first index past the end. The index is signed, so -1 must be refused
  // as well.
  EXPECT_THROW(tree[2], std::out_of_range);
  EXPECT_THROW(tree[-1], std::out_of_range);
  EXPECT_THROW(tree.RemoveAt(2), std::out_of_range);
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"A", "B"})) << "a failed removal removes nothing";
  Tree empty(false);
  EXPECT_THROW(empty[0], std::out_of_range);
}

// ---------------------------------------------------------------- predicates

TEST_F(KdTreeTest, FindAndCountTestItemsInInsertionOrder) {
  // Two names match, Bee and Cat. Bee was inserted first and must be found first, although Cat
  // lies on the left of the tree.
  Tree tree = TreeOf(true, {{"ant", {0, 0, 0}}, {"Bee", {5, 0, 0}}, {"Cat", {-5, 0, 0}}, {"dog", {2, 0, 2}}});
  // The cast is needed because std::isupper is undefined for negative char values.
  const auto capital = [](Marker* item) { return std::isupper(static_cast<unsigned char>(NameOf(item)[0])) != 0; };
  const auto none = [](Marker*) { return false; };
  EXPECT_EQ(NameOf(tree.Find(capital)), "Bee");
  EXPECT_EQ(tree.Find(none), nullptr);
  EXPECT_EQ(tree.CountAll(capital), 2);
  EXPECT_EQ(tree.CountAll(none), 0);
}

TEST_F(KdTreeTest, FindAllBuildsANewTreeOfTheSameKind) {
  // In this tree keep3 hangs below drop at depth 2. Without drop it must rise to depth 1, on the
  // right of keep1, which shows that the result is built by fresh insertions and not copied with a
  // gap.
  Tree tree = TreeOf(true, {{"keep1", {0, 0, 0}}, {"drop", {5, 0, 0}}, {"keep2", {-5, 0, 0}}, {"keep3", {2, 7, 2}}});
  const Tree kept = tree.FindAll([](Marker* item) { return NameOf(item).starts_with("keep"); });
  EXPECT_TRUE(kept.Just2D());
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"keep1", "keep2", "keep3"}));
  EXPECT_EQ(Shape(kept), "keep1:0(keep2:1,keep3:1)");
  EXPECT_EQ(tree.Count(), 4) << "the source tree is unchanged";
}

TEST_F(KdTreeTest, RemoveAllDropsTheMatchesAndRebuildsFromCurrentPositions) {
  std::vector<Marker*> items = PlaceAll({{"A", {0, 0, 0}}, {"x1", {1, 0, 0}}, {"B", {2, 0, 0}}, {"x2", {3, 0, 0}}});
  Tree tree(true);
  tree.AddAll(items);
  // B moves from the right of A to its left before the removal. The tree has not noticed yet, so
  // the shape checked below shows that RemoveAll reads positions again.
  items[2]->transform().setPosition({-2, 0, 0});
  tree.RemoveAll([](Marker* item) { return NameOf(item).starts_with("x"); });
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(Shape(tree), "A:0(B:1,)");
  EXPECT_EQ(NameOf(tree.FindClosest({-2, 0, 0})), "B");
}

// ---------------------------------------------------------------- removal by index

struct RemoveAtCase {
  // The items are A, B and C at x = 5, 3 and 8, so index 0 removes the root, index 1 a leaf in the
  // middle of the order, and index 2 the last item added.
  int index;
  std::vector<std::string> left;
  const char* shape;
};

class KdTreeRemoveAtTest : public KdTreeTest, public ::testing::WithParamInterface<RemoveAtCase> {};

// After the removal the others are placed anew in their old order. Without A, B at x = 3 becomes
// the root and C at 8 goes to its right.
TEST_P(KdTreeRemoveAtTest, RemovingOneItemKeepsTheOrderOfTheOthers) {
  const RemoveAtCase& c = GetParam();
  Tree tree = TreeOf(true, {{"A", {5, 0, 0}}, {"B", {3, 0, 0}}, {"C", {8, 0, 0}}});
  tree.RemoveAt(c.index);
  EXPECT_EQ(tree.Count(), 2);
  EXPECT_EQ(Names(tree), c.left);
  EXPECT_EQ(NameOf(tree[0]), c.left[0]);
  EXPECT_EQ(NameOf(tree[1]), c.left[1]);
  EXPECT_EQ(Shape(tree), c.shape);
  // The chain still ends at the last item: a new one follows it.
  tree.Add(Place("D", {4, 0, 0}));
  // Removing index 2 is the telling case: the end of the order was the removed item itself, so it
  // must move back to B before D can follow.
  EXPECT_EQ(tree.ToList().back(), tree[2]);
  EXPECT_EQ(NameOf(tree[2]), "D");
}

INSTANTIATE_TEST_SUITE_P(Cases, KdTreeRemoveAtTest,
                         ::testing::Values(RemoveAtCase{0, {"B", "C"}, "B:0(,C:1)"},
                                           RemoveAtCase{1, {"A", "C"}, "A:0(,C:1)"},
                                           RemoveAtCase{2, {"A", "B"}, "A:0(B:1,)"}));

// ---------------------------------------------------------------- rebuilds

TEST_F(KdTreeTest, ARebuildKeepsTheOrderAndTakesTheNewPositions) {
  // Inserted by rising x, the items form a chain to the right. C then moves to x = -1, and the
  // rebuild hangs it left of A while B stays on the right.
  std::vector<Marker*> items = PlaceAll({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}, {"C", {2, 0, 0}}});
  Tree tree(true);
  tree.AddAll(items);
  ASSERT_EQ(Shape(tree), "A:0(,B:1(,C:2))");
  items[2]->transform().setPosition({-1, 0, 0});
  EXPECT_EQ(Shape(tree), "A:0(,B:1(,C:2))") << "positions are sampled only at insertion and rebuild";
  tree.UpdatePositions();
  EXPECT_EQ(Shape(tree), "A:0(C:1,B:1)");
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"A", "B", "C"}));
  // Added after a rebuild, to show that the order goes on from C, the last item, wherever C now
  // hangs in the tree.
  tree.Add(Place("D", {0.5f, 0, 0}));
  EXPECT_EQ(Names(tree), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(NameOf(tree[3]), "D");
}

// The path of a search follows the split values sampled at insertion, while distances use where
// the items are now. After a move the two can disagree until the next rebuild.
TEST_F(KdTreeTest, AMovedItemKeepsItsOldPlaceUntilARebuild) {
  std::vector<Marker*> items = PlaceAll({{"Stay", {0, 0, 0}}, {"Mover", {10, 0, 0}}});
  Tree tree(true);
  tree.AddAll(items);
  Transform& mover = items[1]->transform();

  // Mover is now 0.1 from the query and Stay 0.5. The query lies right of Stay, where Mover still
  // hangs, so the search reaches it and finds it nearer.
  mover.setPosition({0.6f, 0, 0});
  EXPECT_EQ(NameOf(tree.FindClosest({0.5f, 0, 0})), "Mover") << "distances read the current position";

  mover.setPosition({-5, 0, 0});
  // Stay is at squared distance 25 and its plane equally far, so the right side is pruned. Mover
  // stands exactly on the query and is still missed.
  EXPECT_EQ(NameOf(tree.FindClosest({-5, 0, 0})), "Stay") << "the search goes left of Stay";
  EXPECT_EQ(Names(tree.FindClose({1, 0, 0})), (std::vector<std::string>{"Stay", "Mover"}))
      << "Mover still hangs on the right of Stay";

  tree.UpdatePositions();
  EXPECT_EQ(Shape(tree), "Stay:0(Mover:1,)");
  EXPECT_EQ(NameOf(tree.FindClosest({-5, 0, 0})), "Mover");
}

TEST_F(KdTreeTest, TheTimedRebuildRunsAtMostRateTimesASecondOfSceneTime) {
  std::vector<Marker*> items = PlaceAll({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}});
  Tree tree(true);
  tree.AddAll(items);
  // A clock of the test's own, so that scene time moves just when BeginFrame is called.
  Time clock;
  const auto moveBTo = [&](float x) { items[1]->transform().setPosition({x, 0, 0}); };

  moveBTo(-1);
  // A rate of 2 means at least 0.5 s between timed rebuilds. The very first call is not held back,
  // even at time 0.
  tree.UpdatePositions(2, clock);  // t = 0: a second after the last rebuild, which counts as at -1 s
  EXPECT_EQ(Shape(tree), "A:0(B:1,)");

  moveBTo(1);
  // The steps of 0.25 s are exact in binary, so the third call comes at exactly 0.5 s and shows
  // that the limit itself is enough for a rebuild.
  clock.BeginFrame(0.25f);
  tree.UpdatePositions(2, clock);  // t = 0.25: within half a second
  EXPECT_EQ(Shape(tree), "A:0(B:1,)");

  clock.BeginFrame(0.25f);
  tree.UpdatePositions(2, clock);  // t = 0.5: half a second has passed
  EXPECT_EQ(Shape(tree), "A:0(,B:1)");

  moveBTo(-1);
  clock.BeginFrame(0.25f);
  // Just 0.25 s after the rebuild at 0.5 s, so B's move is not taken up. Counting from time 0
  // instead would have allowed it.
  tree.UpdatePositions(2, clock);  // t = 0.75: counted from the last rebuild
  EXPECT_EQ(Shape(tree), "A:0(,B:1)");
  tree.UpdatePositions();
  EXPECT_EQ(Shape(tree), "A:0(B:1,)") << "the untimed rebuild is never held back";
}

TEST_F(KdTreeTest, ClearEmptiesTheTreeAndLeavesTheItems) {
  std::vector<Marker*> items = PlaceAll({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}});
  Tree tree(true);
  tree.AddAll(items);
  // The tree is searched before it is cleared, so a search after Clear must not come upon nodes
  // from this one.
  ASSERT_EQ(tree.FindClose({1, 0, 0}).size(), 2u);
  tree.Clear();
  EXPECT_EQ(tree.Count(), 0);
  EXPECT_EQ(tree.begin(), tree.end());
  EXPECT_EQ(tree.Root(), nullptr);
  EXPECT_EQ(tree.FindClosest({1, 0, 0}), nullptr);
  // The tree does not own its items: clearing it leaves their objects, positions and active state
  // as they were.
  EXPECT_EQ(items[1]->transform().position(), (Vec3{1, 0, 0}));
  EXPECT_TRUE(items[1]->gameObject().activeSelf());
  // An item dropped by Clear can be added again, and as the first one it becomes the root at depth
  // 0.
  tree.Add(items[1]);
  EXPECT_EQ(Shape(tree), "B:0");
  EXPECT_EQ(NameOf(tree[0]), "B");
}

// ---------------------------------------------------------------- against a scan

// Light-weight items, so that thousands of them cost no scene objects.
struct Point {
  Vec3 at;
};
// Passed as the tree's second template argument, it tells the tree where an item is, so that items
// need not be components with a transform.
struct PointPosition {
  Vec3 operator()(const Point& point) const { return point.at; }
};

// Leaves out y for a 2-D tree. Both the tree's answer and the scan are measured with this
// function, so the results can be compared without a tolerance.
float SquaredDistance(bool just2D, Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  return d.x * d.x + (just2D ? 0.0f : d.y * d.y) + d.z * d.z;
}

// Gives the largest float for an empty list, so the test needs items left in it.
float NearestByScan(bool just2D, const std::vector<const Point*>& points, Vec3 query) {
  float best = std::numeric_limits<float>::max();
  for (const Point* point : points) best = std::min(best, SquaredDistance(just2D, point->at, query));
  return best;
}

struct ScanCase {
  const char* what;
  bool just2D;
  // With 0 the coordinates are not rounded. With 10, a value of 37.2 becomes 40, and each axis has
  // just 21 possible values.
  float cell;  // coordinates are rounded to it; a coarse cell gives many equal coordinates
};

class KdTreeAgainstScanTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(KdTreeAgainstScanTest, FindClosestIsAsNearAsTheNearestOfAScan) {
  const ScanCase& c = GetParam();
  // The fixed seed makes a failing query come up again on the next run with the same library.
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
  const auto randomPoint = [&] {
    const auto round = [&](float v) { return c.cell > 0.0f ? std::round(v / c.cell) * c.cell : v; };
    return Vec3{round(coordinate(random)), round(coordinate(random)), round(coordinate(random))};
  };
  // Sized once and never grown, because the tree and inTree keep pointers to its elements; a
  // reallocation would leave them dangling.
  std::vector<Point> points(3000);
  for (Point& point : points) point.at = randomPoint();
  // The reference list for the scan. It must hold the same points as the tree, so each change to
  // the one is repeated on the other.
  std::vector<const Point*> inTree;
  KdTree<Point, PointPosition> tree(c.just2D);
  for (Point& point : points) {
    tree.Add(&point);
    inTree.push_back(&point);
  }

  const auto checkQueries = [&](const char* when) {
    // Every fifth query takes the item at its own index, up to 495, so at least 496 items must
    // remain, even after the removal.
    for (int q = 0; q < 500; ++q) {
      // Every fifth query sits on an item, where the answer is at distance 0.
      const Vec3 query = q % 5 == 0 ? inTree[static_cast<size_t>(q)]->at : randomPoint();
      const Point* found = tree.FindClosest(query);
      ASSERT_NE(found, nullptr);
      // Distances are compared and not items. On the coarse grid several points can share a place,
      // and the tree may return a different one from the scan with an equally right answer.
      ASSERT_EQ(SquaredDistance(c.just2D, found->at, query), NearestByScan(c.just2D, inTree, query))
          << when << ", query " << q << " at (" << query.x << ", " << query.y << ", " << query.z << ")";
    }
  };
  checkQueries("as inserted");
  // The points move in place while the tree still holds the old split values. Without the rebuild
  // that follows, searches could go down the wrong side.
  for (Point& point : points) point.at = randomPoint();
  tree.UpdatePositions();
  checkQueries("after every item moved and the tree was rebuilt");
  // Points at exactly x = 0, which the grid cases can have, stay in both the tree and the list.
  const auto west = [](const Point* point) { return point->at.x < 0.0f; };
  tree.RemoveAll(west);
  std::erase_if(inTree, west);
  // Confirms that both lost the same number of points before the scan is used as the measure
  // again.
  ASSERT_EQ(tree.Count(), static_cast<int>(inTree.size()));
  checkQueries("after the western half was removed");
}

// Here what is used as the test name unchanged, so it must be letters and digits with no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, KdTreeAgainstScanTest,
                         ::testing::Values(ScanCase{"flat", true, 0.0f}, ScanCase{"solid", false, 0.0f},
                                           ScanCase{"flatOnAGrid", true, 10.0f},
                                           ScanCase{"solidOnAGrid", false, 10.0f}),
                         [](const auto& testCase) { return std::string(testCase.param.what); });

}  // namespace
}  // namespace fc
