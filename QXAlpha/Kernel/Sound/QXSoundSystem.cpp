/*
 * Starts the sound library, chooses a 3-D provider, builds the channel pools and takes it all down
 * again. Init calls OpenDevice before CreatePools, because the first works out the pool sizes and
 * opens the driver and provider from which the second allocates handles. Shutdown goes the other
 * way and releases the handles while both are still open. OpenDevice also fills the filter tables
 * that SetStreamFilter uses later. Of the volumes here, only the master volume is sent to the
 * library; the category volumes are just stored.
 */
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"

#include <cstdlib>
#include <cstring>

#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"
#include "QXAlpha/Kernel/Sound/QXSoundFile.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Types.h"

// A plain pointer that owns nothing; the owner object in QXSystemStartup.cpp holds the sound
// system.
QXSoundSystem* g_pSoundSystem = nullptr;

namespace {

// The candidates for the 3-D provider, best first: {enumeration index, mixer flag}.
const int32_t kProviderCandidates[][2] = {{9, 1}, {8, 1}, {3, 1}, {2, 0}, {4, 0}};
// Bounds the provider array on the stack of OpenDevice.
constexpr int kMaxProviders = 64;

// The library's room type (environment number) of each environment.
const int32_t kRoomTypes[] = {0, 2, 8, 16, 17, 15, 7, 22, 9};

// The exit handler: the library is shut down when the process ends, even without Shutdown.
void ShutdownAtExit()
{
    g_SoundCalls.AIL_shutdown();
}

}  // namespace

// Single precision, as the library's callers always computed it: 100 gives 128, 10 gives 12.
int32_t QXSoundVolume(int32_t a_nVolume)
{
    return static_cast<int32_t>(static_cast<float>(a_nVolume) * 1.28f);
}

// Moves -100 to 100 onto a scale with its centre at 64: -100 gives 0 and 50 gives 96. The 64 is
// added before the cast, so that left and right both round down: -1 gives 63 (63.36) and 1 gives
// 64 (64.64).
int32_t QXSoundPan(int32_t a_nPan)
{
    return static_cast<int32_t>(static_cast<float>(a_nPan) * 0.64f + 64.0f);
}

QXSoundSystem::QXSoundSystem() = default;

QXSoundSystem::~QXSoundSystem() = default;

int32_t QXSoundSystem::Init(int32_t a_nSpeakerMode)
{
    m_nBits = 16;
    m_nChannels = 2;
    m_nRate = 44100;
    m_nFlags = 0;
    m_nSpeakerMode = a_nSpeakerMode;
    // Must come before AIL_startup, which looks for the library's modules there. The path is
    // relative to the current directory.
    g_SoundCalls.AIL_set_redist_directory(".\\redist\\");
    // A local static is initialised once, so a second Init does not register the handler again.
    static const bool s_bExitHandler = std::atexit(&ShutdownAtExit) == 0;
    (void)s_bExitHandler;
    // Leaves m_bStarted at 0 after a first failed start, so that Shutdown then does nothing.
    if (!g_SoundCalls.AIL_startup())
        return 0;
    m_bStarted = 1;
    g_SoundCalls.AIL_set_preference(DIG_MAX_PREDICT_MEMORY, 1048576);
    // In place before any stream is opened, since the library reads stream files through these
    // four functions.
    g_SoundCalls.AIL_set_file_callbacks(&QXSoundFileOpen, &QXSoundFileClose, &QXSoundFileSeek, &QXSoundFileRead);
    OpenDevice();
    CreatePools();
    // Must be set before SetMasterVolume below, which cuts its argument to this limit; with the
    // initial 0 the master volume would end up silent.
    m_nMaxVolume = 100;
    m_nMasterVolume = 100;
    m_nBgmCurrent = m_nBgmVolume = -1;
    m_nVoiceCurrent = m_nVoiceVolume = -1;
    m_nEffectCurrent = m_nEffectVolume = -1;
    SetMasterVolume(100);
    return 1;
}

