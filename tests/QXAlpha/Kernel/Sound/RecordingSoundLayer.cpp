/*
 * Fills the sound system's call table, g_SoundCalls, with functions that play nothing: apart from
 * the last-error and enumeration calls, each appends a line with its name and arguments to
 * g_Fake.Log, and results that tests vary come from fields of g_Fake. Handles are made-up
 * addresses and numbers, logged under short names such as s0 or p1 so that lines can be compared
 * as text. UseRecordingSoundLayer resets g_Fake and the handle counters, so a test calls it first,
 * then sets the fields, runs the sound system and reads the log through Calls. UseRealSoundLayer
 * puts the default calls back.
 */
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

RecordingSoundLayer g_Fake;

namespace {

// Handles are addresses in these arrays, never dereferenced by the system.
char g_Samples[1000];
char g_Samples3D[1000];
char g_Streams[100];
char g_Driver;
// The counters run on and are wrapped by the array size on use, so the 1001st sample gets the
// first one's handle again. UseRecordingSoundLayer sets them to zero; assigning a new
// RecordingSoundLayer to g_Fake does not.
int g_nSamples = 0;
int g_nSamples3D = 0;
int g_nStreams = 0;
// Provider and filter numbers start above 0, which stands for no provider, and lie in separate
// ranges: ProviderName reads 500 and up as filters, which leaves room for 400 providers.
constexpr HPROVIDER kFirstProvider = 100;
constexpr HPROVIDER kFirstFilter = 500;

// The fold appends a space and an argument in turn, so Log("AIL_set_sample_volume", "s3", "64")
// records "AIL_set_sample_volume s3 64". Arguments must be text: a bare number would be appended
// as a single character, which is why callers use N and F.
template <class... Args>
void Log(const char* a_szName, Args... a_Args)
{
    std::string strLine = a_szName;
    ((strLine += " ", strLine += a_Args), ...);
    g_Fake.Log.push_back(strLine);
}

std::string N(long long a_nValue)
{
    return std::to_string(a_nValue);
}

// %g leaves out trailing zeros, so 1.0f is logged as 1 and 0.5f as 0.5.
std::string F(float a_fValue)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%g", a_fValue);
    return szText;
}

std::string H(const void* a_pHandle)
{
    return HandleName(a_pHandle);
}

S32 Startup()
{
    Log("AIL_startup");
    return g_Fake.nStartup;
}

void Shutdown()
{
    Log("AIL_shutdown");
}

char* LastError()
{
    static char s_szError[] = "fake error";
    return s_szError;
}

char* SetRedistDirectory(const char* a_szDirectory)
{
    Log("AIL_set_redist_directory", std::string(a_szDirectory));
    return nullptr;
}

S32 SetPreference(U32 a_nNumber, S32 a_nValue)
{
    Log("AIL_set_preference", N(a_nNumber), N(a_nValue));
    return a_nNumber == DIG_MIXER_CHANNELS ? g_Fake.nMixerChannels : 0;
}

// Keeps the callbacks so that a test can call the sound system's file functions as the library
// would.
void SetFileCallbacks(AIL_file_open_callback a_pOpen, AIL_file_close_callback a_pClose, AIL_file_seek_callback a_pSeek,
                      AIL_file_read_callback a_pRead)
{
    Log("AIL_set_file_callbacks");
    g_Fake.pOpen = a_pOpen;
    g_Fake.pClose = a_pClose;
    g_Fake.pSeek = a_pSeek;
    g_Fake.pRead = a_pRead;
}

HDIGDRIVER OpenDigitalDriver(U32 a_nRate, S32 a_nBits, S32 a_nChannels, U32 a_nFlags)
{
    Log("AIL_open_digital_driver", N(a_nRate), N(a_nBits), N(a_nChannels), N(a_nFlags));
    return g_Fake.bDriverOpens ? reinterpret_cast<HDIGDRIVER>(&g_Driver) : nullptr;
}

void SetDigitalMasterVolume(HDIGDRIVER a_hDriver, S32 a_nVolume)
{
    Log("AIL_set_digital_master_volume", H(a_hDriver), N(a_nVolume));
}

