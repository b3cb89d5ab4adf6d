#include "platform/backend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/backend/MeshLod.h"
#include "platform/backend/Shaders.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshOutline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/UiParticleEffect.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace cr {
namespace {

// Towards the key light: above, to the left and in front of a camera looking along +z.
const Vec3 kLightDir = glm::normalize(Vec3(-0.35f, 0.85f, -0.45f));

glm::mat3 NormalMatrix(const Mat4& model) { return glm::transpose(glm::inverse(glm::mat3(model))); }

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

SceneRenderer::SceneRenderer(GpuMeshes& meshes, Textures& textures, StreamBuffer& stream)
    : meshes_(meshes),
      textures_(textures),
      stream_(stream),
      mesh_("mesh", shaders::MeshVertex, shaders::MeshFragment,
            {{"aPosition", 0}, {"aNormal", 1}, {"aUv", 2}, {"aModel", kInstanceModel},
             {"aNormalMatrix", kInstanceNormal}, {"aColor", kInstanceColor}}),
      outline_("outline", shaders::OutlineVertex, shaders::OutlineFragment, {"aPosition", "aNormal", "aUv"}),
      streamed_("stream", shaders::StreamVertex, shaders::StreamFragment, {"aPosition", "aNormal", "aUv", "aColor"}) {
  meshU_ = {mesh_.Uniform("uViewProj"), mesh_.Uniform("uLit")};
}

void SceneRenderer::Draw(Engine& engine, glm::ivec2 screen) {
  drawCalls_ = 0;
  assetsDir_ = engine.config().assetsDir;
  gl::Viewport(0, 0, screen.x, screen.y);
  gl::Disable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  Camera* camera = Camera::main();
  const Color clear = camera ? camera->clearColor : Color(0.1f, 0.1f, 0.12f, 1);
  gl::ClearColor(clear.r, clear.g, clear.b, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!camera) return;

  const Vec4 px = camera->pixelRect();
  gl::Viewport(GLint(px.x), GLint(px.y), GLsizei(px.z), GLsizei(px.w));
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Meshes wind counter-clockwise seen from outside in the world's left-handed axes; the
  // view's flip to GL's right-handed ones turns that clockwise on the screen.
  gl::FrontFace(GL_CW);

  Collect(engine, *camera);
  gl::Disable(GL_BLEND);
  DrawMeshes(opaque_, *camera);
  DrawOutlines(engine, *camera, {int(px.z), int(px.w)});

  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  DrawMeshes(transparent_, *camera);
  gl::Disable(GL_CULL_FACE);
  DrawTrails(engine, *camera);
  DrawParticles(engine, *camera);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_DEPTH_TEST);
  gl::Viewport(0, 0, screen.x, screen.y);
}

void SceneRenderer::Collect(Engine& engine, const Camera& camera) {
  opaque_.clear();
  transparent_.clear();
  const Mat4 view = camera.ViewMatrix();
  MeshCache* cache = engine.System<MeshCache>();
  const float pixelsPerUnit = PixelsPerUnit(camera);
  for (Renderer* r : engine.world().FindComponents<Renderer>()) {
    if (!r->IsVisible()) continue;
    const Mat4 model = r->LocalToWorld();
    const float depth = -(view * model[3]).z;
    const MeshShape shape = ShapeOnScreen(r->Shape(), model, camera, pixelsPerUnit, depth);
    const GpuMesh* mesh = &meshes_.Get(cache ? cache->Get(shape) : r->GetMesh());
    // A built-in mesh is one sub-mesh: each material draws all of it, over the ones
    // before it (a second material shows instead of the first where both are opaque).
    const size_t layers = std::max<size_t>(r->materials.size(), 1);
    for (size_t layer = 0; layer < layers; ++layer) {
      const Material* m = layer < r->materials.size() ? r->materials[layer].get() : nullptr;
      if (m && m->color().a <= 0 && m->IsTransparent()) continue;  // faded out entirely
      Item item{m,
                mesh,
                TextureOf(m),
                !m || m->shader != ShaderKind::Unlit,
                model,
                depth,
                m ? m->RenderQueue() : Material::OpaqueQueue,
                int(layer)};
      (m && m->IsTransparent() ? transparent_ : opaque_).push_back(item);
    }
  }
  // Opaque: by queue, then later materials after earlier ones, then by what can be
  // drawn together. Transparent: by queue, then far to near (a renderer's materials in
  // their order, as the sort is stable).
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.queue, a.layer, a.mesh, a.texture, a.lit) <
           std::tie(b.queue, b.layer, b.mesh, b.texture, b.lit);
  });
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
  });
}

GLuint SceneRenderer::TextureOf(const Material* m) {
  if (m) {
    const std::string path = m->GetTexture("_BaseMap");
    if (!path.empty()) return textures_.Get(assetsDir_ + "/" + path).id;
  }
  return textures_.white().id;
}

