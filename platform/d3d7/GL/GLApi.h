// OpenGL entry points beyond 1.1 that the layer uses, looked up once a context exists
// (internal; only the layer's sources include OpenGL).
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace d3d7 {

struct GLApi {
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTexture = nullptr;
    PFNGLMULTITEXCOORD4FARBPROC MultiTexCoord4f = nullptr;
    PFNGLSECONDARYCOLORPOINTERPROC SecondaryColorPointer = nullptr;
    PFNGLSECONDARYCOLOR3FPROC SecondaryColor3f = nullptr;
    PFNGLPROVOKINGVERTEXPROC ProvokingVertex = nullptr;  // optional
    bool loaded = false;
    GLint maxTextureUnits = 1;
    GLint maxTextureSize = 64;
};

// Looks the entry points up with the current context; false when a required one is missing.
bool LoadGLApi();
const GLApi& GL();

}  // namespace d3d7
