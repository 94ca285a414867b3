// Reading of the sound data files by number: sound effects and music (header, then sample data
// from byte 56 on) and the header of a voice file. Any thread may read; nothing is shared.
#pragma once

#include <cstdint>
#include <string>

#include "QXAlpha/Engine/Objects/QXResInfo.h"

// The preloader's type codes of the media files.
constexpr uint16_t QX_FILE_MUSIC = 2;  // "SMD\%04d.smd"
constexpr uint16_t QX_FILE_SOUND = 3;  // "SED\%04d.sed"
constexpr uint16_t QX_FILE_VOICE = 4;  // "SVD\%04d.mp3"
constexpr uint16_t QX_FILE_MOVIE = 8;  // "Mov\%04d.BMC"

// The data file name of a type code and number.
std::string QXMediaFileName(uint16_t a_nType, int32_t a_nID);

// Reads the file of a_nType and a_nID into a_rData. Empty on success; else the text of the critical
// error "[name] Loading Failed!!" (a file shorter than its 56-byte header, or one that reads short).
// A file that cannot be opened throws the file layer's SystemError.
std::string ReadSoundFile(uint16_t a_nType, int32_t a_nID, QXSoundData& a_rData);

// Bytes 8 to 55 of a voice's header file (its name with "svd" for the last three characters). The
// same failures as ReadSoundFile.
struct QXVoiceHeader {
    uint32_t nHeader = 0;
    int32_t nFilter = 0;
    int32_t FilterValues[QX_VOICE_FILTER_VALUES] = {};
};
std::string ReadVoiceHeader(const std::string& a_strName, QXVoiceHeader& a_rHeader);
// The voice's header file name: a_strName with its last three characters replaced by "svd".
std::string QXVoiceHeaderName(const std::string& a_strName);
