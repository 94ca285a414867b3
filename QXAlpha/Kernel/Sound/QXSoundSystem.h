// The game's one sound object (g_pSoundSystem): starts the sound library, opens the output device
// and a 3-D provider, and keeps three channel pools that the sound objects take channels from by
// index: 2-D samples (music, from memory), 3-D samples (effects) and two streams (voices, read
// through the file callbacks of QXSoundFile.h). Volumes and pans cross it as percentages.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/Base/QXObject.h"
#include "platform/sound/Mss.h"

struct QXSoundChannel {
    int32_t bUsed;   // 1 = allocated
    HSAMPLE Handle;  // a 2-D or 3-D sample handle, kept for the channel's whole life
};

struct QXStreamChannel {
    int32_t bUsed;
    HSTREAM Handle;        // null while no stream is open
    int32_t bAutoService;  // the flag last given to PlayStream
};

// The 3-D provider that opened: its enumeration index and mixer flag, then what it gave.
struct QXProvider3D {
    int32_t nIndex;
    int32_t nMixer;
    int32_t nMaxSamples;
    int32_t nMixerPref;
};

constexpr int32_t QX_MAX_FILTER = 256;
constexpr int32_t QX_MAX_FILTER_ATTR = 128;
constexpr int32_t QX_FILTER_ATTR_NAME = 128;
// The filter number that removes a stream's filter.
constexpr int32_t QX_FILTER_NONE = 18;

// Volume v (0 to 100) as the library takes it, and pan p (-100 to 100, 0 the centre).
int32_t QXSoundVolume(int32_t a_nVolume);
int32_t QXSoundPan(int32_t a_nPan);

class QXSoundSystem : public QXObject {
public:
    // Every member stays unset until Init; a little over 4 MB, so it lives on the heap.
    QXSoundSystem();
    // Shutdown must have run.
    ~QXSoundSystem() override;

    // 1 when the sound library started (speaker mode 0 to 3), 0 when it did not. A device or
    // provider that does not open is a critical error.
    virtual int32_t Init(int32_t a_nSpeakerMode);
    // Frees the pools, closes the 3-D provider and shuts the library down; nothing before Init.
    virtual void Shutdown();
    virtual const char* GetLastError();
    HDIGDRIVER GetDriver() { return m_hDriver; }
    HPROVIDER GetProvider() { return m_hProvider; }
    // Environment 0 to 8.
    void SetRoomType(int32_t a_nType);
    void CloseDevice();

    void SetMasterVolume(int32_t a_nVolume);
    int32_t GetMasterVolume() { return m_nMasterVolume; }
    int32_t GetMaxVolume() { return m_nMaxVolume; }
    // The category volumes: what is in force now, and the user's (-1 until set); plain stores.
    void SetBgmCurrent(int32_t a_nVolume) { m_nBgmCurrent = a_nVolume; }
    int32_t GetBgmCurrent() { return m_nBgmCurrent; }
    virtual void SetBgmVolume(int32_t a_nVolume);
    virtual int32_t GetBgmVolume();
    void SetVoiceCurrent(int32_t a_nVolume) { m_nVoiceCurrent = a_nVolume; }
    int32_t GetVoiceCurrent() { return m_nVoiceCurrent; }
    virtual void SetVoiceVolume(int32_t a_nVolume);
    virtual int32_t GetVoiceVolume();
    void SetEffectCurrent(int32_t a_nVolume) { m_nEffectCurrent = a_nVolume; }
    int32_t GetEffectCurrent() { return m_nEffectCurrent; }
    virtual void SetEffectVolume(int32_t a_nVolume);
    virtual int32_t GetEffectVolume();

    // 2-D sample channels.
    QXSoundChannel* GetSample(int32_t a_SoundCh);
    int32_t AllocSample();
    void FreeSample(int32_t a_SoundCh);
    void InitSample(int32_t a_SoundCh);
    // Kind 0 WAV, 1 MP3; 1, or 0 (with a warning) when no decoder takes the data.
    int32_t LoadSample(int32_t a_SoundCh, int32_t a_nKind, const void* a_pData, int32_t a_nSize);
    void PlaySample(int32_t a_SoundCh);
    void StopSample(int32_t a_SoundCh);
    void StopAndFreeSample(int32_t a_SoundCh);
    int32_t IsSamplePlaying(int32_t a_SoundCh);
    int32_t IsSampleStopped(int32_t a_SoundCh);
    void SetSampleVolume(int32_t a_SoundCh, int32_t a_nVolume);
    void SetSamplePan(int32_t a_SoundCh, int32_t a_nPan);
    void SetSampleRate(int32_t a_SoundCh, int32_t a_nRate);
    void IncSampleRate(int32_t a_SoundCh);
    void DecSampleRate(int32_t a_SoundCh);
    void SetSampleLoop(int32_t a_SoundCh, int32_t a_nCount);

