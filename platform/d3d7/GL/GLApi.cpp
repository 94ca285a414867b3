/*
 * Fetches the OpenGL functions newer than 1.1 through SDL and keeps them in one table shared by
 * the whole layer. LoadGLApi must succeed with a context current before the pointers read through
 * GL() can be called. The table is filled in a local copy and published only when every required
 * function was found, so a failed attempt leaves the shared one untouched and can be repeated.
 */
#include "platform/d3d7/GL/GLApi.h"

#include <SDL.h>

namespace d3d7 {

namespace {

GLApi g_api;
bool g_bLoaded = false;

template <class Fn>
bool Load(Fn& fn, const char* name, const char* fallback = nullptr)
{
    // The extension name is tried only when the core name gives null, so the core function wins
    // where both exist.
    fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
    if (!fn && fallback)
        fn = reinterpret_cast<Fn>(SDL_GL_GetProcAddress(fallback));
    return fn != nullptr;
}

}  // namespace

bool LoadGLApi()
{
    // After one success the pointers stay for the life of the program; later contexts do not
    // refresh them.
    if (g_bLoaded)
        return true;
    GLApi api;
    bool ok = true;
    ok &= Load(api.GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT");
    ok &= Load(api.DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT");
    ok &= Load(api.BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT");
    ok &= Load(api.FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT");
    ok &= Load(api.FramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT");
    ok &= Load(api.CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
    ok &= Load(api.GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT");
    ok &= Load(api.DeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT");
    ok &= Load(api.BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT");
    ok &= Load(api.RenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT");
    ok &= Load(api.BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT");
    ok &= Load(api.ActiveTexture, "glActiveTexture", "glActiveTextureARB");
    ok &= Load(api.ClientActiveTexture, "glClientActiveTexture", "glClientActiveTextureARB");
    ok &= Load(api.MultiTexCoord4f, "glMultiTexCoord4f", "glMultiTexCoord4fARB");
    ok &= Load(api.SecondaryColorPointer, "glSecondaryColorPointer", "glSecondaryColorPointerEXT");
    ok &= Load(api.SecondaryColor3f, "glSecondaryColor3f", "glSecondaryColor3fEXT");
    if (!ok)
        return false;
    // The result is ignored because this entry is optional: it may stay null, and
    // GLState::ProvokingFirstVertex tests for that.
    Load(api.ProvokingVertex, "glProvokingVertex", "glProvokingVertexEXT");
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &api.maxTextureUnits);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &api.maxTextureSize);
    api.loaded = true;
    g_api = api;
    g_bLoaded = true;
    return true;
}

// Before a successful load this returns null pointers with the defaults of 1 unit and 64 texels.
const GLApi& GL()
{
    return g_api;
}

}  // namespace d3d7
