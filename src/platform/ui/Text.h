// Text: a string drawn in its rect, in a colour, size and alignment. The font is named
// (the renderer maps names to font files; DejaVu Sans is the game's one font). Text does
// not take pointer hits unless asked, so labels never block what is below them.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace cr {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font = "DejaVuSans";
  float fontSize = 36;  // canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = true;      // break lines at the rect's width
  bool bestFit = false;  // shrink to fit the rect, down to minFontSize
  float minFontSize = 12;
  float lineSpacing = 1;

  const std::string& GetText() const { return text; }
  void SetText(std::string value) { text = std::move(value); }
};

}  // namespace cr
