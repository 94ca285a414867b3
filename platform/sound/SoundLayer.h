// The state behind the sound calls: the one output device, every sample and stream handle, and
// the thread that feeds what plays.
#pragma once

#include <array>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundReader.h"
#include "platform/sound/SoundRoom.h"
#include "platform/sound/SoundVoice.h"

struct SoundDriver {
    void* pDevice = nullptr;   // ALCdevice
    void* pContext = nullptr;  // ALCcontext
    SoundRoom Room;
};

class SoundLayer {
public:
    static SoundLayer& Get();
    ~SoundLayer();

    // Closes everything; any number of times.
    void Shutdown();

    HDIGDRIVER OpenDriver(U32 a_nFrequency);
    HDIGDRIVER Driver();

    // A new voice with a fresh source, fed by the layer's thread from now on; null (with the last
    // error set) when no source is left.
    SoundVoice* NewVoice(SoundVoice::Kind a_Kind);
    // Takes the voice away from the thread and deletes it.
    void DeleteVoice(SoundVoice* a_pVoice);

    S32 SetPreference(U32 a_nNumber, S32 a_nValue);
    void SetFileCallbacks(const SoundFileCallbacks& a_Callbacks);
    SoundFileCallbacks FileCallbacks();

    void SetLastError(const std::string& a_strText);
    std::string LastError();

    // 3-D providers: five, all of them OpenAL.
    static constexpr int kProviders = 5;
    static constexpr S32 kMaxSamples3D = 32;
    bool IsProvider(HPROVIDER a_hProvider) const { return a_hProvider >= 1 && a_hProvider <= kProviders; }
    M3DRESULT OpenProvider(HPROVIDER a_hProvider);
    void CloseProvider(HPROVIDER a_hProvider);
    bool IsProviderOpen(HPROVIDER a_hProvider);
    void SetRoomType(S32 a_nRoomType);
    void SetSpeakerType(S32 a_nType);

    std::string m_strRedistDirectory;

    // One per process: Get() gives it.
    SoundLayer();

private:
    void Run();
    void ResetSettings();

    std::mutex m_Mutex;  // everything below; the thread holds it while it feeds the voices
    std::condition_variable m_Wake;
    std::thread m_Thread;
    bool m_bStop = false;
    std::unique_ptr<SoundDriver> m_pDriver;
    std::vector<std::unique_ptr<SoundVoice>> m_Voices;
    std::array<S32, AIL_PREFERENCE_COUNT> m_Preferences{};
    SoundFileCallbacks m_Callbacks;
    std::array<bool, kProviders + 1> m_ProviderOpen{};
    S32 m_nSpeakerType = AIL_3D_2_SPEAKER;

    std::mutex m_ErrorMutex;
    std::string m_strLastError;
};
