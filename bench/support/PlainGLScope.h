// Plain OpenGL work on the renderer driver's context, kept apart from the driver. The driver sends
// OpenGL only what changed since its last draw, so whatever the plain work changes is given back
// when the scope ends: attributes, client arrays, buffer bindings and the projection and model-view
// matrices. Inside, the projection and model-view are the identity and drawing is untextured, unlit,
// unblended, without depth test, culling or fog.
#pragma once

class PlainGLScope {
public:
    PlainGLScope();
    ~PlainGLScope();
    PlainGLScope(const PlainGLScope&) = delete;
    PlainGLScope& operator=(const PlainGLScope&) = delete;
};