// The caller's cursor holds the index of the next provider. With nProviders at 2, cursors 0 and 1
// give handles 100 and 101, and the third call returns 0 and leaves the outputs as they were.
S32 Enumerate3DProviders(HPROENUM* a_pNext, HPROVIDER* a_pProvider, char** a_pszName)
{
    static char s_szName[] = "fake provider";
    if (static_cast<int>(*a_pNext) >= g_Fake.nProviders)
        return 0;
    *a_pProvider = kFirstProvider + (*a_pNext)++;
    *a_pszName = s_szName;
    return 1;
}

// FailingProviders holds indices, not handles: handle 101 fails when the list contains 1.
M3DRESULT Open3DProvider(HPROVIDER a_hProvider)
{
    Log("AIL_open_3D_provider", ProviderName(a_hProvider));
    const int nIndex = static_cast<int>(a_hProvider - kFirstProvider);
    const auto& failing = g_Fake.FailingProviders;
    return std::find(failing.begin(), failing.end(), nIndex) != failing.end() ? 1 : M3D_NOERR;
}

void Close3DProvider(HPROVIDER a_hProvider)
{
    Log("AIL_close_3D_provider", ProviderName(a_hProvider));
}

// Writes nMaxSamples whatever attribute is asked for, as an S32, so a_pValue must have room for
// one.
void ProviderAttribute(HPROVIDER a_hProvider, const char* a_szName, void* a_pValue)
{
    Log("AIL_3D_provider_attribute", ProviderName(a_hProvider), std::string(a_szName));
    std::memcpy(a_pValue, &g_Fake.nMaxSamples, sizeof(S32));
}

void SetSpeakerType(HPROVIDER a_hProvider, S32 a_nType)
{
    Log("AIL_set_3D_speaker_type", ProviderName(a_hProvider), N(a_nType));
}

void SetRoomType(HPROVIDER a_hProvider, S32 a_nType)
{
    Log("AIL_set_3D_room_type", ProviderName(a_hProvider), N(a_nType));
}

HSAMPLE AllocateSample(HDIGDRIVER a_hDriver)
{
    Log("AIL_allocate_sample_handle", H(a_hDriver));
    return reinterpret_cast<HSAMPLE>(&g_Samples[g_nSamples++ % 1000]);
}

void ReleaseSample(HSAMPLE a_hSample)
{
    Log("AIL_release_sample_handle", H(a_hSample));
}

void InitSample(HSAMPLE a_hSample)
{
    Log("AIL_init_sample", H(a_hSample));
}

// The data pointer stays out of the log, since its address could differ between runs and no
// expected line could name it.
S32 SetNamedSampleFile(HSAMPLE a_hSample, const char* a_szType, const void*, S32 a_nSize, S32 a_nBlock)
{
    Log("AIL_set_named_sample_file", H(a_hSample), std::string(a_szType), N(a_nSize), N(a_nBlock));
    return g_Fake.bFileAccepted ? 1 : 0;
}

// These two macros define the calls that do nothing but log: the first kind takes a handle, the
// second a handle and an S32. fn is the function's name here, name the text that is logged.
#define FAKE_HANDLE_CALL(fn, name, type) \
    void fn(type a_hHandle)              \
    {                                    \
        Log(name, H(a_hHandle));         \
    }
#define FAKE_VALUE_CALL(fn, name, type)       \
    void fn(type a_hHandle, S32 a_nValue)     \
    {                                         \
        Log(name, H(a_hHandle), N(a_nValue)); \
    }