void SceneRenderer::DrawMeshes(const std::vector<Item>& items, const Camera& camera) {
  if (items.empty()) return;
  // One instanced draw for each run of items that share a mesh, a texture and lighting.
  instances_.clear();
  for (const Item& it : items) {
    const Color c = it.material ? it.material->color() : Color(1, 1, 1, 1);
    instances_.push_back({it.model, NormalMatrix(it.model), Vec4(c.r, c.g, c.b, c.a)});
  }
  meshes_.UploadInstances(instances_);
  mesh_.Use();
  const Mat4 viewProj = camera.ViewProjectionMatrix();
  gl::UniformMatrix4fv(meshU_.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  mesh_.Set("uLightDir", kLightDir);
  mesh_.Set("uCameraPos", camera.transform().position());
  mesh_.Set("uTexture", 0);
  gl::ActiveTexture(GL_TEXTURE0);
  int boundLit = -1;
  for (size_t first = 0; first < items.size();) {
    const Item& head = items[first];
    size_t end = first + 1;
    while (end < items.size() && items[end].mesh == head.mesh && items[end].texture == head.texture &&
           items[end].lit == head.lit)
      ++end;
    gl::BindTexture(GL_TEXTURE_2D, head.texture);
    if (head.lit != boundLit) {
      gl::Uniform1i(meshU_.lit, head.lit);
      boundLit = head.lit;
    }
    meshes_.DrawInstances(*head.mesh, first, end - first);
    ++drawCalls_;
    first = end;
  }
  gl::BindVertexArray(0);
}

void SceneRenderer::DrawOutlines(Engine& engine, const Camera& camera, glm::ivec2 viewport) {
  const auto outlines = engine.world().FindComponents<MeshOutline>();
  if (outlines.empty()) return;
  outline_.Use();
  outline_.Set("uViewProj", camera.ViewProjectionMatrix());
  outline_.Set("uViewport", Vec2(viewport));
  gl::CullFace(GL_FRONT);
  for (MeshOutline* o : outlines) {
    if (!o->IsActiveAndEnabled()) continue;
    outline_.Set("uWidth", o->width);
    outline_.Set("uColor", ToVec4(o->color));
    for (Renderer* r : o->object()->GetComponentsInChildren<Renderer>()) {
      // Glass around a highlighted thing is seen through, not outlined.
      if (!r->IsVisible() || (r->material() && r->material()->IsTransparent())) continue;
      const GpuMesh& m = meshes_.Get(r->GetMesh());
      const Mat4 model = r->LocalToWorld();
      const glm::mat3 normal = NormalMatrix(model);
      outline_.Set("uModel", model);
      gl::UniformMatrix3fv(outline_.Uniform("uNormalMatrix"), 1, GL_FALSE, &normal[0][0]);
      gl::BindVertexArray(m.vao);
      gl::DrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
  }
  gl::BindVertexArray(0);
  gl::CullFace(GL_BACK);
}

void SceneRenderer::DrawTrails(Engine& engine, const Camera& camera) {
  const Vec3 eye = camera.transform().position();
  vertices_.clear();
  for (TrailRenderer* t : engine.world().FindComponents<TrailRenderer>()) {
    if (!t->IsActiveAndEnabled() || t->points().empty()) continue;
    std::vector<Vec3> path;
    for (const TrailPoint& p : t->points()) path.push_back(p.position);
    const Vec3 head = t->transform().position();
    if (glm::distance(path.back(), head) > 1e-4f) path.push_back(head);
    if (path.size() < 2) continue;
    const Color c = t->material ? t->material->color() : Color(1, 1, 1, 1);
    // A camera-facing ribbon, widest and most opaque at the head.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      auto edge = [&](size_t k) {
        const Vec3 along = path[std::min(k + 1, path.size() - 1)] - path[k > 0 ? k - 1 : 0];
        Vec3 side = glm::cross(along, eye - path[k]);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(0, 1, 0);
        const float f = float(k) / float(path.size() - 1);
        return std::pair{side * (t->width * 0.5f * (0.3f + 0.7f * f)), Vec4(c.r, c.g, c.b, c.a * f)};
      };
      const auto [s0, c0] = edge(i);
      const auto [s1, c1] = edge(i + 1);
      const Vec3 n(0);
      vertices_.insert(vertices_.end(), {{path[i] - s0, n, {0, 0}, c0}, {path[i] + s0, n, {0, 1}, c0},
                                         {path[i + 1] + s1, n, {1, 1}, c1}, {path[i] - s0, n, {0, 0}, c0},
                                         {path[i + 1] + s1, n, {1, 1}, c1}, {path[i + 1] - s1, n, {1, 0}, c1}});
    }
  }
  if (vertices_.empty()) return;
  streamed_.Use();
  streamed_.Set("uViewProj", camera.ViewProjectionMatrix());
  streamed_.Set("uRound", 0);
  stream_.Draw(vertices_, GL_TRIANGLES);
  ++drawCalls_;
}

void SceneRenderer::DrawParticles(Engine& engine, const Camera& camera) {
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  vertices_.clear();
  for (ParticleEffect* e : engine.world().FindComponents<ParticleEffect>()) {
    if (!e->IsActiveAndEnabled() || dynamic_cast<UiParticleEffect*>(e)) continue;
    for (const Particle& p : e->particles()) {
      const float fade = e->lifetime > 0 ? 1 - std::clamp(p.age / e->lifetime, 0.0f, 1.0f) : 1;
      const Vec4 c(p.color.r, p.color.g, p.color.b, p.color.a * std::min(1.0f, fade * 3));
      const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f), n(0);
      vertices_.insert(vertices_.end(), {{p.position - r - u, n, {0, 0}, c}, {p.position + r - u, n, {1, 0}, c},
                                         {p.position + r + u, n, {1, 1}, c}, {p.position - r - u, n, {0, 0}, c},
                                         {p.position + r + u, n, {1, 1}, c}, {p.position - r + u, n, {0, 1}, c}});
    }
  }
  if (vertices_.empty()) return;
  streamed_.Use();
  streamed_.Set("uViewProj", camera.ViewProjectionMatrix());
  streamed_.Set("uRound", 1);
  stream_.Draw(vertices_, GL_TRIANGLES);
  ++drawCalls_;
}

}  // namespace cr
