/*
 * Registers Text and its anchor enum with the type registry, which is how scene files and bindings
 * reach them by name.
 */
#include "platform/ui/Text.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

CR_REGISTER_TYPES(Text) {
  // The names are matched by string, but the enumerators' order matters to AnchorFraction:
  // LowerCenter is 7, so column 7 % 3 = 1 and row 7 / 3 = 2 give (0.5, 0).
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
  // SetText is also listed as a method, so that a UiBinding can call it with a string argument.
  RegisterComponent<Text>("Text")
      .Base<Graphic>()
      .Property<std::string>("text", &Text::GetText, &Text::SetText)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("wrap", &Text::wrap)
      .Field("bestFit", &Text::bestFit)
      .Field("minFontSize", &Text::minFontSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Method("SetText", &Text::SetText);
}

}  // namespace cr