FAKE_HANDLE_CALL(StartSample, "AIL_start_sample", HSAMPLE)
FAKE_HANDLE_CALL(StopSample, "AIL_stop_sample", HSAMPLE)
FAKE_HANDLE_CALL(EndSample, "AIL_end_sample", HSAMPLE)
FAKE_VALUE_CALL(SetSampleVolume, "AIL_set_sample_volume", HSAMPLE)
FAKE_VALUE_CALL(SetSamplePan, "AIL_set_sample_pan", HSAMPLE)
FAKE_VALUE_CALL(SetSampleRate, "AIL_set_sample_playback_rate", HSAMPLE)
FAKE_VALUE_CALL(SetSampleLoop, "AIL_set_sample_loop_count", HSAMPLE)
FAKE_HANDLE_CALL(Release3DSample, "AIL_release_3D_sample_handle", H3DSAMPLE)
FAKE_HANDLE_CALL(Start3DSample, "AIL_start_3D_sample", H3DSAMPLE)
FAKE_HANDLE_CALL(Stop3DSample, "AIL_stop_3D_sample", H3DSAMPLE)
FAKE_HANDLE_CALL(End3DSample, "AIL_end_3D_sample", H3DSAMPLE)
FAKE_VALUE_CALL(Set3DSampleVolume, "AIL_set_3D_sample_volume", H3DSAMPLE)
FAKE_VALUE_CALL(Set3DSampleLoop, "AIL_set_3D_sample_loop_count", H3DSAMPLE)
FAKE_HANDLE_CALL(CloseStream, "AIL_close_stream", HSTREAM)
FAKE_HANDLE_CALL(StartStream, "AIL_start_stream", HSTREAM)
FAKE_VALUE_CALL(PauseStream, "AIL_pause_stream", HSTREAM)
FAKE_VALUE_CALL(SetStreamLoop, "AIL_set_stream_loop_count", HSTREAM)
FAKE_VALUE_CALL(SetStreamVolume, "AIL_set_stream_volume", HSTREAM)
FAKE_VALUE_CALL(SetStreamPan, "AIL_set_stream_pan", HSTREAM)
FAKE_VALUE_CALL(SetStreamRate, "AIL_set_stream_playback_rate", HSTREAM)
FAKE_VALUE_CALL(SetStreamMsPosition, "AIL_set_stream_ms_position", HSTREAM)

U32 SampleStatus(HSAMPLE a_hSample)
{
    Log("AIL_sample_status", H(a_hSample));
    // One status serves samples, 3D samples and streams, so a test cannot give them different
    // states at the same time.
    return g_Fake.nSampleStatus;
}

S32 SamplePlaybackRate(HSAMPLE a_hSample)
{
    Log("AIL_sample_playback_rate", H(a_hSample));
    return g_Fake.nPlaybackRate;
}

H3DSAMPLE Allocate3DSample(HPROVIDER a_hProvider)
{
    Log("AIL_allocate_3D_sample_handle", ProviderName(a_hProvider));
    return reinterpret_cast<H3DSAMPLE>(&g_Samples3D[g_nSamples3D++ % 1000]);
}

S32 Set3DSampleFile(H3DSAMPLE a_hSample, const void*)
{
    Log("AIL_set_3D_sample_file", H(a_hSample));
    return g_Fake.bFileAccepted ? 1 : 0;
}

U32 Sample3DStatus(H3DSAMPLE a_hSample)
{
    Log("AIL_3D_sample_status", H(a_hSample));
    return g_Fake.nSampleStatus;
}

void Sample3DDistances(H3DSAMPLE a_hSample, F32* a_pMax, F32* a_pMin)
{
    Log("AIL_3D_sample_distances", H(a_hSample));
    *a_pMax = 1.0f;
    *a_pMin = 0.5f;
}

void SetSample3DDistances(H3DSAMPLE a_hSample, F32 a_fMax, F32 a_fMin)
{
    Log("AIL_set_3D_sample_distances", H(a_hSample), F(a_fMax), F(a_fMin));
}

void Set3DPosition(H3DPOBJECT a_hObject, F32 a_fX, F32 a_fY, F32 a_fZ)
{
    Log("AIL_set_3D_position", H(a_hObject), F(a_fX), F(a_fY), F(a_fZ));
}

HSTREAM OpenStream(HDIGDRIVER a_hDriver, const char* a_szName, S32 a_nMemory)
{
    Log("AIL_open_stream", H(a_hDriver), std::string(a_szName), N(a_nMemory));
    // There are 100 stream handles, so the 101st stream is named m0 again, even if the first is
    // still open.
    return reinterpret_cast<HSTREAM>(&g_Streams[g_nStreams++ % 100]);
}

S32 AutoServiceStream(HSTREAM a_hStream, S32 a_bOn)
{
    Log("AIL_auto_service_stream", H(a_hStream), N(a_bOn));
    return 0;
}

S32 ServiceStream(HSTREAM a_hStream, S32 a_bFill)
{
    Log("AIL_service_stream", H(a_hStream), N(a_bFill));
    return 1;
}

S32 StreamStatus(HSTREAM a_hStream)
{
    Log("AIL_stream_status", H(a_hStream));
    return static_cast<S32>(g_Fake.nSampleStatus);
}

S32 StreamPlaybackRate(HSTREAM a_hStream)
{
    Log("AIL_stream_playback_rate", H(a_hStream));
    return g_Fake.nPlaybackRate;
}

