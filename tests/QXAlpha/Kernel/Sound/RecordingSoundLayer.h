// A recording stand-in for the sound library: every call the sound system makes is logged as one
// line ("AIL_set_sample_volume 3 128"), with answers the test sets.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"

struct FakeFilter {
    std::string strName;
    std::vector<std::string> Attributes;
};

struct RecordingSoundLayer {
    std::vector<std::string> Log;
    // Answers.
    S32 nStartup = 1;
    bool bDriverOpens = true;
    int nProviders = 5;
    std::vector<int> FailingProviders;  // enumeration indexes whose open fails
    S32 nMaxSamples = 30;
    S32 nMixerChannels = 64;  // what preference 1 held before
    std::vector<FakeFilter> Filters;
    U32 nSampleStatus = SMP_DONE;
    S32 nStreamLength = 0;
    S32 nPlaybackRate = 22050;
    bool bFileAccepted = true;
    // The file callbacks the system installed.
    AIL_file_open_callback pOpen = nullptr;
    AIL_file_close_callback pClose = nullptr;
    AIL_file_seek_callback pSeek = nullptr;
    AIL_file_read_callback pRead = nullptr;

    // Lines of the log that start with a_strPrefix.
    std::vector<std::string> Calls(const std::string& a_strPrefix) const;
};

extern RecordingSoundLayer g_Fake;

// The handles the fake gives: a small number per kind, readable in the log.
std::string HandleName(const void* a_pHandle);
std::string ProviderName(HPROVIDER a_hProvider);

// Puts the recording calls into the sound system's table (and the real ones back).
void UseRecordingSoundLayer();
void UseRealSoundLayer();