    // 3-D sample channels.
    QXSoundChannel* GetSample3D(int32_t a_SoundCh);
    int32_t AllocSample3D();
    void FreeSample3D(int32_t a_SoundCh);
    // A WAV image; 1, or 0 (with a warning) when no decoder takes it.
    int32_t LoadSample3D(int32_t a_SoundCh, const void* a_pData);
    void PlaySample3D(int32_t a_SoundCh);
    void StopSample3D(int32_t a_SoundCh);
    void StopAndFreeSample3D(int32_t a_SoundCh);
    int32_t IsSample3DPlaying(int32_t a_SoundCh);
    int32_t IsSample3DStopped(int32_t a_SoundCh);
    void SetSample3DVolume(int32_t a_SoundCh, int32_t a_nVolume);
    void SetSample3DLoop(int32_t a_SoundCh, int32_t a_nCount);

    // Stream channels (0 and 1).
    QXStreamChannel* GetStream(int32_t a_ID);
    int32_t AllocStream();
    void FreeStream(int32_t a_ID);
    void OpenStream(int32_t a_ID, const char* a_szFileName);
    void CloseStream(int32_t a_ID);
    void PlayStream(int32_t a_ID, int32_t a_nLoop, int32_t a_bAutoService);
    void ServiceStream(int32_t a_ID);
    void PauseStream(int32_t a_ID);
    void ResumeStream(int32_t a_ID);
    void RewindStream(int32_t a_ID);
    int32_t IsStreamPlaying(int32_t a_ID);
    int32_t IsStreamStopped(int32_t a_ID);
    void SetStreamVolume(int32_t a_ID, int32_t a_nVolume);
    void SetStreamPan(int32_t a_ID, int32_t a_nPan);
    void SetStreamRate(int32_t a_ID, int32_t a_nRate);
    void IncStreamRate(int32_t a_ID);
    void DecStreamRate(int32_t a_ID);
    void SetStreamLoop(int32_t a_ID, int32_t a_nCount);
    // The stream's whole length in milliseconds.
    int32_t GetStreamLength(int32_t a_ID);
    // a_Filter 18 removes the filter; else one of the enumerated filters, with one value per
    // attribute of it, in its attribute order.
    void SetStreamFilter(int32_t a_ID, int32_t a_Filter, const int32_t* a_pValues);

    int32_t GetSoundChannelCount() const { return m_nSoundChannel; }
    int32_t GetSoundChannel3Count() const { return m_nSoundChannel3; }
    int32_t GetStreamChannelCount() const { return m_nStreamChannel; }
    int32_t GetFilterCount() const { return m_nFilterProv; }
    int32_t GetRoomType() const { return m_nRoomType; }
    const QXProvider3D& GetProvider3D() const { return m_Provider3D; }

protected:
    void OpenDevice();
    void EnumerateFilters();
    void CreatePools();
    void FreePools();

    int32_t m_nMasterVolume = 0;
    int32_t m_nMaxVolume = 0;
    int32_t m_nBgmCurrent = -1, m_nBgmVolume = -1;
    int32_t m_nVoiceCurrent = -1, m_nVoiceVolume = -1;
    int32_t m_nEffectCurrent = -1, m_nEffectVolume = -1;
    HDIGDRIVER m_hDriver = nullptr;
    int32_t m_nRoomType = 0;
    int32_t m_nSpeakerMode = 0;
    QXProvider3D m_Provider3D{};
    int32_t m_nBits = 0, m_nChannels = 0, m_nRate = 0, m_nFlags = 0;
    int32_t m_nTotalSamples = 0;
    std::unique_ptr<QXStreamChannel[]> m_pStreamChannel;
    int32_t m_nStreamChannel = 0;
    std::unique_ptr<QXSoundChannel[]> m_pSoundChannel;
    int32_t m_nSoundChannel = 0;
    std::unique_ptr<QXSoundChannel[]> m_pSoundChannel3;
    int32_t m_nSoundChannel3 = 0;
    HPROVIDER m_Filter[QX_MAX_FILTER] = {};
    int32_t m_nFilterProv = 0;
    char m_FilterAttr[QX_MAX_FILTER][QX_MAX_FILTER_ATTR][QX_FILTER_ATTR_NAME] = {};
    int32_t m_nFilterAttr[QX_MAX_FILTER] = {};
    HPROVIDER m_hProvider = 0;
    int32_t m_bStarted = 0;
};

extern QXSoundSystem* g_pSoundSystem;
