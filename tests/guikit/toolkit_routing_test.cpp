/*
 * Checks how SPTreeSplit and its container variants pass messages to their children. Downward
 * Redraw areas reach every child they overlap along the split axis, and a MouseMove point reaches
 * one child. Children are placed one after another from the split's position by their extents, and
 * ShowObject visibility spreads through nested splits. Upward messages climb from a leaf through
 * its parents to the top handler. RecordingNode leaves log each delivery, and the helpers read
 * that log in order.
 */
#include <gtest/gtest.h>

#include "guikit/memory_rendering_buffer.h"
#include "guikit/sp_tree_node.h"
#include "toolkit_recording_node.h"

using namespace guikit;
using guikit_test::Delivery;
using guikit_test::RecordingHandler;
using guikit_test::RecordingNode;

namespace {

// Keeps log order, so tests can compare the exact sequence of children reached.
std::vector<std::string> names_of_kind(const std::vector<Delivery>& log, const std::string& kind) {
  std::vector<std::string> out;
  for (const auto& d : log)
    if (d.kind == kind) out.push_back(d.node);
  return out;
}

// Three children side by side: a [10, 110), b [110, 160), c [160, 230).
struct RowTree {
  std::vector<Delivery> log;
  SPTreeSplit split{true};
  RecordingNode a{"a", &log}, b{"b", &log}, c{"c", &log};
  MemoryRenderingBuffer buffer{8, 8};
  RowTree() {
    split.set_position(Point{10, 5});
    split.add_child(&a, 100);
    split.add_child(&b, 50);
    split.add_child(&c, 70);
    // Clears anything that building the tree logged, so each query sees only its own deliveries.
    log.clear();
  }
  std::vector<std::string> redraw(const Rect& area) {
    log.clear();
    Redraw r(area, buffer);
    // A split with children is expected to report the redraw as handled, with 0.
    EXPECT_EQ(0, split.process_message(r));
    return names_of_kind(log, "redraw");
  }
  std::vector<std::string> point(int32_t x, int32_t y) {
    log.clear();
    MouseMove m(x, y);
    split.process_message(m);
    return names_of_kind(log, "move");
  }
};

}  // namespace

// Areas reach every child they span, in order (right edges exclusive); a point
// goes to one child, an edge belonging to the next, and beyond either end to the
// first child whose far edge lies beyond it, else the last.
TEST(ToolkitSplitRouting, AreasReachEveryChildTheySpanAndPointsOne) {
  RowTree t;
  const struct {
    Rect area;
    std::vector<std::string> reached;
  } areas[] = {{{50, 0, 120, 40}, {"a", "b"}}, {{115, 0, 150, 40}, {"b"}}, {{0, 0, 400, 40}, {"a", "b", "c"}},
               {{10, 0, 110, 40}, {"a"}},      {{110, 0, 161, 40}, {"b", "c"}}};
  // {10, 110} reaches only a because 110 is where b starts; {110, 161} reaches c because 161
  // passes c's start at 160.
  for (const auto& c : areas) EXPECT_EQ(c.reached, t.redraw(c.area)) << c.area.left << ".." << c.area.right;
  const struct {
    int32_t x;
    const char* child;
  } points[] = {{109, "a"}, {110, "b"}, {160, "c"}, {-50, "a"}, {900, "c"}};
  // -50 lies before every child and goes to a, whose far edge is beyond it; 900 lies past every
  // far edge and goes to the last child, c.
  for (const auto& p : points) EXPECT_EQ(std::vector<std::string>{p.child}, t.point(p.x, 0)) << p.x;
  SPTreeSplit empty(true);
  Redraw r(Rect{0, 0, 4, 4}, t.buffer);
  EXPECT_EQ(-1, empty.process_message(r)) << "a split without children answers not handled";
}

