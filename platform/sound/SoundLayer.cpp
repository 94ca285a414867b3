/*
 * Holds the sound system's shared state: the output device, the voices, the settings and the
 * game's file callbacks. OpenDriver sets up OpenAL and starts a thread that services the voices;
 * providers and voices can be had only after it. m_Mutex guards this state between the game's
 * calls and that thread, while the error text has a mutex of its own. Shutdown stops the thread
 * first, then frees voices, context and device in that order, after which OpenDriver may be called
 * again.
 */
#include "platform/sound/SoundLayer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>

#include "platform/win32/Win32LeakScope.h"

namespace {

// Built when the library loads, so that it outlives any exit handler that shuts the sound down.
SoundLayer g_Layer;

// The thread's round: often enough that a queue of four chunks never runs dry.
constexpr auto kServicePeriod = std::chrono::milliseconds(10);

}  // namespace

SoundLayer& SoundLayer::Get()
{
    return g_Layer;
}

SoundLayer::SoundLayer()
{
    ResetSettings();
}

// A std::thread destroyed while still joinable ends the program, so the join in Shutdown matters
// here. After an earlier Shutdown there is nothing left to free.
SoundLayer::~SoundLayer()
{
    Shutdown();
}

void SoundLayer::ResetSettings()
{
    m_Preferences.fill(0);
    m_Preferences[DIG_MIXER_CHANNELS] = 64;
    m_ProviderOpen.fill(false);
    m_nSpeakerType = AIL_3D_2_SPEAKER;
}

// May be called with no driver open, and more than once; it then just restores the defaults.
void SoundLayer::Shutdown()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
        // Moved out under the lock but joined outside it: Run needs the mutex to wake and see
        // m_bStop, so joining while holding it would hang.
        thread = std::move(m_Thread);
    }
    m_Wake.notify_all();
    if (thread.joinable())
        thread.join();

    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
    // The voices close their streams' files through the game's callbacks, and need the context.
    m_Voices.clear();
    if (m_pDriver != nullptr) {
        LeakScope scope;
        // The room goes while the context is still current; the context is then released before it
        // is destroyed, and the device is closed last.
        m_pDriver->Room.Destroy();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(m_pDriver->pContext));
        alcCloseDevice(static_cast<ALCdevice*>(m_pDriver->pDevice));
        m_pDriver.reset();
    }
    ResetSettings();
    m_Callbacks = SoundFileCallbacks{};
}

HDIGDRIVER SoundLayer::OpenDriver(U32 a_nFrequency)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_pDriver != nullptr) {
        // Error paths let go of m_Mutex before setting the text, so the two mutexes are not held
        // together.
        lock.unlock();
        SetLastError("The digital driver is open already.");
        return nullptr;
    }
    auto pDriver = std::make_unique<SoundDriver>();
    {
        LeakScope scope;
        ALCdevice* pDevice = alcOpenDevice(nullptr);
        if (pDevice == nullptr) {
            lock.unlock();
            SetLastError("No sound output device could be opened.");
            return nullptr;
        }
        // Pairs of name and value, ended by the single 0.
        const ALCint attributes[] = {ALC_FREQUENCY, static_cast<ALCint>(a_nFrequency), 0};
        ALCcontext* pContext = alcCreateContext(pDevice, attributes);
        if (pContext == nullptr || !alcMakeContextCurrent(pContext)) {
            if (pContext != nullptr)
                alcDestroyContext(pContext);
            alcCloseDevice(pDevice);
            lock.unlock();
            SetLastError("The sound output device could not be set up.");
            return nullptr;
        }
        pDriver->pDevice = pDevice;
        pDriver->pContext = pContext;
        // Volume falls off with distance, but a source nearer than its reference distance gets no
        // louder and one beyond its maximum gets no quieter.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        pDriver->Room.Create(pDevice);
    }
    m_pDriver = std::move(pDriver);
    m_bStop = false;
    // Started last, when the driver is complete. The lock is still held, so Run waits at its first
    // line until this call returns.
    m_Thread = std::thread([this] { Run(); });
    return m_pDriver.get();
}

HDIGDRIVER SoundLayer::Driver()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_pDriver.get();
}

