// Root class of the game library: a virtual destructor and a count of live instances.
#pragma once

// Live QXObject instances; diagnostic only, touched on the main thread alone.
extern int g_nObjectCount;

class QXObject {
public:
    QXObject() { ++g_nObjectCount; }
    // A copy is one more live object, so it counts like any other.
    QXObject(const QXObject&) { ++g_nObjectCount; }
    QXObject& operator=(const QXObject&) = default;
    virtual ~QXObject();
};
