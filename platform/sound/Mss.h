// The sound library subset the game calls, under the names the game uses, on OpenAL Soft (EFX for
// rooms) with FFmpeg's decoders (WAV/PCM, ADPCM and MP3 alike).
//
// Decided once for Linux:
// - One output device, opened by AIL_open_digital_driver; with no sound hardware OpenAL Soft's
//   null backend stands in (ALSOFT_DRIVERS=null), so every call still works.
// - Five 3-D providers are enumerated; all place samples with OpenAL. The listener stays at the
//   origin; 3-D positions are the sound library's (x right, y up, z ahead of the listener) and
//   are turned into OpenAL's (ahead is -z) in one place, the voice. 3-D sample data is down-mixed
//   to mono, since OpenAL places nothing else. Distances use OpenAL's clamped inverse distance
//   model (the minimum distance is the reference distance).
// - Volumes run 0 to 128 (128 is full gain), pans 0 to 127 with the centre at 64. A pan moves a
//   mono 2-D sample between the speakers; stereo 2-D data is played as it is.
// - Rooms are EFX reverb presets picked by the room type's environment number; room 0 is dry.
//   Without EFX every room is dry.
// - Eighteen stream filters are enumerated (numbers 0 to 17); attaching one and setting its
//   attributes is accepted and changes nothing in the output.
// - Every playing sample and every auto-serviced stream is fed by one layer thread; the file
//   callbacks of a stream are called on that thread, one stream at a time. A stream reads from
//   where the open callback left its file, which is the stream's byte 0.
// - Positions that a stream reports and takes are in milliseconds of decoded sound.
#pragma once

#include <cstdint>

typedef int32_t S32;
typedef uint32_t U32;
typedef float F32;
typedef uintptr_t UINTa;  // a file handle of the file callbacks: pointer-sized

struct SoundDriver;
class SoundVoice;
typedef SoundDriver* HDIGDRIVER;
typedef SoundVoice* HSAMPLE;
typedef SoundVoice* H3DSAMPLE;
typedef SoundVoice* H3DPOBJECT;
typedef SoundVoice* HSTREAM;
typedef UINTa HPROVIDER;
typedef UINTa HPROENUM;
typedef UINTa HINTENUM;
typedef S32 M3DRESULT;

constexpr HPROENUM HPROENUM_FIRST = 0;
constexpr HINTENUM HINTENUM_FIRST = 0;
constexpr M3DRESULT M3D_NOERR = 0;
constexpr M3DRESULT M3D_NOTINIT = 1;

// Sample and stream statuses.
enum : U32 { SMP_FREE = 1, SMP_DONE = 2, SMP_PLAYING = 4, SMP_STOPPED = 8 };

// Preferences: the number of mixer channels (64 until set), the largest block of sound data kept
// in memory (accepted, unused).
enum : U32 { DIG_MIXER_CHANNELS = 1, DIG_MAX_PREDICT_MEMORY = 40, AIL_PREFERENCE_COUNT = 64 };

// 3-D speaker types.
enum : S32 { AIL_3D_2_SPEAKER = 0, AIL_3D_HEADPHONE = 1, AIL_3D_SURROUND = 2, AIL_3D_4_SPEAKER = 3 };

// The stream's filter stage.
enum : S32 { SP_FILTER = 1 };

// Seek types of the seek callback.
enum : U32 { AIL_FILE_SEEK_BEGIN = 0, AIL_FILE_SEEK_CURRENT = 1, AIL_FILE_SEEK_END = 2 };

// The provider attribute that gives the number of 3-D samples the provider mixes.
constexpr const char* AIL_MAX_SAMPLES_ATTRIBUTE = "Maximum supported samples";

struct RIB_INTERFACE_ENTRY {
    S32 type;
    const char* entry_name;
    UINTa token;
    S32 subtype;
};

// Open: 1 with the handle stored, 0 when the file cannot be opened. Read: the bytes read (fewer
// only at the end). Seek: the new position.
typedef U32 (*AIL_file_open_callback)(const char* a_szFileName, UINTa* a_pHandle);
typedef void (*AIL_file_close_callback)(UINTa a_hFile);
typedef S32 (*AIL_file_seek_callback)(UINTa a_hFile, S32 a_nOffset, U32 a_nType);
typedef U32 (*AIL_file_read_callback)(UINTa a_hFile, void* a_pBuffer, U32 a_nBytes);

// Start-up and shut-down. AIL_shutdown closes everything that is open and may be called any
// number of times, before AIL_startup and from an exit handler too.
S32 AIL_startup();
void AIL_shutdown();
char* AIL_last_error();
char* AIL_set_redist_directory(const char* a_szDirectory);
// The previous value of the preference.
S32 AIL_set_preference(U32 a_nNumber, S32 a_nValue);
void AIL_set_file_callbacks(AIL_file_open_callback a_pOpen, AIL_file_close_callback a_pClose,
                            AIL_file_seek_callback a_pSeek, AIL_file_read_callback a_pRead);

// The output device. Null (with AIL_last_error) when it cannot be opened or one is open already.
HDIGDRIVER AIL_open_digital_driver(U32 a_nFrequency, S32 a_nBits, S32 a_nChannels, U32 a_nFlags);
void AIL_set_digital_master_volume(HDIGDRIVER a_hDriver, S32 a_nVolume);

