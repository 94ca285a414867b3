// The sound library's file callbacks: every file it opens by name is the sound data file (svd) of
// that name, read through the engine's file layer from behind the file's 56-byte header. The
// library may call them from its own thread, each on the one handle of its stream.
#pragma once

#include "platform/sound/Mss.h"

// The header of a sound data file, before the data the library reads.
constexpr int QX_SVD_HEADER_SIZE = 56;

// Opens the svd file of the name; one that cannot be opened is a critical error.
U32 QXSoundFileOpen(const char* a_szFileName, UINTa* a_pHandle);
void QXSoundFileClose(UINTa a_hFile);
// Type 0, 1 or 2 (from the start, here, the end); the new position, or -1 when the seek failed.
S32 QXSoundFileSeek(UINTa a_hFile, S32 a_nOffset, U32 a_nType);
// The bytes read, fewer at the end; 0 when the file cannot be read any more.
U32 QXSoundFileRead(UINTa a_hFile, void* a_pBuffer, U32 a_nBytes);