// Either pointer may be null when the caller wants just one value. The position is a constant 123,
// whatever SetStreamMsPosition was given.
void StreamMsPosition(HSTREAM a_hStream, S32* a_pTotal, S32* a_pCurrent)
{
    Log("AIL_stream_ms_position", H(a_hStream));
    if (a_pTotal != nullptr)
        *a_pTotal = g_Fake.nStreamLength;
    if (a_pCurrent != nullptr)
        *a_pCurrent = 123;
}

S32 EnumerateFilters(HPROENUM* a_pNext, HPROVIDER* a_pFilter, char** a_pszName)
{
    if (*a_pNext >= g_Fake.Filters.size())
        return 0;
    // The name handed out points into g_Fake.Filters, so it holds until that list is changed or
    // g_Fake is reset.
    const HPROENUM nIndex = (*a_pNext)++;
    *a_pFilter = kFirstFilter + nIndex;
    *a_pszName = g_Fake.Filters[nIndex].strName.data();
    return 1;
}

// a_hFilter must come from EnumerateFilters, because it indexes the list directly: 501 reads the
// second filter. For attributes Delay and Mix the first two calls give these names and the third
// returns 0.
S32 EnumerateFilterAttributes(HPROVIDER a_hFilter, HINTENUM* a_pNext, RIB_INTERFACE_ENTRY* a_pEntry)
{
    const auto& attributes = g_Fake.Filters[a_hFilter - kFirstFilter].Attributes;
    if (*a_pNext >= attributes.size())
        return 0;
    a_pEntry->entry_name = attributes[(*a_pNext)++].c_str();
    return 1;
}

HPROVIDER SetStreamProcessor(HSTREAM a_hStream, S32 a_nStage, HPROVIDER a_hProvider)
{
    Log("AIL_set_stream_processor", H(a_hStream), N(a_nStage), ProviderName(a_hProvider));
    return 0;
}

void SetFilterPreference(HSTREAM a_hStream, const char* a_szName, const void* a_pValue)
{
    // Copied as the bytes of an S32, so a_pValue may have any alignment; a float passed here would
    // be logged as the integer with the same bits.
    S32 nValue;
    std::memcpy(&nValue, a_pValue, sizeof(nValue));
    Log("AIL_set_filter_stream_preference", H(a_hStream), std::string(a_szName), N(nValue));
}

S32 FilterAttribute(HSTREAM a_hStream, const char* a_szName, void*)
{
    Log("AIL_filter_stream_attribute", H(a_hStream), std::string(a_szName));
    return 0;
}

}  // namespace

// Returns copies in call order. The match is by prefix, so "AIL_set_sample_volume s1" also finds
// lines for s10, and an empty prefix returns the whole log.
std::vector<std::string> RecordingSoundLayer::Calls(const std::string& a_strPrefix) const
{
    std::vector<std::string> lines;
    for (const std::string& strLine : Log)
        if (strLine.compare(0, a_strPrefix.size(), a_strPrefix) == 0)
            lines.push_back(strLine);
    return lines;
}

// Finds which array the address lies in and names it by letter and offset: &g_Samples3D[2] becomes
// t2. The bounds repeat the array sizes and must change with them. An address outside them all
// gives "?".
std::string HandleName(const void* a_pHandle)
{
    const char* p = static_cast<const char*>(a_pHandle);
    if (p == nullptr)
        return "null";
    if (p == &g_Driver)
        return "driver";
    if (p >= g_Samples && p < g_Samples + 1000)
        return "s" + std::to_string(p - g_Samples);
    if (p >= g_Samples3D && p < g_Samples3D + 1000)
        return "t" + std::to_string(p - g_Samples3D);
    if (p >= g_Streams && p < g_Streams + 100)
        return "m" + std::to_string(p - g_Streams);
    return "?";
}

// The order of the tests matters: filters come before providers, as 502 would otherwise be named
// p402 and not f2.
std::string ProviderName(HPROVIDER a_hProvider)
{
    if (a_hProvider == 0)
        return "none";
    if (a_hProvider >= kFirstFilter)
        return "f" + std::to_string(a_hProvider - kFirstFilter);
    return "p" + std::to_string(a_hProvider - kFirstProvider);
}

