// A renderer object for the offline builders: it draws nothing and keeps vertex buffers in memory,
// which is all a collision tree needs while it is built and written.
#pragma once

#include "orvel/Renderer/ORVEL.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace datagen {

class BufferOrvel : public ORVEL {
public:
    ORVuint orvGenVertexBuffer(ORVint vertexCount, ORVuint vertexFormat) override;
    void orvDelVertexBuffer(ORVuint buffer) override;
    void* orvLockVertexBuffer(ORVuint buffer, ORVuint first, ORVint count) override;
    void orvUnlockVertexBuffer(ORVuint buffer) override;

    size_t LiveVertexBuffers() const { return m_Buffers.size(); }

private:
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        size_t nStride = 0;
    };
    std::map<ORVuint, Buffer> m_Buffers;
    ORVuint m_nNext = 1;
};

}  // namespace datagen
