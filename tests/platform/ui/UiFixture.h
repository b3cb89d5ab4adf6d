// A headless engine with helpers that build canvases, rects and controls from code, and
// a Recorder component whose registered methods note each call, for binding targets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"

namespace cr {

class Recorder : public Component {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void SetFlag(bool on) { calls.push_back(std::string("SetFlag ") + (on ? "true" : "false")); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
};

class UiFixture : public ::testing::Test {
 protected:
  // At the screen's size, so canvas units are pixels unless a test says otherwise.
  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    Object* o = h.world().NewObject(name);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->referenceResolution = {float(Screen::width()), float(Screen::height())};
    return c;
  }
  // A rect with its pivot at the centre, placed by its centre from the parent's bottom
  // left corner.
  RectTransform* MakeRect(const std::string& name, Object* parent, Vec2 center, Vec2 size) {
    Object* o = h.world().NewObject(name, &parent->transform());
    auto* rt = o->AddComponent<RectTransform>();
    rt->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, center, size);
    return rt;
  }
  Button* MakeButton(const std::string& name, Object* parent, Vec2 center, Vec2 size = {100, 100}) {
    RectTransform* rt = MakeRect(name, parent, center, size);
    auto* image = rt->object()->AddComponent<Image>();
    auto* b = rt->object()->AddComponent<Button>();
    b->targetGraphic = image;
    b->onClick.Subscribe([this, name] { clicks.push_back(name); });
    return b;
  }
  void Tap(Vec2 p) {
    Input::QueueTap(p);
    h.Step(2);
  }

  testing::Harness h{CELLRALLY_TEST_DATA_DIR};
  std::vector<std::string> clicks;
};

}  // namespace cr
