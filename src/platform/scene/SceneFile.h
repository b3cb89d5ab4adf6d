// Scene and template files: JSON under assets/, read through the type registry.
//
//   {"objects": [
//     {"id": 1, "name": "Board", "layer": 0, "active": true,
//      "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "StackManager", "stacks": ["#2", "#3/Cover"]}],
//      "children": [ ...objects... ]},
//     {"template": "templates/stack.json", "id": 2, "name": "Stack 1",
//      "transform": {"position": [1, 0, 0]},
//      "set": {"Stack": {"height": 3}, "Cover/Glass:MeshRenderer": {"enabled": false}}}
//   ]}
//
// Any error names the file, the JSON path of the bad value and what was expected, and
// nothing of the file is kept.
#pragma once

#include <cstddef>
#include <string>

#include "platform/scene/Codec.h"
#include "platform/scene/ObjectTree.h"

namespace cr {

// Far above the largest shipped file (about 30 KiB); a bigger one is damage.
inline constexpr size_t MaxAssetFileBytes = size_t(16) << 20;

// Far above the objects of any shipped scene with its templates (under 1,000): a file
// that makes more, directly or through templates, is refused.
inline constexpr size_t MaxObjectsPerFile = 100000;

// Reads a scene file's objects into a dormant tree. Throws SceneError.
ObjectTree ReadSceneFile(const std::string& fullPath, const std::string& assetsDir);
ObjectTree ReadSceneJson(const Json& doc, ReadContext& ctx);
// One object (plain or a template instance) and its children, into `tree`. `j` is read
// again by ctx.RunFixups() (a template instance's overrides), so it must outlive that.
Object* ReadObject(const Json& j, ObjectTree& tree, Object* parent, ReadContext& ctx);
// The file's JSON. Throws SceneError naming the file when it is missing, not a regular
// file, larger than MaxAssetFileBytes, nested too deep or not valid JSON.
Json LoadJsonFile(const std::string& fullPath);

}  // namespace cr