void UseRecordingSoundLayer()
{
    g_Fake = RecordingSoundLayer{};
    g_nSamples = g_nSamples3D = g_nStreams = 0;
    QXSoundCalls& c = g_SoundCalls;
    // Emptied first, so that an entry not filled below is null for the check at the end and does
    // not keep its previous function.
    c = QXSoundCalls{};
    c.AIL_startup = &Startup;
    c.AIL_shutdown = &Shutdown;
    c.AIL_last_error = &LastError;
    c.AIL_set_redist_directory = &SetRedistDirectory;
    c.AIL_set_preference = &SetPreference;
    c.AIL_set_file_callbacks = &SetFileCallbacks;
    c.AIL_open_digital_driver = &OpenDigitalDriver;
    c.AIL_set_digital_master_volume = &SetDigitalMasterVolume;
    c.AIL_enumerate_3D_providers = &Enumerate3DProviders;
    c.AIL_open_3D_provider = &Open3DProvider;
    c.AIL_close_3D_provider = &Close3DProvider;
    c.AIL_3D_provider_attribute = &ProviderAttribute;
    c.AIL_set_3D_speaker_type = &SetSpeakerType;
    c.AIL_set_3D_room_type = &SetRoomType;
    c.AIL_allocate_sample_handle = &AllocateSample;
    c.AIL_release_sample_handle = &ReleaseSample;
    c.AIL_init_sample = &InitSample;
    c.AIL_set_named_sample_file = &SetNamedSampleFile;
    c.AIL_start_sample = &StartSample;
    c.AIL_stop_sample = &StopSample;
    c.AIL_end_sample = &EndSample;
    c.AIL_sample_status = &SampleStatus;
    c.AIL_set_sample_volume = &SetSampleVolume;
    c.AIL_set_sample_pan = &SetSamplePan;
    c.AIL_set_sample_playback_rate = &SetSampleRate;
    c.AIL_sample_playback_rate = &SamplePlaybackRate;
    c.AIL_set_sample_loop_count = &SetSampleLoop;
    c.AIL_allocate_3D_sample_handle = &Allocate3DSample;
    c.AIL_release_3D_sample_handle = &Release3DSample;
    c.AIL_set_3D_sample_file = &Set3DSampleFile;
    c.AIL_start_3D_sample = &Start3DSample;
    c.AIL_stop_3D_sample = &Stop3DSample;
    c.AIL_end_3D_sample = &End3DSample;
    c.AIL_3D_sample_status = &Sample3DStatus;
    c.AIL_set_3D_sample_volume = &Set3DSampleVolume;
    c.AIL_set_3D_sample_loop_count = &Set3DSampleLoop;
    c.AIL_3D_sample_distances = &Sample3DDistances;
    c.AIL_set_3D_sample_distances = &SetSample3DDistances;
    c.AIL_set_3D_position = &Set3DPosition;
    c.AIL_open_stream = &OpenStream;
    c.AIL_close_stream = &CloseStream;
    c.AIL_start_stream = &StartStream;
    c.AIL_pause_stream = &PauseStream;
    c.AIL_auto_service_stream = &AutoServiceStream;
    c.AIL_service_stream = &ServiceStream;
    c.AIL_stream_status = &StreamStatus;
    c.AIL_set_stream_loop_count = &SetStreamLoop;
    c.AIL_set_stream_volume = &SetStreamVolume;
    c.AIL_set_stream_pan = &SetStreamPan;
    c.AIL_set_stream_playback_rate = &SetStreamRate;
    c.AIL_stream_playback_rate = &StreamPlaybackRate;
    c.AIL_set_stream_ms_position = &SetStreamMsPosition;
    c.AIL_stream_ms_position = &StreamMsPosition;
    c.AIL_enumerate_filters = &EnumerateFilters;
    c.AIL_enumerate_filter_sample_attributes = &EnumerateFilterAttributes;
    c.AIL_set_stream_processor = &SetStreamProcessor;
    c.AIL_set_filter_stream_preference = &SetFilterPreference;
    c.AIL_filter_stream_attribute = &FilterAttribute;
    // A call left out here would reach the real library.
#define FAKE_CHECK_SET(name) \
    if (c.name == nullptr)   \
        throw std::logic_error("the recording layer has no " #name);
    // QX_SOUND_CALLS applies the macro to the names in its list; the first one still null throws
    // with that name in the message.
    QX_SOUND_CALLS(FAKE_CHECK_SET)
#undef FAKE_CHECK_SET
}

// Replaces the whole table; g_Fake and its log keep their contents and can still be read.
void UseRealSoundLayer()
{
    g_SoundCalls = GetDefaultSoundCalls();
}