void QXSoundSystem::OpenDevice()
{
    m_hDriver = g_SoundCalls.AIL_open_digital_driver(static_cast<U32>(m_nRate), m_nBits, m_nChannels,
                                                     static_cast<U32>(m_nFlags));
    if (m_hDriver == nullptr) {
        g_SoundCalls.AIL_shutdown();
        ErrorCritical("QXSS Digital Driver Open Failed!\n");
    }

    HPROVIDER providers[kMaxProviders];
    int32_t nProviders = 0;
    HPROENUM next = HPROENUM_FIRST;
    char* szName = nullptr;
    // The count is tested first, so a full array is never written past its end. The enumeration
    // order is kept, because the candidate table names providers by their position in it.
    while (nProviders < kMaxProviders &&
           g_SoundCalls.AIL_enumerate_3D_providers(&next, &providers[nProviders], &szName))
        ++nProviders;

    bool bOpened = false;
    for (const auto& candidate : kProviderCandidates) {
        // A short list rules out the high indices: with five providers 9 and 8 are skipped, and 3,
        // 2 and 4 are tried in that order.
        if (candidate[0] >= nProviders)
            continue;
        m_hProvider = providers[candidate[0]];
        if (g_SoundCalls.AIL_open_3D_provider(m_hProvider) == M3D_NOERR) {
            m_Provider3D = QXProvider3D{candidate[0], candidate[1], 0, 0};
            bOpened = true;
            break;
        }
    }
    if (!bOpened) {
        g_SoundCalls.AIL_shutdown();
        ErrorCritical("QXSS Sound Device Create Failed!\n");
    }

    S32 nMaxSamples = 0;
    // Can be asked only once the provider is open, hence the zeros stored above until now.
    g_SoundCalls.AIL_3D_provider_attribute(m_hProvider, AIL_MAX_SAMPLES_ATTRIBUTE, &nMaxSamples);
    m_Provider3D.nMaxSamples = nMaxSamples;
    // AIL_set_preference returns the value it replaces, so nMixerPref is the earlier channel count
    // and not 1024.
    m_Provider3D.nMixerPref = m_Provider3D.nMixer == 1 ? g_SoundCalls.AIL_set_preference(DIG_MIXER_CHANNELS, 1024) : 0;

    m_nStreamChannel = 2;
    m_nTotalSamples = m_Provider3D.nMaxSamples + m_Provider3D.nMixerPref - 1;
    // For example, with nMaxSamples 32 and nMixerPref 64, a mixer flag of 1 gives 62 2-D channels
    // and 32 - 3 = 29 3-D ones. With flag 0 nMixerPref is 0, the total is 31, and the pools get 2
    // and 31 - 4 - 3 = 24.
    if (m_Provider3D.nMixer == 1) {
        m_nSoundChannel = m_Provider3D.nMixerPref - 2;
        m_nSoundChannel3 = m_Provider3D.nMaxSamples;
    } else {
        m_nSoundChannel = 2;
        m_nSoundChannel3 = m_nTotalSamples - 2 - 2;
    }
    m_nSoundChannel3 -= 3;
    // Keeps the 3-D pool from being empty: with mixer flag 1, nMaxSamples 3 gives 0, which becomes
    // 2.
    if (m_nSoundChannel3 <= 0)
        m_nSoundChannel3 = 2;

    switch (m_nSpeakerMode) {
    case 0:
        g_SoundCalls.AIL_set_3D_speaker_type(m_hProvider, AIL_3D_2_SPEAKER);
        break;
    case 1:
        g_SoundCalls.AIL_set_3D_speaker_type(m_hProvider, AIL_3D_HEADPHONE);
        break;
    case 2:
        g_SoundCalls.AIL_set_3D_speaker_type(m_hProvider, AIL_3D_4_SPEAKER);
        break;
    case 3:
        g_SoundCalls.AIL_set_3D_speaker_type(m_hProvider, AIL_3D_SURROUND);
        break;
    default:
        ErrorCritical("Unknown Speaker Mode\n");
    }

    SetRoomType(0);
    EnumerateFilters();
}

void QXSoundSystem::EnumerateFilters()
{
    m_nFilterProv = 0;
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER hFilter = 0;
    char* szName = nullptr;
    while (m_nFilterProv < QX_MAX_FILTER && g_SoundCalls.AIL_enumerate_filters(&next, &hFilter, &szName)) {
        // Skipped before a number is given out, so the filter numbers have no gap. They follow the
        // library's enumeration order.
        if (szName != nullptr && std::strcmp(szName, "Capture Filter") == 0)
            continue;
        const int32_t nFilter = m_nFilterProv++;
        m_Filter[nFilter] = hFilter;
        int32_t nAttr = 0;
        // Each filter needs a fresh cursor, or its attributes would not be listed from the first
        // one.
        HINTENUM attribute = HINTENUM_FIRST;
        RIB_INTERFACE_ENTRY entry{};
        while (nAttr < QX_MAX_FILTER_ATTR &&
               g_SoundCalls.AIL_enumerate_filter_sample_attributes(hFilter, &attribute, &entry)) {
            char* szAttr = m_FilterAttr[nFilter][nAttr];
            std::strncpy(szAttr, entry.entry_name != nullptr ? entry.entry_name : "", QX_FILTER_ATTR_NAME - 1);
            // strncpy writes no terminator when the name fills the space; longer names are cut to
            // 127 characters.
            szAttr[QX_FILTER_ATTR_NAME - 1] = '\0';
            ++nAttr;
        }
        m_nFilterAttr[nFilter] = nAttr;
    }
}

