#pragma once

#include <cstdint>

struct QXBoneAnimObj;

// What reading and freeing a model file asks of the resource manager that holds it: the bone
// animations its acts name, shared by number, and the texture settings of its materials.
class QXObs3Resources {
public:
    [[nodiscard]] virtual QXBoneAnimObj* CreateBoneAnim(int32_t a_nKey) = 0;
    virtual void ReleaseBoneAnim(QXBoneAnimObj* a_pAnim) = 0;
    virtual int32_t GetMipmap() = 0;
    virtual int32_t GetTextureQuality() = 0;

    virtual ~QXObs3Resources() = default;
};
