// CarPaint: shows a rival's paint. The race paints the second material of a car's
// skinned renderer (its paint slot); the renderer draws one material per part, so the
// body panels, plain renderers of their own, take that colour whenever the car is shown.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cr {

class Renderer;
class SkinnedMeshRenderer;

class CarPaint : public Component {
 public:
  Ref<SkinnedMeshRenderer> look;   // its material 1 holds the paint
  std::vector<Ref<Renderer>> panels;

  void OnEnable() override { Apply(); }
  // Copies the paint slot's "_BaseColor" onto every panel's own material.
  void Apply();
};

}  // namespace cr
