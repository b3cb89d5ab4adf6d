// Shaders: the GLSL 3.30 sources of the renderer's programs.
#pragma once

namespace cr::shaders {

// Meshes: LIT (a soft key light, a sky-to-ground fill and a little highlight) or unlit,
// a colour times a texture when TEXTURED; one program for each (see ProgramVariants).
// Faces are culled from behind, so only their fronts are lit.
inline constexpr const char* MeshVertex = R"(#version 330 core
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in mat4 aModel;         // per instance, from here on
in mat3 aNormalMatrix;
in vec4 aColor;
uniform mat4 uViewProj;
#ifdef LIT
uniform vec3 uLightDir;
uniform vec3 uCameraPos;
out vec3 vNormal;
out vec3 vHalf;  // between the light and the eye: the highlight's direction
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vColor = aColor;
#ifdef LIT
  // The soft light changes slowly over a face: worked out at the corners, lit over it.
  vec3 n = normalize(aNormalMatrix * aNormal);
  float key = max(dot(n, uLightDir), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vColor.rgb *= 0.38 + 0.22 * sky + 0.5 * key;
  vNormal = n;
  vHalf = uLightDir + normalize(uCameraPos - world.xyz);
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* MeshFragment = R"(#version 330 core
in vec4 vColor;
#ifdef LIT
in vec3 vNormal;
in vec3 vHalf;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#endif
#ifdef LIT
  // The highlight is tight, so it is worked out for each pixel; the 40th power by
  // squaring, as a software pow is an exp and a log a pixel.
  float h = max(dot(normalize(vNormal), normalize(vHalf)), 0.0);
  float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h32 = h8 * h8 * h8 * h8;
  base.rgb += vec3(h32 * h8 * 0.18);
#endif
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
// aLocal is the offset from the element's centre in its own pixels, for the rounded,
// round and radially filled shapes; each quad carries its shape and fill (UiVertex).
inline constexpr const char* UiVertex = R"(#version 330 core
in vec3 aPosition;
in vec2 aLocal;
in vec2 aUv;
in vec4 aColor;
in vec4 aShape;
in vec4 aFill;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
flat out vec4 vColor;  // one colour a quad: nothing to interpolate
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPosition.xy / uScreen * 2.0 - 1.0, aPosition.z, 1.0);
}
)";

// Compiled once for each kind of quad drawn (UiRenderer's features): ROUNDED and
// ELLIPSE edges by a signed distance, a RADIAL fill mask, TEXT coverage from the atlas
// or a PICTURE's colours.
inline constexpr const char* UiFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;  // (unused), corner radius, half size (pixels)
flat in vec4 vFill;   // radial amount, start (radians from +x), sign (-1 clockwise), texture
uniform sampler2D uTexture;
uniform sampler2D uText;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
  float a = 1.0;
#ifdef ELLIPSE
  vec2 p = vLocal / max(vShape.zw, vec2(1e-3));
  a = clamp(0.5 - (length(p) - 1.0) * min(vShape.z, vShape.w), 0.0, 1.0);
#endif
#ifdef ROUNDED
  vec2 q = abs(vLocal) - vShape.zw + vec2(vShape.y);
  a = clamp(0.5 - (length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.y), 0.0, 1.0);
#endif
#ifdef RADIAL
  float swept = mod(vFill.z * (atan(vLocal.y, vLocal.x) - vFill.y), TAU) / TAU;
  if (swept > vFill.x) discard;
#endif
  vec4 c = vColor;
#ifdef TEXT
  c.a *= texture(uText, vUv).r;
#endif
#ifdef PICTURE
  c *= texture(uTexture, vUv);
#endif
  fragColor = vec4(c.rgb, c.a * a);
}
)";

}  // namespace cr::shaders