// 3-D providers and rooms.
S32 AIL_enumerate_3D_providers(HPROENUM* a_pNext, HPROVIDER* a_pProvider, char** a_pszName);
M3DRESULT AIL_open_3D_provider(HPROVIDER a_hProvider);
void AIL_close_3D_provider(HPROVIDER a_hProvider);
void AIL_3D_provider_attribute(HPROVIDER a_hProvider, const char* a_szName, void* a_pValue);
void AIL_set_3D_speaker_type(HPROVIDER a_hProvider, S32 a_nType);
// The environment numbers of the classic reverb presets: 0 generic (dry here), 2 room, 7 concert
// hall, 8 cave, 9 arena, 15 forest, 16 city, 17 mountains, 22 underwater, ...
void AIL_set_3D_room_type(HPROVIDER a_hProvider, S32 a_nRoomType);

// 2-D samples.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER a_hDriver);
void AIL_release_sample_handle(HSAMPLE a_hSample);
void AIL_init_sample(HSAMPLE a_hSample);
// a_szType names the data's format by its extension (".wav", ".mp3"); the bytes are copied. 1, or
// 0 when no decoder takes them.
S32 AIL_set_named_sample_file(HSAMPLE a_hSample, const char* a_szType, const void* a_pData, S32 a_nSize, S32 a_nBlock);
void AIL_start_sample(HSAMPLE a_hSample);
void AIL_stop_sample(HSAMPLE a_hSample);
void AIL_end_sample(HSAMPLE a_hSample);
U32 AIL_sample_status(HSAMPLE a_hSample);
void AIL_set_sample_volume(HSAMPLE a_hSample, S32 a_nVolume);
void AIL_set_sample_pan(HSAMPLE a_hSample, S32 a_nPan);
void AIL_set_sample_playback_rate(HSAMPLE a_hSample, S32 a_nRate);
S32 AIL_sample_playback_rate(HSAMPLE a_hSample);
// 1 plays once, 0 loops until stopped.
void AIL_set_sample_loop_count(HSAMPLE a_hSample, S32 a_nCount);

// 3-D samples.
H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER a_hProvider);
void AIL_release_3D_sample_handle(H3DSAMPLE a_hSample);
// A RIFF WAV image; its size comes from its header. 1, or 0 when it is no WAV a decoder takes.
S32 AIL_set_3D_sample_file(H3DSAMPLE a_hSample, const void* a_pFileImage);
void AIL_start_3D_sample(H3DSAMPLE a_hSample);
void AIL_stop_3D_sample(H3DSAMPLE a_hSample);
void AIL_end_3D_sample(H3DSAMPLE a_hSample);
U32 AIL_3D_sample_status(H3DSAMPLE a_hSample);
void AIL_set_3D_sample_volume(H3DSAMPLE a_hSample, S32 a_nVolume);
void AIL_set_3D_sample_loop_count(H3DSAMPLE a_hSample, S32 a_nCount);
void AIL_3D_sample_distances(H3DSAMPLE a_hSample, F32* a_pMax, F32* a_pMin);
void AIL_set_3D_sample_distances(H3DSAMPLE a_hSample, F32 a_fMax, F32 a_fMin);
void AIL_set_3D_position(H3DPOBJECT a_hObject, F32 a_fX, F32 a_fY, F32 a_fZ);

// Streams, read through the file callbacks; null (with AIL_last_error) when the file cannot be
// opened or decoded.
HSTREAM AIL_open_stream(HDIGDRIVER a_hDriver, const char* a_szFileName, S32 a_nStreamMemory);
void AIL_close_stream(HSTREAM a_hStream);
void AIL_start_stream(HSTREAM a_hStream);
void AIL_pause_stream(HSTREAM a_hStream, S32 a_bOnOff);
// The previous setting.
S32 AIL_auto_service_stream(HSTREAM a_hStream, S32 a_bOnOff);
// 1 when the stream was fed.
S32 AIL_service_stream(HSTREAM a_hStream, S32 a_bFillUp);
S32 AIL_stream_status(HSTREAM a_hStream);
void AIL_set_stream_loop_count(HSTREAM a_hStream, S32 a_nCount);
void AIL_set_stream_volume(HSTREAM a_hStream, S32 a_nVolume);
void AIL_set_stream_pan(HSTREAM a_hStream, S32 a_nPan);
void AIL_set_stream_playback_rate(HSTREAM a_hStream, S32 a_nRate);
S32 AIL_stream_playback_rate(HSTREAM a_hStream);
void AIL_set_stream_ms_position(HSTREAM a_hStream, S32 a_nMilliseconds);
void AIL_stream_ms_position(HSTREAM a_hStream, S32* a_pTotal, S32* a_pCurrent);

// Stream filters.
S32 AIL_enumerate_filters(HPROENUM* a_pNext, HPROVIDER* a_pFilter, char** a_pszName);
S32 AIL_enumerate_filter_sample_attributes(HPROVIDER a_hFilter, HINTENUM* a_pNext, RIB_INTERFACE_ENTRY* a_pEntry);
// The previous provider of the stage; a_hProvider 0 removes it.
HPROVIDER AIL_set_stream_processor(HSTREAM a_hStream, S32 a_nStage, HPROVIDER a_hProvider);
void AIL_set_filter_stream_preference(HSTREAM a_hStream, const char* a_szName, const void* a_pValue);
S32 AIL_filter_stream_attribute(HSTREAM a_hStream, const char* a_szName, void* a_pValue);