TEST(ToolkitSplitRouting, PositionsFollowTheExtentsAlongTheAxis) {
  std::vector<Delivery> log;
  SPTreeSplit column(false);
  RecordingNode a{"a", &log}, b{"b", &log}, c{"c", &log};
  column.add_child(&a, 30);
  column.add_child(&b, 20);
  // The position is set after two children were added, yet a and b are still placed from y 100, so
  // existing children follow the new position.
  column.set_position(Point{7, 100});
  column.add_child(&c, 5);
  auto positions = [](std::initializer_list<const RecordingNode*> nodes) {
    std::vector<std::pair<int32_t, int32_t>> at;
    for (const RecordingNode* n : nodes) at.emplace_back(n->get_position().x, n->get_position().y);
    return at;
  };
  using At = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(positions({&a, &b, &c}), (At{{7, 100}, {7, 130}, {7, 150}}));
  // A replaced child with another extent moves the ones after it.
  RecordingNode d{"d", &log};
  // Replacing the 30-pixel child with a 10-pixel one pulls b up to 110 and c to 130.
  EXPECT_EQ(0, column.replace_child(0, &d, 10));
  EXPECT_EQ(positions({&d, &b, &c}), (At{{7, 100}, {7, 110}, {7, 130}}));
  EXPECT_EQ(nullptr, a.get_parent());
  EXPECT_EQ(&column, d.get_parent());
  // Index 3 is past the three children, so the replacement is refused.
  EXPECT_EQ(-1, column.replace_child(3, &a, 1));
}

TEST(ToolkitSplitRouting, ShowObjectReachesTheWholeTreeAndContainersPassTheirVisibility) {
  std::vector<Delivery> log;
  BackgroundSplit root(true);
  BackgroundSplit inner(false);
  RecordingNode a{"a", &log}, b{"b", &log}, c{"c", &log};
  inner.add_child(&b, 10);
  inner.add_child(&c, 10);
  EXPECT_FALSE(b.is_visible());
  root.add_child(&a, 50);
  root.add_child(&inner, 50);
  // Children of a split that was never shown stay hidden, even after they are nested into the
  // root.
  EXPECT_FALSE(c.is_visible());

  ShowObject show(true);
  root.process_message(show);
  const SPTreeNodeInterface* tree[] = {&root, &a, &inner, &b, &c};
  for (const SPTreeNodeInterface* n : tree) EXPECT_TRUE(n->is_visible());

  // Added to a visible split, a node is shown at once; replaced, it is hidden.
  RecordingNode d{"d", &log};
  inner.add_child(&d, 10);
  EXPECT_TRUE(d.is_visible());
  RecordingNode e{"e", &log};
  // Index 2 is d, after b and c.
  inner.replace_child(2, &e, 10);
  EXPECT_FALSE(d.is_visible());
  EXPECT_TRUE(e.is_visible());

  ShowObject hide(false);
  root.process_message(hide);
  EXPECT_FALSE(a.is_visible());
  EXPECT_FALSE(e.is_visible());
}

TEST(ToolkitSplitRouting, UpwardMessagesClimbToTheTopHandler) {
  std::vector<Delivery> log;
  RecordingHandler top(&log, "top");
  CtrlGroupSplit root(true);
  CtrlGroupSplit inner(false);
  RecordingNode leaf{"leaf", &log};
  inner.add_child(&leaf, 10);
  root.add_child(&inner, 10);

  TextInputStop orphan(true);
  // The climb goes leaf, inner, root; with no handler above root it fails.
  EXPECT_EQ(-1, leaf.send_up(orphan)) << "without a top handler the climb ends in -1";

  root.set_parent(&top);
  MenuStop stop;
  log.clear();
  EXPECT_EQ(0, leaf.send_up(stop));
  ASSERT_EQ(1u, log.size());
  EXPECT_EQ("top", log[0].node);
  // RecordingNode has no kind for MenuStop, so the top handler logs it as other.
  EXPECT_EQ("other", log[0].kind);
}
