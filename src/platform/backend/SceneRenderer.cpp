#include "platform/backend/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <tuple>

#include "platform/backend/DepthLayers.h"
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

// An outline of no width would still draw the mesh's back faces in its colour where the
// mesh is open, so it draws nothing at all.
bool OutlineShows(const MeshOutline& o) { return o.IsActiveAndEnabled() && o.width > 0; }

// The corners of a mesh's bounding box in clip space.
using ClipBox = std::array<Vec4, 8>;
ClipBox BoxInClip(const Mesh& mesh, const Mat4& toClip) {
  ClipBox box;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                 (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                 (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
    box[corner] = toClip * Vec4(p, 1);
  }
  return box;
}

// Whether the box lies wholly beyond one side of the view, so none of it reaches the
// screen.
bool OutsideView(const ClipBox& box) {
  for (int axis = 0; axis < 3; ++axis) {
    bool below = true, above = true;
    for (const Vec4& c : box) {
      below = below && c[axis] < -c.w;
      above = above && c[axis] > c.w;
    }
    if (below || above) return true;
  }
  return false;
}

// Whether the box, on the viewport `px`, falls wholly inside one of the `covered` window
// rects. A box reaching behind the camera projects unbounded, so it never does.
bool Covered(const ClipBox& box, const Vec4& px, const std::vector<UiRect>& covered) {
  if (covered.empty()) return false;
  Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec4& clip : box) {
    if (clip.w < 1e-4f) return false;
    const Vec2 window = Vec2(px.x, px.y) + (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(px.z, px.w);
    lo = glm::min(lo, window);
    hi = glm::max(hi, window);
  }
  return std::any_of(covered.begin(), covered.end(), [&](const UiRect& r) {
    return lo.x >= r.min.x && lo.y >= r.min.y && hi.x <= r.max.x && hi.y <= r.max.y;
  });
}

}  // namespace

SceneRenderer::SceneRenderer(GpuMeshes& meshes, Textures& textures)
    : meshes_(meshes),
      textures_(textures),
      meshPrograms_("mesh", shaders::MeshVertex, shaders::MeshFragment,
                    {{"aPosition", 0},
                     {"aNormal", 1},
                     {"aUv", 2},
                     {"aModel", kInstanceModel},
                     {"aNormalMatrix", kInstanceNormal},
                     {"aColor", kInstanceColor}},
                    {"LIT", "TEXTURED"}),
      outline_("outline", shaders::OutlineVertex, shaders::OutlineFragment, {"aPosition", "aNormal", "aUv"}),
      streamed_("stream", shaders::StreamVertex, shaders::StreamFragment, {"aPosition", "aUv", "aColor"}) {}

void SceneRenderer::Draw(Engine& engine, glm::ivec2 screen, const std::vector<UiRect>& covered,
                         const std::function<void()>& afterClear) {
  drawCalls_ = 0;
  if (assetsDir_ != engine.config().assetsDir) {
    assetsDir_ = engine.config().assetsDir;
    texturesByPath_.clear();
  }
  gl::Viewport(0, 0, screen.x, screen.y);
  gl::Disable(GL_SCISSOR_TEST);
  gl::DepthMask(GL_TRUE);
  Camera* camera = Camera::main();
  const Color clear = camera ? camera->clearColor : Color(0.1f, 0.1f, 0.12f, 1);
  gl::ClearColor(clear.r, clear.g, clear.b, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (afterClear) afterClear();
  if (!camera) return;

  const Vec4 px = camera->pixelRect();
  gl::Viewport(GLint(px.x), GLint(px.y), GLsizei(px.z), GLsizei(px.w));
  gl::DepthRange(kOverlayDepths, 1);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LEQUAL);
  gl::DepthMask(GL_TRUE);
  gl::Enable(GL_CULL_FACE);
  gl::CullFace(GL_BACK);
  // Meshes wind counter-clockwise seen from outside in the world's left-handed axes; the
  // view's flip to GL's right-handed ones turns that clockwise on the screen.
  gl::FrontFace(GL_CW);

  Collect(engine, *camera, covered);
  instances_.clear();
  for (const std::vector<Item>* items : {&opaque_, &transparent_})
    for (const Item& it : *items) instances_.push_back(it.instance);
  meshes_.UploadInstances(instances_);

  gl::ActiveTexture(GL_TEXTURE0);
  gl::Disable(GL_BLEND);
  DrawMeshes(opaque_, 0, *camera);
  DrawOutlines(engine, *camera, {int(px.z), int(px.w)});

  gl::Enable(GL_BLEND);
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl::DepthMask(GL_FALSE);
  DrawMeshes(transparent_, opaque_.size(), *camera);
  gl::Disable(GL_CULL_FACE);
  DrawStreamed(engine, *camera);
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthRange(0, 1);
  gl::BindVertexArray(0);
  gl::Viewport(0, 0, screen.x, screen.y);
}

