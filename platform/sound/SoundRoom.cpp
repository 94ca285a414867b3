/*
 * Keeps one reverb effect and one effect slot, and points sources at the slot. Create must succeed
 * before the room is audible; until then SetType just records the number and Attach does nothing.
 * A change of room reloads the same effect and hands it to the slot again, so sources already
 * attached follow without another Attach.
 */
#include "platform/sound/SoundRoom.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <iterator>

namespace {

// In the order of their environment numbers.
const EFXEAXREVERBPROPERTIES kPresets[] = {
    EFX_REVERB_PRESET_GENERIC,    EFX_REVERB_PRESET_PADDEDCELL,    EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,   EFX_REVERB_PRESET_LIVINGROOM,    EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM, EFX_REVERB_PRESET_CONCERTHALL,   EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,      EFX_REVERB_PRESET_HANGAR,        EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,    EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,     EFX_REVERB_PRESET_CITY,          EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,     EFX_REVERB_PRESET_PLAIN,         EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,  EFX_REVERB_PRESET_UNDERWATER,    EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,      EFX_REVERB_PRESET_PSYCHOTIC,
};

// The type has to be set first, since the effect accepts the EAXREVERB parameters only once it is
// of that type.
void LoadPreset(ALuint a_nEffect, const EFXEAXREVERBPROPERTIES& p)
{
    alEffecti(a_nEffect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
    alEffectf(a_nEffect, AL_EAXREVERB_DENSITY, p.flDensity);
    alEffectf(a_nEffect, AL_EAXREVERB_DIFFUSION, p.flDiffusion);
    alEffectf(a_nEffect, AL_EAXREVERB_GAIN, p.flGain);
    alEffectf(a_nEffect, AL_EAXREVERB_GAINHF, p.flGainHF);
    alEffectf(a_nEffect, AL_EAXREVERB_GAINLF, p.flGainLF);
    alEffectf(a_nEffect, AL_EAXREVERB_DECAY_TIME, p.flDecayTime);
    alEffectf(a_nEffect, AL_EAXREVERB_DECAY_HFRATIO, p.flDecayHFRatio);
    alEffectf(a_nEffect, AL_EAXREVERB_DECAY_LFRATIO, p.flDecayLFRatio);
    alEffectf(a_nEffect, AL_EAXREVERB_REFLECTIONS_GAIN, p.flReflectionsGain);
    alEffectf(a_nEffect, AL_EAXREVERB_REFLECTIONS_DELAY, p.flReflectionsDelay);
    alEffectfv(a_nEffect, AL_EAXREVERB_REFLECTIONS_PAN, p.flReflectionsPan);
    alEffectf(a_nEffect, AL_EAXREVERB_LATE_REVERB_GAIN, p.flLateReverbGain);
    alEffectf(a_nEffect, AL_EAXREVERB_LATE_REVERB_DELAY, p.flLateReverbDelay);
    alEffectfv(a_nEffect, AL_EAXREVERB_LATE_REVERB_PAN, p.flLateReverbPan);
    alEffectf(a_nEffect, AL_EAXREVERB_ECHO_TIME, p.flEchoTime);
    alEffectf(a_nEffect, AL_EAXREVERB_ECHO_DEPTH, p.flEchoDepth);
    alEffectf(a_nEffect, AL_EAXREVERB_MODULATION_TIME, p.flModulationTime);
    alEffectf(a_nEffect, AL_EAXREVERB_MODULATION_DEPTH, p.flModulationDepth);
    alEffectf(a_nEffect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, p.flAirAbsorptionGainHF);
    alEffectf(a_nEffect, AL_EAXREVERB_HFREFERENCE, p.flHFReference);
    alEffectf(a_nEffect, AL_EAXREVERB_LFREFERENCE, p.flLFReference);
    alEffectf(a_nEffect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, p.flRoomRolloffFactor);
    alEffecti(a_nEffect, AL_EAXREVERB_DECAY_HFLIMIT, p.iDecayHFLimit);
}

}  // namespace

bool SoundRoom::Create(void* a_pDevice)
{
    m_nType = 0;
    if (!alcIsExtensionPresent(static_cast<ALCdevice*>(a_pDevice), "ALC_EXT_EFX"))
        return false;
    // Reading the error also clears it, so the check below reports just the two calls that follow.
    alGetError();
    alGenAuxiliaryEffectSlots(1, &m_nSlot);
    alGenEffects(1, &m_nEffect);
    if (alGetError() != AL_NO_ERROR) {
        // Works for a half-finished creation too, because Destroy skips an id that is still 0.
        Destroy();
        return false;
    }
    // Has to precede SetType, which returns early while this is false.
    m_bEfx = true;
    SetType(0);
    return true;
}

void SoundRoom::Destroy()
{
    if (m_nSlot != 0) {
        // The slot lets go of the effect before either is deleted. OpenAL refuses to delete a slot
        // that a source still sends to, so attached sources have to go first.
        alAuxiliaryEffectSloti(m_nSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alDeleteAuxiliaryEffectSlots(1, &m_nSlot);
    }
    if (m_nEffect != 0)
        alDeleteEffects(1, &m_nEffect);
    // Zeroed ids make a second Destroy harmless and let Create start afresh.
    m_nSlot = 0;
    m_nEffect = 0;
    m_bEfx = false;
}

void SoundRoom::SetType(S32 a_nRoomType)
{
    // Noted even without EFX, so GetType returns what was asked for.
    m_nType = a_nRoomType;
    if (!m_bEfx)
        return;
    // The table has 26 entries, so 1 to 25 load a preset (8 is the cave) and everything else
    // empties the slot. Entry 0 merely keeps the indexes in step with the room numbers.
    if (a_nRoomType <= 0 || a_nRoomType >= static_cast<S32>(std::size(kPresets))) {
        alAuxiliaryEffectSloti(m_nSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return;
    }
    LoadPreset(m_nEffect, kPresets[a_nRoomType]);
    // A slot keeps a copy of the effect it was given.
    alAuxiliaryEffectSloti(m_nSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_nEffect));
}

void SoundRoom::Attach(unsigned a_nSource) const
{
    // Send 0 goes to the slot, not to the effect, and passes through no filter.
    if (m_bEfx)
        alSource3i(a_nSource, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(m_nSlot), 0, AL_FILTER_NULL);
}