// Keeps the mutex for a whole round, so no voice is added or deleted during the loop. Nothing that
// Service calls may lock m_Mutex again, since a std::mutex is not recursive.
void SoundLayer::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_bStop) {
        for (auto& pVoice : m_Voices)
            if (pVoice->IsAutoService()) {
                // A file that fails under a stream ends that stream, not the program.
                try {
                    pVoice->Service();
                } catch (...) {
                    pVoice->End();
                }
            }
        // Waiting releases the mutex, which is when the game's calls get in. The condition is
        // tested before sleeping too, so a stop signalled during the round is not missed.
        m_Wake.wait_for(lock, kServicePeriod, [this] { return m_bStop; });
    }
}

SoundVoice* SoundLayer::NewVoice(SoundVoice::Kind a_Kind)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_pDriver == nullptr) {
        lock.unlock();
        SetLastError("The digital driver is not open.");
        return nullptr;
    }
    // Clears any error left by earlier calls, so that the check below speaks for alGenSources
    // alone.
    alGetError();
    ALuint nSource = 0;
    alGenSources(1, &nSource);
    if (alGetError() != AL_NO_ERROR) {
        lock.unlock();
        SetLastError("Out of sound sources.");
        return nullptr;
    }
    if (a_Kind == SoundVoice::Kind::Sample3D)
        m_pDriver->Room.Attach(nSource);
    // The list owns the voice and the caller gets a plain pointer, good until DeleteVoice or
    // Shutdown.
    m_Voices.push_back(std::make_unique<SoundVoice>(a_Kind, nSource));
    return m_Voices.back().get();
}

void SoundLayer::DeleteVoice(SoundVoice* a_pVoice)
{
    std::unique_ptr<SoundVoice> pVoice;
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Compares addresses without following a_pVoice, so null or an unknown pointer simply finds
    // nothing.
    auto it = std::find_if(m_Voices.begin(), m_Voices.end(), [&](const auto& p) { return p.get() == a_pVoice; });
    if (it == m_Voices.end())
        return;
    pVoice = std::move(*it);
    m_Voices.erase(it);
    // Deleted under the lock: the thread is not feeding it, and the driver is still there.
    pVoice.reset();
}

// Returns the value replaced: the first change of DIG_MIXER_CHANNELS returns 64. A number out of
// range also gives 0, which cannot be told from an old value of 0.
S32 SoundLayer::SetPreference(U32 a_nNumber, S32 a_nValue)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (a_nNumber >= m_Preferences.size())
        return 0;
    const S32 nOld = m_Preferences[a_nNumber];
    m_Preferences[a_nNumber] = a_nValue;
    return nOld;
}

void SoundLayer::SetFileCallbacks(const SoundFileCallbacks& a_Callbacks)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Callbacks = a_Callbacks;
}

SoundFileCallbacks SoundLayer::FileCallbacks()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Callbacks;
}

void SoundLayer::SetLastError(const std::string& a_strText)
{
    // With its own mutex, the text can be set and read while the service thread holds m_Mutex.
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    m_strLastError = a_strText;
}

std::string SoundLayer::LastError()
{
    std::lock_guard<std::mutex> lock(m_ErrorMutex);
    return m_strLastError;
}

M3DRESULT SoundLayer::OpenProvider(HPROVIDER a_hProvider)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!IsProvider(a_hProvider) || m_pDriver == nullptr) {
        lock.unlock();
        SetLastError(m_pDriver == nullptr ? "The digital driver is not open." : "No such 3-D provider.");
        return M3D_NOTINIT;
    }
    m_ProviderOpen[a_hProvider] = true;
    return M3D_NOERR;
}

// Clears the mark that lets new 3-D samples be allocated; voices already made are not touched.
void SoundLayer::CloseProvider(HPROVIDER a_hProvider)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (IsProvider(a_hProvider))
        m_ProviderOpen[a_hProvider] = false;
}

bool SoundLayer::IsProviderOpen(HPROVIDER a_hProvider)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The handle is checked first because it serves directly as the index.
    return IsProvider(a_hProvider) && m_ProviderOpen[a_hProvider];
}

// Without a driver the type is dropped, not remembered, so it has to be set after OpenDriver. The
// speaker type, in contrast, is stored either way.
void SoundLayer::SetRoomType(S32 a_nRoomType)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pDriver != nullptr)
        m_pDriver->Room.SetType(a_nRoomType);
}

void SoundLayer::SetSpeakerType(S32 a_nType)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nSpeakerType = a_nType;
}
