// Shaders: the GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace cr::shaders {

// Meshes: lit (a soft key light, a sky-to-ground fill and a little highlight) or unlit,
// a colour times an optional texture.
inline constexpr const char* MeshVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in mat4 aModel;         // per instance, from here on
in mat3 aNormalMatrix;
in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* MeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  if (uLit == 1) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float key = max(dot(n, uLightDir), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 toEye = normalize(uCameraPos - vWorld);
    float highlight = pow(max(dot(n, normalize(uLightDir + toEye)), 0.0), 40.0) * 0.18;
    base.rgb = base.rgb * (0.38 + 0.22 * sky + 0.5 * key) + vec3(highlight);
  }
  fragColor = base;
}
)";

// Outlines: the mesh's back faces pushed out along their normals by a width in pixels.
inline constexpr const char* OutlineVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
  vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
  vec3 n = mat3(uViewProj) * (uNormalMatrix * aNormal);
  vec2 dir = length(n.xy) > 1e-6 ? normalize(n.xy) : vec2(0.0);
  clip.xy += dir * uWidth * 2.0 / uViewport * clip.w;
  gl_Position = clip;
}
)";

inline constexpr const char* OutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Streamed geometry (trails, particles) in world space, coloured per vertex; particles
// are round, soft-edged dots.
inline constexpr const char* StreamVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* StreamFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uRound;
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (uRound == 1) a = 1.0 - smoothstep(0.7, 1.0, length(vUv * 2.0 - 1.0));
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// UI: quads in screen pixels, with the clip depth of world-space UI in aPosition.z.
// aNormal.xy carries the offset from the element's centre in its own pixels, for the
// rounded, round and radially filled shapes.
inline constexpr const char* UiVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vLocal = aNormal.xy;
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

inline constexpr const char* UiFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uShape;      // 0 plain, 1 rounded rectangle, 2 ellipse
uniform vec2 uHalfSize;  // pixels
uniform float uRadius;   // pixels
uniform int uRadial;     // 1: only the part swept by uFill from uFillStart is shown
uniform float uFill;
uniform float uFillStart;  // radians, counter-clockwise from +x
uniform float uFillSign;   // -1 clockwise, 1 counter-clockwise
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
  float a = 1.0;
  if (uShape == 1) {
    vec2 q = abs(vLocal) - uHalfSize + vec2(uRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    a = clamp(0.5 - d, 0.0, 1.0);
  } else if (uShape == 2) {
    vec2 p = vLocal / max(uHalfSize, vec2(1e-3));
    float d = (length(p) - 1.0) * min(uHalfSize.x, uHalfSize.y);
    a = clamp(0.5 - d, 0.0, 1.0);
  }
  if (uRadial == 1) {
    float angle = atan(vLocal.y, vLocal.x);
    float swept = mod(uFillSign * (angle - uFillStart), TAU) / TAU;
    if (swept > uFill) discard;
  }
  vec4 c = vColor * texture(uTexture, vUv);
  fragColor = vec4(c.rgb, c.a * a);
}
)";

}  // namespace cr::shaders