void QXSoundSystem::CreatePools()
{
    // make_unique clears the array, so a handle is null until it is allocated, which FreePools
    // tests for.
    m_pSoundChannel3 = std::make_unique<QXSoundChannel[]>(static_cast<size_t>(m_nSoundChannel3));
    ASSERT(m_pSoundChannel3 != NULL);
    for (int32_t i = 0; i < m_nSoundChannel3; ++i) {
        m_pSoundChannel3[i].bUsed = 0;
        m_pSoundChannel3[i].Handle = g_SoundCalls.AIL_allocate_3D_sample_handle(m_hProvider);
        // clang-format off
        ASSERT(m_pSoundChannel3[ i ].Handle != NULL);
        // clang-format on
    }
    m_pSoundChannel = std::make_unique<QXSoundChannel[]>(static_cast<size_t>(m_nSoundChannel));
    ASSERT(m_pSoundChannel != NULL);
    for (int32_t i = 0; i < m_nSoundChannel; ++i) {
        m_pSoundChannel[i].bUsed = 0;
        m_pSoundChannel[i].Handle = g_SoundCalls.AIL_allocate_sample_handle(m_hDriver);
        // clang-format off
        ASSERT(m_pSoundChannel[ i ].Handle != NULL);
        // clang-format on
    }
    m_pStreamChannel = std::make_unique<QXStreamChannel[]>(static_cast<size_t>(m_nStreamChannel));
    ASSERT(m_pStreamChannel != NULL);
    // Unlike the samples, streams get no handle here; OpenStream creates one for each file.
    for (int32_t i = 0; i < m_nStreamChannel; ++i)
        m_pStreamChannel[i] = QXStreamChannel{0, nullptr, 0};
}

void QXSoundSystem::FreePools()
{
    // The pointer test covers a pool that was never created. Handles go back to the library before
    // the array that holds them is dropped.
    for (int32_t i = 0; i < m_nSoundChannel && m_pSoundChannel != nullptr; ++i)
        if (m_pSoundChannel[i].Handle != nullptr)
            g_SoundCalls.AIL_release_sample_handle(m_pSoundChannel[i].Handle);
    m_pSoundChannel.reset();
    m_nSoundChannel = 0;
    for (int32_t i = 0; i < m_nSoundChannel3 && m_pSoundChannel3 != nullptr; ++i)
        if (m_pSoundChannel3[i].Handle != nullptr)
            g_SoundCalls.AIL_release_3D_sample_handle(m_pSoundChannel3[i].Handle);
    m_pSoundChannel3.reset();
    m_nSoundChannel3 = 0;
    // Drops the channel records only; a stream is closed by CloseStream, which belongs before
    // this.
    m_pStreamChannel.reset();
    m_nStreamChannel = 0;
}

void QXSoundSystem::Shutdown()
{
    // Makes a repeated call harmless, as m_bStarted is cleared at the end.
    if (!m_bStarted)
        return;
    // The sample handles belong to the driver and the provider, so they are released before either
    // goes away.
    FreePools();
    CloseDevice();
    g_SoundCalls.AIL_shutdown();
    m_hDriver = nullptr;
    m_hProvider = 0;
    m_bStarted = 0;
}

const char* QXSoundSystem::GetLastError()
{
    return g_SoundCalls.AIL_last_error();
}

void QXSoundSystem::SetRoomType(int32_t a_nType)
{
    if (a_nType < 0 || a_nType >= static_cast<int32_t>(sizeof(kRoomTypes) / sizeof(kRoomTypes[0])))
        ErrorCritical("Unknown Sound Environment %d\n", a_nType);
    // Keeps the game's own number, not the library's: type 3 is stored as 3 and sent as 16.
    m_nRoomType = a_nType;
    g_SoundCalls.AIL_set_3D_room_type(m_hProvider, kRoomTypes[a_nType]);
}

void QXSoundSystem::CloseDevice()
{
    // Both settings go back to 0 while the provider is still open. The handle itself is cleared by
    // Shutdown.
    g_SoundCalls.AIL_set_3D_speaker_type(m_hProvider, 0);
    g_SoundCalls.AIL_set_3D_room_type(m_hProvider, 0);
    g_SoundCalls.AIL_close_3D_provider(m_hProvider);
}

void QXSoundSystem::SetMasterVolume(int32_t a_nVolume)
{
    // The limited value is what is stored and sent: 130 becomes 100, and GetMasterVolume reports
    // 100.
    if (a_nVolume > m_nMaxVolume)
        a_nVolume = m_nMaxVolume;
    m_nMasterVolume = a_nVolume;
    g_SoundCalls.AIL_set_digital_master_volume(m_hDriver, QXSoundVolume(a_nVolume));
}

void QXSoundSystem::SetBgmVolume(int32_t a_nVolume)
{
    m_nBgmVolume = a_nVolume;
}

// TermSystem reads this and the voice and effect volumes before Shutdown, to write changed ones
// into the settings.
int32_t QXSoundSystem::GetBgmVolume()
{
    return m_nBgmVolume;
}

void QXSoundSystem::SetVoiceVolume(int32_t a_nVolume)
{
    m_nVoiceVolume = a_nVolume;
}

int32_t QXSoundSystem::GetVoiceVolume()
{
    return m_nVoiceVolume;
}

void QXSoundSystem::SetEffectVolume(int32_t a_nVolume)
{
    m_nEffectVolume = a_nVolume;
}

int32_t QXSoundSystem::GetEffectVolume()
{
    return m_nEffectVolume;
}
