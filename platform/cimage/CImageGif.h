// The kit's GIF decoder (giflib), reading its bytes through a callback so that the caller decides
// where they come from. All state lives in the call.
#pragma once

#include <cstdint>

class CImageImpl;

// Copies up to a_nSize bytes into a_pDest and gives how many; fewer at the end of the data or on
// a read failure (the caller keeps what went wrong).
using CImageReadFunc = int (*)(void* a_pUser, uint8_t* a_pDest, int a_nSize);

// Reads a GIF into a_Image as an 8-bit picture with a 256-entry palette. The data must begin with
// "GIF8". Blocks are read until the trailer, an unknown block or the end of the data; each image
// replaces the picture, so the last one read is kept. An image cut short keeps the rows decoded so
// far (the rest are index 0). A graphic control extension whose body is not 4 bytes rejects the
// file. With a transparent colour index, that palette entry is black and the entries beyond the
// colour table are white (entry 255 too when no entry is white).
// 1 when a picture was made; 0 otherwise, with no picture left in a_Image.
int CImageDecodeGif(CImageImpl& a_Image, CImageReadFunc a_pRead, void* a_pUser);
