/*
 * Defines the function pointers listed in Gl.h and fills them through SDL, stopping at the first
 * one it cannot find.
 */
#include "platform/backend/Gl.h"

#include <SDL2/SDL_video.h>

namespace cr::gl {

#define CR_GL_DEFINE(type, name) type name = nullptr;
CR_GL_FUNCTIONS(CR_GL_DEFINE)
#undef CR_GL_DEFINE

bool Load(const char** missing) {
// Pointers loaded before a failure stay set, and later ones are not looked up.
#define CR_GL_LOAD(type, name)                                                   \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));              \
  if (!name) {                                                                   \
    if (missing) *missing = "gl" #name;                                          \
    return false;                                                                \
  }
  CR_GL_FUNCTIONS(CR_GL_LOAD)
#undef CR_GL_LOAD
  return true;
}

}  // namespace cr::gl
