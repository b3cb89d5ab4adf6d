// Gl: the OpenGL 3.3 core functions the renderer calls, loaded through SDL once a
// context is current. Only the backend includes this header.
#pragma once

#include <GL/glcorearb.h>

namespace cr::gl {

// The single list behind the declarations below and the definitions and lookups in Gl.cpp, each
// made by passing a different macro as X. The entry for Clear becomes an extern pointer here, a
// null pointer in Gl.cpp, and a lookup of "glClear" in Load. A name must therefore be the exact
// OpenGL name without its "gl", paired with the matching pointer type from glcorearb.h. Adding an
// entry makes that function a requirement, as Load fails when any one is absent. Each line but the
// last needs its trailing backslash, or the list ends early.
#define CR_GL_FUNCTIONS(X)                                                                      \
  X(PFNGLGETSTRINGPROC, GetString)                                                              \
  X(PFNGLGETERRORPROC, GetError)                                                                \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                                          \
  X(PFNGLVIEWPORTPROC, Viewport)                                                                \
  X(PFNGLSCISSORPROC, Scissor)                                                                  \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                                            \
  X(PFNGLCLEARPROC, Clear)                                                                      \
  X(PFNGLENABLEPROC, Enable)                                                                    \
  X(PFNGLDISABLEPROC, Disable)                                                                  \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                              \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                                              \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                              \
  X(PFNGLDEPTHRANGEPROC, DepthRange)                                                            \
  X(PFNGLCOLORMASKPROC, ColorMask)                                                              \
  X(PFNGLCULLFACEPROC, CullFace)                                                                \
  X(PFNGLFRONTFACEPROC, FrontFace)                                                              \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                                          \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                                            \
  X(PFNGLFINISHPROC, Finish)                                                                    \
  X(PFNGLCREATESHADERPROC, CreateShader)                                                        \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                        \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                                                      \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                                          \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                                \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                                        \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                      \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                                        \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                            \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                          \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                                        \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                              \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                                      \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                            \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                                              \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                                              \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                                              \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                                              \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                                            \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                                                \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                                \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                  \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                  \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                            \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                                            \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                                            \
  X(PFNGLBUFFERDATAPROC, BufferData)                                                            \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                                      \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                                      \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                          \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                                          \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                                        \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                                      \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                            \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                                          \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                                          \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                                      \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                            \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                                      \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                      \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                                    \
  X(PFNGLFENCESYNCPROC, FenceSync)                                                              \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync)                                                    \
  X(PFNGLDELETESYNCPROC, DeleteSync)

// `extern` keeps these as declarations, so the files that include this header share the one set of
// pointers defined in Gl.cpp; without it each of them would define its own and linking would fail.
// The pointers are null until Load has filled them, so nothing may be called through them before
// Load has returned true.
#define CR_GL_DECLARE(type, name) extern type name;
// The helper macro is undefined right after use, while CR_GL_FUNCTIONS has to stay defined because
// Gl.cpp expands it twice more. List order is also load order, so when several functions are
// absent, the name reported is the one that comes first in the list.
CR_GL_FUNCTIONS(CR_GL_DECLARE)
#undef CR_GL_DECLARE

// Loads every function from the current context; false (with the missing name in
// `missing`) when one is absent.
bool Load(const char** missing);

}  // namespace cr::gl
