// VerticalLayoutGroup: places its active children (those with a RectTransform) top to
// bottom inside its rect, with padding and spacing, in canvas units. Children are
// anchored to the group's top edge; with controlChildWidth they stretch to its width
// minus padding, else keep their width and sit by childAlignment. With
// controlChildHeight a child's height is its LayoutElement's preferredHeight (spare
// height shared out by flexibleHeight when childForceExpandHeight); fitContentHeight
// makes the group as tall as its children (a scroll view's content).
//
// The UiSystem lays out the groups before hit tests and drawing, each only when
// something it reads changed; RebuildAll lays out on demand (after filling a list from
// code).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/TextAnchor.h"

namespace cr {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool controlChildWidth = true;
  bool controlChildHeight = false;
  bool childForceExpandHeight = false;
  bool fitContentHeight = false;

  void Rebuild();
  // Rebuild, unless the group settled (a rebuild changed nothing) and nothing it reads
  // changed since: then a rebuild would change nothing again.
  void RebuildIfChanged();
  // Every active group at or below `root`, the deepest first so that a group that fits
  // its children is sized before its parent places it.
  static void RebuildAll(const Object* root);
  // RebuildIfChanged on each of `groups`, in the order RebuildAll uses.
  static void RebuildChanged(std::vector<VerticalLayoutGroup*> groups);

 private:
  // Everything Rebuild reads and writes, bit for bit.
  void ReadInputs(std::vector<uint32_t>& out) const;
  std::vector<uint32_t> settled_;  // empty: not settled
  std::vector<uint32_t> before_, after_;
};

}  // namespace cr
