/*
 * Checks menu nodes: id numbering on construction, copy and assignment; flattening a tree into
 * entries for the platform menu; lookup by id; and showing a menu through the offscreen window.
 * The window's headless menu picks the id set by choose_next, and only that item's listener runs,
 * unless the item is grayed. CountingListener counts on_select calls so each test can see which
 * item fired.
 */
#include <gtest/gtest.h>

#include "guikit/headless/offscreen_window.h"
#include "guikit/menu_nodes.h"
#include "guikit/messages.h"

using namespace guikit;

namespace {

class CountingListener : public MenuListenerInterface {
 public:
  void on_select() override { ++selected; }
  void set_item(MenuItem* item) override { item_ = item; }
  MenuItem* get_item() const override { return item_; }
  int selected = 0;

 private:
  MenuItem* item_ = nullptr;
};

}  // namespace

// A copy takes the next fresh id but keeps the label. Assignment keeps the target's own id.
TEST(MenuIds, ItemsAndTheirCopiesTakeConsecutiveIds) {
  MenuItem a("a");
  MenuItem b("b");
  EXPECT_EQ(a.get_id() + 1, b.get_id());
  MenuItem copy(a);
  EXPECT_EQ(b.get_id() + 1, copy.get_id());
  EXPECT_EQ("a", copy.get_label());
  MenuItem assigned("z");
  int32_t id = assigned.get_id();
  assigned = b;
  EXPECT_EQ(id, assigned.get_id()) << "assignment copies contents, not identity";
}

// add_child returns the new child count, 1 and then 6. Item text is cut to 127 characters. A
// labelled delimiter becomes "--- " plus the label plus a space, so 130 L's fit as 123. The
// submenu is opened by a kind-3 entry, its items sit one level deeper, and a kind-4 entry closes
// it.
TEST(MenuTree, FlattenedTextsFollowThePlatformRules) {
  MenuList root;
  MenuItem plain("Load bank");
  MenuItem grey(std::string(200, 'w'));
  grey.set_grayed(true);
  grey.set_checked(true);
  MenuDelimiter line;
  MenuDelimiter word("MIDI");
  MenuDelimiter long_label(std::string(130, 'L'));
  MenuList sub("Ports");
  MenuItem inner("In 1");
  sub.add_child(&inner);
  EXPECT_EQ(1u, root.add_child(&plain));
  root.add_child(&grey);
  root.add_child(&line);
  root.add_child(&word);
  root.add_child(&long_label);
  EXPECT_EQ(6u, root.add_child(&sub));

  // kind, depth, greyed and checked marks, text; long labels are cut and not padded.
  std::vector<std::string> got;
  for (const MenuEntry& m : flatten_menu(root)) {
    got.push_back(std::to_string(m.kind) + std::to_string(m.depth) + (m.grayed ? "g" : "") + (m.checked ? "c" : "") +
                  " " + m.text);
  }
  const std::vector<std::string> want = {"00 Load bank", "00gc " + std::string(127, 'w'), "10 ", "20g --- MIDI ",
                                         "20g --- " + std::string(123, 'L'), "30 Ports", "01 In 1", "40 "};
  EXPECT_EQ(want, got);
  EXPECT_EQ(plain.get_id(), flatten_menu(root)[0].id);

  EXPECT_EQ(&inner, find_menu_item(root, inner.get_id()));
  EXPECT_EQ(nullptr, find_menu_item(root, inner.get_id() + 1000));
  root.remove_all();
  EXPECT_EQ(0u, root.get_child_count());
}

// A show with nothing chosen, or with a grayed item chosen, runs no listener and still answers 0.
// All three shows are counted. An empty list shows no entries, a null root answers -1, and
// MenuStop answers 0.
TEST(MenuShow, ChoosingByIdCallsOnlyThatItemsListener) {
  OffscreenWindow w(Size{50, 50});
  MenuList root;
  MenuList sub("more");
  MenuItem a("a"), b("b"), grey("grey");
  grey.set_grayed(true);
  CountingListener la, lb, lg;
  a.set_listener(&la);
  b.set_listener(&lb);
  grey.set_listener(&lg);
  root.add_child(&a);
  root.add_child(&sub);
  sub.add_child(&b);
  sub.add_child(&grey);

  w.menu().choose_next(b.get_id());
  MenuRequest req(&root, 0, 0);
  EXPECT_EQ(0, w.process_message(req));
  EXPECT_EQ(0, la.selected);
  EXPECT_EQ(1, lb.selected);

  // Nothing chosen (escape), then a grayed item: no listener runs.
  EXPECT_EQ(0, w.process_message(req));
  w.menu().choose_next(grey.get_id());
  EXPECT_EQ(0, w.process_message(req));
  EXPECT_EQ(1, lb.selected);
  EXPECT_EQ(0, lg.selected);
  EXPECT_EQ(3, w.menu().get_show_count());

  MenuList empty;
  MenuRequest none(&empty);
  EXPECT_EQ(0, w.process_message(none));
  EXPECT_TRUE(w.menu().get_last_entries().empty());
  MenuRequest broken(nullptr);
  EXPECT_EQ(-1, w.process_message(broken));
  MenuStop stop;
  EXPECT_EQ(0, w.process_message(stop));
}