void SceneRenderer::Collect(Engine& engine, const Camera& camera, const std::vector<UiRect>& covered) {
  opaque_.clear();
  transparent_.clear();
  const Mat4 view = camera.ViewMatrix(), viewProj = camera.ViewProjectionMatrix();
  const Vec4 px = camera.pixelRect();
  MeshCache* cache = engine.System<MeshCache>();
  const float pixelsPerUnit = PixelsPerUnit(camera);
  for (Renderer* r : engine.world().FindComponents<Renderer>()) {
    if (!r->IsVisible()) continue;
    const Mat4 model = r->LocalToWorld();
    const float depth = -(view * model[3]).z;
    const MeshShape shape = ShapeOnScreen(r->Shape(), model, camera, pixelsPerUnit, depth);
    const std::shared_ptr<const Mesh> shaped = cache ? cache->Get(shape) : r->GetMesh();
    const ClipBox box = BoxInClip(*shaped, viewProj * model);
    if (OutsideView(box) || Covered(box, px, covered)) continue;
    const GpuMesh* mesh = &meshes_.Get(shaped);
    const glm::mat3 normal = NormalMatrix(model);
    // A built-in mesh is one sub-mesh: each material draws all of it, over the ones
    // before it (a second material shows instead of the first where both are opaque).
    const size_t layers = std::max<size_t>(r->materials.size(), 1);
    for (size_t layer = 0; layer < layers; ++layer) {
      const Material* m = layer < r->materials.size() ? r->materials[layer].get() : nullptr;
      const Color c = m ? m->color() : Color(1, 1, 1, 1);
      if (m && c.a <= 0 && m->IsTransparent()) continue;  // faded out entirely
      const Item item{mesh,
                      TextureOf(m),
                      !m || m->shader != ShaderKind::Unlit,
                      m ? m->RenderQueue() : Material::OpaqueQueue,
                      int(layer),
                      depth,
                      {model, normal, ToVec4(c)}};
      (m && m->IsTransparent() ? transparent_ : opaque_).push_back(item);
    }
  }
  // Opaque: by queue, then later materials after earlier ones, then by what can be
  // drawn together, nearest first (see OrderRunsNearestFirst). Transparent: by queue,
  // then far to near (a renderer's materials in their order, as the sort is stable).
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    return std::tie(a.queue, a.layer, a.mesh, a.texture, a.lit, a.depth) <
           std::tie(b.queue, b.layer, b.mesh, b.texture, b.lit, b.depth);
  });
  OrderRunsNearestFirst();
  std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.depth > b.depth;
  });
}

void SceneRenderer::OrderRunsNearestFirst() {
  // Within a queue and material layer, the runs that draw together go by their nearest
  // instance. A pixel a nearer mesh has already covered then fails the depth test before
  // it is shaded. Where two opaque meshes overlap the nearer shows either way; only
  // faces at exactly the same depth could come out the other way round.
  runs_.clear();
  for (size_t begin = 0; begin < opaque_.size();) {
    const Item& head = opaque_[begin];
    size_t end = begin + 1;
    while (end < opaque_.size() && opaque_[end].queue == head.queue && opaque_[end].layer == head.layer &&
           head.DrawsWith(opaque_[end]))
      ++end;
    runs_.push_back({begin, end});
    begin = end;
  }
  if (runs_.size() < 2) return;
  std::stable_sort(runs_.begin(), runs_.end(), [&](const Run& a, const Run& b) {
    const Item &x = opaque_[a.begin], &y = opaque_[b.begin];
    return std::tie(x.queue, x.layer, x.depth) < std::tie(y.queue, y.layer, y.depth);
  });
  reordered_.clear();
  for (const Run& r : runs_) reordered_.insert(reordered_.end(), opaque_.begin() + r.begin, opaque_.begin() + r.end);
  opaque_.swap(reordered_);
}

GLuint SceneRenderer::TextureOf(const Material* m) {
  const TexturePath* t = m ? m->textures.Find("_BaseMap") : nullptr;
  if (!t || t->path.empty()) return textures_.white().id;
  auto it = texturesByPath_.find(t->path);
  if (it == texturesByPath_.end())
    it = texturesByPath_.emplace(t->path, textures_.Get(assetsDir_ + "/" + t->path).id).first;
  return it->second;
}

void SceneRenderer::DrawMeshes(const std::vector<Item>& items, size_t first, const Camera& camera) {
  // One instanced draw for each run of items that share a mesh, a texture and lighting.
  const GlProgram* used = nullptr;
  GLuint boundTexture = 0;
  for (size_t begin = 0; begin < items.size();) {
    const Item& head = items[begin];
    size_t end = begin + 1;
    while (end < items.size() && head.DrawsWith(items[end])) ++end;
    // Untextured meshes skip the texture fetch, the dearest part of a software pixel.
    const bool textured = head.texture != textures_.white().id;
    GlProgram& program = meshPrograms_.Get((head.lit ? 1u : 0u) | (textured ? 2u : 0u));
    if (&program != used) {
      program.Use();
      program.Set("uViewProj", camera.ViewProjectionMatrix());
      program.Set("uLightDir", kLightDir);
      program.Set("uCameraPos", camera.transform().position());
      program.Set("uTexture", 0);
      used = &program;
    }
    if (textured && head.texture != boundTexture) {
      gl::BindTexture(GL_TEXTURE_2D, head.texture);
      boundTexture = head.texture;
    }
    meshes_.DrawInstances(*head.mesh, first + begin, end - begin);
    ++drawCalls_;
    begin = end;
  }
}

