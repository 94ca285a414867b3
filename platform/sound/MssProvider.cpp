// 3-D providers, rooms and stream filters.
#include <cstring>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundLayer.h"

namespace {

const char* const kProviderNames[SoundLayer::kProviders] = {
    "OpenAL Soft 3D (fast)",   "OpenAL Soft 3D (stereo)",     "OpenAL Soft 3D (surround)",
    "OpenAL Soft 3D with EFX", "OpenAL Soft 3D (headphones)",
};

// Filter handles run from 0x100 up to, but not including, 0x100 + 18, so 0x111 is the last one.
// Starting at 0x100 keeps them apart from the 3-D provider handles, which count up from 1. A new
// name needs kFilters raised with it, since both the array size and the range check use it.
constexpr int kFilters = 18;
constexpr HPROVIDER kFirstFilter = 0x100;
const char* const kFilterNames[kFilters] = {
    "Stream Filter 1",  "Stream Filter 2",  "Stream Filter 3",  "Stream Filter 4",  "Stream Filter 5",
    "Stream Filter 6",  "Stream Filter 7",  "Stream Filter 8",  "Stream Filter 9",  "Stream Filter 10",
    "Stream Filter 11", "Stream Filter 12", "Stream Filter 13", "Stream Filter 14", "Stream Filter 15",
    "Stream Filter 16", "Stream Filter 17", "Stream Filter 18",
};
const char* const kFilterAttributes[] = {"Mix", "Level"};

bool IsFilter(HPROVIDER a_hFilter)
{
    return a_hFilter >= kFirstFilter && a_hFilter < kFirstFilter + kFilters;
}

}  // namespace

// The caller's cursor is the whole state of the walk: it is used as an index and then advanced. A
// cursor of 0 gives provider 1 and becomes 1, so handle 0 is not given out. Either output may be
// null when the caller does not want it.
S32 AIL_enumerate_3D_providers(HPROENUM* a_pNext, HPROVIDER* a_pProvider, char** a_pszName)
{
    if (a_pNext == nullptr || *a_pNext >= static_cast<HPROENUM>(SoundLayer::kProviders))
        return 0;
    const HPROENUM nIndex = (*a_pNext)++;
    if (a_pProvider != nullptr)
        *a_pProvider = nIndex + 1;
    if (a_pszName != nullptr)
        *a_pszName = const_cast<char*>(kProviderNames[nIndex]);
    return 1;
}

M3DRESULT AIL_open_3D_provider(HPROVIDER a_hProvider)
{
    return SoundLayer::Get().OpenProvider(a_hProvider);
}

void AIL_close_3D_provider(HPROVIDER a_hProvider)
{
    SoundLayer::Get().CloseProvider(a_hProvider);
}

// One attribute is answered, the limit on 3-D samples; for other names the caller's value is left
// as it was, so it should be preset. The value is copied as an S32, so a_pValue must point to at
// least that many bytes.
void AIL_3D_provider_attribute(HPROVIDER a_hProvider, const char* a_szName, void* a_pValue)
{
    if (!SoundLayer::Get().IsProvider(a_hProvider) || a_szName == nullptr || a_pValue == nullptr)
        return;
    if (std::strcmp(a_szName, AIL_MAX_SAMPLES_ATTRIBUTE) == 0) {
        const S32 nValue = SoundLayer::kMaxSamples3D;
        std::memcpy(a_pValue, &nValue, sizeof(nValue));
    }
}

void AIL_set_3D_speaker_type(HPROVIDER a_hProvider, S32 a_nType)
{
    // The device mixes for what it was opened on; the type is kept.
    if (SoundLayer::Get().IsProvider(a_hProvider))
        SoundLayer::Get().SetSpeakerType(a_nType);
}

void AIL_set_3D_room_type(HPROVIDER a_hProvider, S32 a_nRoomType)
{
    if (SoundLayer::Get().IsProvider(a_hProvider))
        SoundLayer::Get().SetRoomType(a_nRoomType);
}

// Same cursor scheme as the providers, but the handle is offset: cursor 2 gives handle 0x102 and
// "Stream Filter 3".
S32 AIL_enumerate_filters(HPROENUM* a_pNext, HPROVIDER* a_pFilter, char** a_pszName)
{
    if (a_pNext == nullptr || *a_pNext >= static_cast<HPROENUM>(kFilters))
        return 0;
    const HPROENUM nIndex = (*a_pNext)++;
    if (a_pFilter != nullptr)
        *a_pFilter = kFirstFilter + nIndex;
    if (a_pszName != nullptr)
        *a_pszName = const_cast<char*>(kFilterNames[nIndex]);
    return 1;
}

// The attribute list is the same for each filter, so the handle is merely checked. The entry's
// third field receives the index, 0 for "Mix" and 1 for "Level".
S32 AIL_enumerate_filter_sample_attributes(HPROVIDER a_hFilter, HINTENUM* a_pNext, RIB_INTERFACE_ENTRY* a_pEntry)
{
    constexpr HINTENUM nCount = sizeof(kFilterAttributes) / sizeof(kFilterAttributes[0]);
    if (!IsFilter(a_hFilter) || a_pNext == nullptr || *a_pNext >= nCount)
        return 0;
    const HINTENUM nIndex = (*a_pNext)++;
    if (a_pEntry != nullptr)
        *a_pEntry = RIB_INTERFACE_ENTRY{2, kFilterAttributes[nIndex], nIndex, 0};
    return 1;
}

HPROVIDER AIL_set_stream_processor(HSTREAM a_hStream, S32 a_nStage, HPROVIDER a_hProvider)
{
    // Handle 0 is let through as "no filter", while a non-zero handle must lie in the filter
    // range. A refused call leaves the stream untouched.
    if (a_hStream == nullptr || a_nStage != SP_FILTER || (a_hProvider != 0 && !IsFilter(a_hProvider)))
        return 0;
    return a_hStream->SetProcessor(a_hProvider);
}

void AIL_set_filter_stream_preference(HSTREAM a_hStream, const char* a_szName, const void* a_pValue)
{
    if (a_hStream == nullptr || a_pValue == nullptr)
        return;
    // Copied byte by byte because the untyped pointer promises neither type nor alignment; the
    // caller must supply a full S32.
    S32 nValue;
    std::memcpy(&nValue, a_pValue, sizeof(nValue));
    a_hStream->SetFilterValue(a_szName, nValue);
}

// The value goes out both ways, through a_pValue and as the result. For a null stream the result
// is 0 and a_pValue is not written.
S32 AIL_filter_stream_attribute(HSTREAM a_hStream, const char* a_szName, void* a_pValue)
{
    if (a_hStream == nullptr)
        return 0;
    const S32 nValue = a_hStream->GetFilterValue(a_szName);
    if (a_pValue != nullptr)
        std::memcpy(a_pValue, &nValue, sizeof(nValue));
    return nValue;
}
