// The background-picture record of the object manager (kind 9): the picture of a numbered
// "Bgr\%04d.bgr" file as one engine texture, and the list of rectangles the file holds before it,
// kept as read for the holders. Copies share the texture and the rectangles.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Data/QXDataFile.h"  // QX_BGR_FILE_TYPE, the pictures' type in the preloader's table

// One rectangle of the file: four numbers the holders interpret.
struct QXBgrRect {
    int32_t Value[4] = {};
};

struct QXBgrObj {
    int32_t nKey = 0;       // the picture number
    int32_t nTexture = -1;  // the engine texture; -1 when it could not be made
    int32_t nWidth = 0;     // the picture's size as read; 0 x 0 when it did not decode
    int32_t nHeight = 0;
    int32_t nRect = 0;                   // the rectangles of the file (0 for a count below 1)
    std::shared_ptr<QXBgrRect[]> pRect;  // null without rectangles
};
