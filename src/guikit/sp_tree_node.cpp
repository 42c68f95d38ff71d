/*
 * Routes messages through a tree of nodes. Upward messages climb through the parents. Downward
 * ones go to the children whose stretch of the split axis the message's area touches. A split lays
 * its children end to end along one axis from its own position, each child's offset being the sum
 * of the extents before it, and places them again whenever its position, a child or an extent
 * changes. Every node records the visibility a ShowObject carries before dispatching it, and a
 * split passes that message to all its children. Children are not owned; a replaced child is
 * hidden and loses its parent.
 */
#include "guikit/sp_tree_node.h"

namespace guikit {

int32_t SPTreeNodeInterface::process_message(MessageInterface& message) {
  // With no parent, an upward message ends here with -1.
  if (dynamic_cast<MessageUp*>(&message)) return parent_ ? parent_->process_message(message) : -1;
  if (auto* show = dynamic_cast<ShowObject*>(&message)) visible_ = show->visible;
  return process_message_down(message);
}

Point SPTreeSplit::child_position(size_t index) const {
  int32_t along = 0;
  // Example: extents 30, 20 and 50 put child 2 at 50 past the split's position; an index past the
  // end gets the total.
  for (size_t i = 0; i < index && i < children_.size(); ++i) along += children_[i].extent;
  Point p = position_;
  if (horizontal_) {
    p.x += along;
  } else {
    p.y += along;
  }
  return p;
}

void SPTreeSplit::set_position(Point point) {
  position_ = point;
  for (size_t i = 0; i < children_.size(); ++i) children_[i].node->set_position(child_position(i));
}

void SPTreeSplit::add_child(SPTreeNodeInterface* child, int32_t extent) {
  if (!child) return;
  children_.push_back(Child{child, extent});
  child->set_parent(this);
  // The new child is placed and told the split's visibility at once, so a child added to a shown
  // split is shown.
  child->set_position(child_position(children_.size() - 1));
  ShowObject show(visible_);
  child->process_message(show);
}

int32_t SPTreeSplit::replace_child(size_t index, SPTreeNodeInterface* child, int32_t extent) {
  if (index >= children_.size() || !child) return -1;
  SPTreeNodeInterface* old = children_[index].node;
  ShowObject hide(false);
  // The old child is hidden before it is let go.
  old->process_message(hide);
  old->set_parent(nullptr);
  children_[index] = Child{child, extent};
  child->set_parent(this);
  // A new extent moves the children after it as well.
  for (size_t i = index; i < children_.size(); ++i) children_[i].node->set_position(child_position(i));
  ShowObject show(visible_);
  child->process_message(show);
  return 0;
}

int32_t SPTreeSplit::set_child_extent(size_t index, int32_t extent) {
  if (index >= children_.size()) return -1;
  children_[index].extent = extent;
  // The child itself keeps its place; only the later ones move.
  for (size_t i = index + 1; i < children_.size(); ++i) children_[i].node->set_position(child_position(i));
  return 0;
}

// The first child whose far edge lies beyond the coordinate, else the last.
size_t SPTreeSplit::child_index_at(int32_t coordinate) const {
  // The 64-bit running edge cannot overflow with large extents. A coordinate before the split's
  // position gives child 0. With extents 30 and 20 from 0, coordinate 29 gives 0, 30 gives 1, and
  // 60 gives the last, 1. On an empty split the result is size() - 1, so callers check for
  // emptiness first.
  int64_t edge = horizontal_ ? position_.x : position_.y;
  for (size_t i = 0; i < children_.size(); ++i) {
    edge += children_[i].extent;
    if (edge > coordinate) return i;
  }
  return children_.size() - 1;
}

ControlInterface* SPTreeSplit::find_control_at(Point point) {
  if (children_.empty()) return nullptr;
  return children_[child_index_at(horizontal_ ? point.x : point.y)].node->find_control_at(point);
}

int32_t SPTreeSplit::process_message_down(MessageInterface& message) {
  auto* down = dynamic_cast<MessageDown*>(&message);
  if (!down || children_.empty()) return -1;
  // Visibility concerns the whole subtree, whatever the area.
  if (dynamic_cast<ShowObject*>(&message)) {
    for (auto& c : children_) c.node->process_message(message);
    return 0;
  }
  const Rect& a = down->area;
  // Right and bottom are exclusive: an area's last pixel is one before them.
  // A point (mouse messages) is its own corner.
  int32_t far_x = a.right > a.left ? a.right - 1 : a.right;
  // Example: area {10, 0, 40, 5} on a horizontal split covers x 10 to 39, so a child starting at
  // 40 is not reached.
  int32_t far_y = a.bottom > a.top ? a.bottom - 1 : a.bottom;
  size_t first = child_index_at(horizontal_ ? a.left : a.top);
  size_t last = child_index_at(horizontal_ ? far_x : far_y);
  // Cleared for each message; a child that calls set_consumed during delivery stops it reaching
  // the later children.
  consumed_ = false;
  for (size_t i = first; i <= last && i < children_.size(); ++i) {
    if (consumed_) break;
    children_[i].node->process_message(message);
  }
  return 0;
}

}  // namespace guikit