void SceneRenderer::DrawOutlines(Engine& engine, const Camera& camera, glm::ivec2 viewport) {
  const auto outlines = engine.world().FindComponents<MeshOutline>();
  if (outlines.empty()) return;
  outline_.Use();
  outline_.Set("uViewProj", camera.ViewProjectionMatrix());
  outline_.Set("uViewport", Vec2(viewport));
  gl::CullFace(GL_FRONT);
  for (MeshOutline* o : outlines) {
    if (!OutlineShows(*o)) continue;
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

void SceneRenderer::DrawStreamed(Engine& engine, const Camera& camera) {
  vertices_.clear();
  const size_t trailVertices = AddTrails(engine, camera);
  AddParticles(engine, camera);
  if (vertices_.empty()) return;
  stream_.Upload(vertices_.data(), vertices_.size() * sizeof(StreamVertex));
  stream_.BindVertices();
  streamed_.Use();
  streamed_.Set("uViewProj", camera.ViewProjectionMatrix());
  if (trailVertices > 0) {
    streamed_.Set("uRound", 0);
    gl::DrawArrays(GL_TRIANGLES, 0, GLsizei(trailVertices));
    ++drawCalls_;
  }
  if (vertices_.size() > trailVertices) {
    streamed_.Set("uRound", 1);
    gl::DrawArrays(GL_TRIANGLES, GLint(trailVertices), GLsizei(vertices_.size() - trailVertices));
    ++drawCalls_;
  }
}

size_t SceneRenderer::AddTrails(Engine& engine, const Camera& camera) {
  const Vec3 eye = camera.transform().position();
  for (TrailRenderer* t : engine.world().FindComponents<TrailRenderer>()) {
    if (!t->IsActiveAndEnabled() || t->points().empty()) continue;
    path_.clear();
    for (const TrailPoint& p : t->points()) path_.push_back(p.position);
    const Vec3 head = t->transform().position();
    if (glm::distance(path_.back(), head) > 1e-4f) path_.push_back(head);
    if (path_.size() < 2) continue;
    const Color c = t->material ? t->material->color() : Color(1, 1, 1, 1);
    // A camera-facing ribbon, widest and most opaque at the head.
    for (size_t i = 0; i + 1 < path_.size(); ++i) {
      auto edge = [&](size_t k) {
        const Vec3 along = path_[std::min(k + 1, path_.size() - 1)] - path_[k > 0 ? k - 1 : 0];
        Vec3 side = glm::cross(along, eye - path_[k]);
        side = glm::length(side) > 1e-6f ? glm::normalize(side) : Vec3(0, 1, 0);
        const float f = float(k) / float(path_.size() - 1);
        return std::pair{side * (t->width * 0.5f * (0.3f + 0.7f * f)), Vec4(c.r, c.g, c.b, c.a * f)};
      };
      const auto [s0, c0] = edge(i);
      const auto [s1, c1] = edge(i + 1);
      vertices_.insert(vertices_.end(), {{path_[i] - s0, {0, 0}, c0},
                                         {path_[i] + s0, {0, 1}, c0},
                                         {path_[i + 1] + s1, {1, 1}, c1},
                                         {path_[i] - s0, {0, 0}, c0},
                                         {path_[i + 1] + s1, {1, 1}, c1},
                                         {path_[i + 1] - s1, {1, 0}, c1}});
    }
  }
  return vertices_.size();
}

void SceneRenderer::AddParticles(Engine& engine, const Camera& camera) {
  const Vec3 right = camera.transform().right(), up = camera.transform().up();
  for (ParticleEffect* e : engine.world().FindComponents<ParticleEffect>()) {
    if (!e->IsActiveAndEnabled() || dynamic_cast<UiParticleEffect*>(e)) continue;
    for (const Particle& p : e->particles()) {
      const float fade = e->lifetime > 0 ? 1 - std::clamp(p.age / e->lifetime, 0.0f, 1.0f) : 1;
      const Vec4 c(p.color.r, p.color.g, p.color.b, p.color.a * std::min(1.0f, fade * 3));
      const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      vertices_.insert(vertices_.end(), {{p.position - r - u, {0, 0}, c},
                                         {p.position + r - u, {1, 0}, c},
                                         {p.position + r + u, {1, 1}, c},
                                         {p.position - r - u, {0, 0}, c},
                                         {p.position + r + u, {1, 1}, c},
                                         {p.position - r + u, {0, 1}, c}});
    }
  }
}

}  // namespace cr
