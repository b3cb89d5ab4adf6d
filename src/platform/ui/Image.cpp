/*
 * Finds built-in sprites by name for an image, and registers the image's enums and members under
 * text names with the type registry.
 */
#include "platform/ui/Image.h"

#include "platform/scene/TypeRegistry.h"

namespace cr {

bool Image::SetBuiltInSprite(const std::string& name) {
  // Held in a local so that a failed lookup leaves the old sprite.
  auto s = Sprite::BuiltIn(name);
  if (!s) return false;
  sprite = std::move(s);
  return true;
}

CR_REGISTER_TYPES(Image) {
  RegisterEnum<ImageType>(
      "ImageType",
      {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                          {"Vertical", FillMethod::Vertical},
                                          {"Radial360", FillMethod::Radial360}});
  // fillAmount alone goes through its setter, which clamps: 1.5 set by name becomes 1.
  RegisterComponent<Image>("Image")
      .Base<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Property<float>("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount)
      .Field("keepRatio", &Image::keepRatio);
}

}  // namespace cr
