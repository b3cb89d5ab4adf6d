/*
 * Builds a full-screen panel in the engine's world on the first error and only changes its text on
 * later ones. The panel is found again by its path each time, so no pointer to it has to stay
 * valid between calls.
 */
#include "LoadErrorScreen.h"

#include <string_view>

#include "platform/loop/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace cr::app {
namespace {

// The log line's own lead, which the screen's heading says already.
constexpr std::string_view SceneNotLoaded = "scene not loaded: ";

// Above every canvas of the game, the frame-rate overlay included.
constexpr int ErrorSortingOrder = 1000;

Text* AddText(Object& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, float size, bool bold) {
  Object* o = Engine::Get().world().NewObject(name, &parent.transform());
  o->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {-96, 0});
  Text* text = o->AddComponent<Text>();
  text->fontSize = size;
  text->bold = bold;
  text->color = Color(1, 1, 1, 1);
  text->alignment = TextAnchor::UpperLeft;
  return text;
}

}  // namespace

void ShowLoadError(const std::string& error) {
  World& world = Engine::Get().world();
  // The path repeats the object names given below; if one changes alone, each error builds another
  // panel.
  Object* label = world.FindByPath("Load Error/Panel/Error");
  Text* shown = label ? label->GetComponent<Text>() : nullptr;
  if (!shown) {
    Object* root = world.NewObject("Load Error");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = ErrorSortingOrder;
    Object* panel = world.NewObject("Panel", &root->transform());
    panel->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel->AddComponent<Image>()->color = Color(0.1f, 0.04f, 0.05f, 0.94f);
    AddText(*panel, "Title", {0, 0.8f}, {1, 0.92f}, 64, true)->SetText("The game cannot go on");
    shown = AddText(*panel, "Error", {0, 0.1f}, {1, 0.78f}, 40, false);
    // Without this the next scene load would take the panel away.
    SceneManager::KeepAcrossSceneLoads(root);
  }
  std::string_view what = error;
  // "scene not loaded: boot" is shown as "boot". The test has to come first, as remove_prefix on a
  // shorter view is undefined; other messages are shown whole.
  if (what.starts_with(SceneNotLoaded)) what.remove_prefix(SceneNotLoaded.size());
  shown->SetText("A scene could not be loaded:\n\n" + std::string(what));
}

}  // namespace cr::app
