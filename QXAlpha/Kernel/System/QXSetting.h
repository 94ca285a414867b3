// The settings record: all configuration of the game, one registry value of 52 bytes. Start-up
// reads it (writing the defaults when it is missing), binds the renderer driver it names and
// spreads it into the renderer's create information and six option values; shut-down stores the
// sound volumes the game changed into the record as it stands then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orvel/Renderer/ORVELTypes.h"

// The registry value, little-endian, exactly as stored.
struct QXSetting {
    uint8_t byScreenMode;  // 1 full screen, 0 window
    uint8_t byDriver;      // 0 Direct3D, 1 OpenGL, any other value the 3dfx OpenGL driver
    uint8_t byReserved[2];
    int32_t nWidth;
    int32_t nHeight;
    int32_t nColorBits;  // also the depth-buffer depth
    int32_t nSpeaker;    // 0 two speakers, 1 headphones, 2 four speakers, 3 surround
    int32_t nMipMap;     // 1 on, 0 off
    int32_t nDynamic;    // secondary motion of models: 1 on, 0 off
    int32_t nTexture;    // texture detail: 0 high, 1 mid, 2 low
    int32_t nChar;       // character detail: 0 high, 1 low
    int32_t nBgmVolume;
    int32_t nVoiceVolume;
    int32_t nEffectVolume;
    int32_t nPosSound;  // positional (3-D) sound: 1 on, 0 off
};
static_assert(sizeof(QXSetting) == 52 && offsetof(QXSetting, nWidth) == 4 && offsetof(QXSetting, nPosSound) == 48);

constexpr uint32_t QX_SETTING_SIZE = sizeof(QXSetting);
constexpr const char* QX_SETTING_VALUE = "QXSetting";
// Under HKEY_LOCAL_MACHINE.
constexpr const char* QX_REGISTRY_KEY = "SOFTWARE\\Plovane\\KestaRunel";

constexpr uint8_t QX_DRIVER_D3D = 0;
constexpr uint8_t QX_DRIVER_OPENGL = 1;

// Full screen, the Direct3D driver, 640 x 480 x 16, two speakers, mip-maps and dynamics on, high
// texture and character detail, volumes 30, 70 and 100, positional sound on.
QXSetting GetDefaultSetting();

// The record with each value that the game cannot use set to its default, and the rest as it was:
// an option outside the values the setup dialog gives it, a volume outside the sound options' 0
// to 100, a display mode (size and depth together) that the bound driver does not offer, which
// becomes 640 x 480 x 16 or, where the driver does not offer that, the first mode it does. The
// screen byte (non-zero is full screen), the driver byte (any other value names the 3dfx driver)
// and the reserved bytes have a use for every value.
QXSetting UsableSetting(const QXSetting& a_Setting);
// The same with the display modes of a_Modes in place of the bound driver's; with none, only a
// size or depth that no display has is unusable.
QXSetting UsableSetting(const QXSetting& a_Setting, const std::vector<DISPMODEINFO>& a_Modes);

// Modes of 8 bits per pixel or less are never offered: the game does not draw in them.
inline bool IsOfferedMode(const DISPMODEINFO& a_Mode)
{
    return a_Mode.m_nBpp > 8;
}
// The bound driver's offered modes in its own order; none when no driver is bound.
std::vector<DISPMODEINFO> GetOfferedModes();

// The path of the renderer driver a driver byte names.
const char* GetDriverPath(int32_t a_byDriver);
// 1 when the library of a driver path is installed (its file is there), else 0.
int32_t IsDriverInstalled(const char* a_szPath);
// Tests give their own answer to IsDriverInstalled; null restores the look at the file.
using QXDriverProbe = int32_t (*)(const char* a_szPath);
void SetDriverProbe(QXDriverProbe a_pProbe);

// The running copy of the record: from start-up to the end of shut-down.
extern std::unique_ptr<QXSetting> g_pSetting;
// The path of the renderer driver in use.
extern char g_szDriverPath[260];

// Reads the value of the game's key into the buffer. The key is created when free-run is on, else
// only opened. When the value is missing or longer than the buffer, the defaults (when given) are
// written as the value and copied into the buffer. A value shorter than the buffer is read as it
// is (the rest of the buffer stays) when there are no defaults; with defaults it is not the record
// asked for: the defaults are copied into the buffer and the stored value is left alone.
// 1 on success, 0 when the key cannot be had, or there are no defaults, or they cannot be written.
int32_t ReadRegistryValue(const char* a_szName, void* a_pBuffer, uint32_t a_nSize, const void* a_pDefaults);
// Writes the value (the key opened or created as above): 1 or 0.
int32_t WriteRegistryValue(const char* a_szName, const void* a_pData, uint32_t a_nSize);

// The stored record as start-up reads it: the defaults when the value is missing (then stored with
// them), is not a record of 52 bytes or cannot be read.
QXSetting ReadStoredSetting();
// The record shut-down stores: the stored record as it stands now (the setup dialog may have
// changed it while the game ran) as start-up would take it, with what the game cannot use taken as
// its default. Its display mode is judged by a_DriverModes, the modes of the driver the game ran
// with, when the record still names the driver the game started with (a_Started); otherwise only
// as without a driver, and the next start-up judges it by the one it binds.
QXSetting ReadSettingForShutdown(const QXSetting& a_Started, const std::vector<DISPMODEINFO>& a_DriverModes);
// a_Stored with each volume the game changed while it ran: one of the sound system's user volumes
// that differs from the one the game started with (a_Started). Below 0 the sound system never
// received a volume, and the stored one stays.
QXSetting WithChangedVolumes(const QXSetting& a_Stored, const QXSetting& a_Started, int32_t a_nBgm, int32_t a_nVoice,
                             int32_t a_nEffect);

// The options, 0 until the settings are applied.
int32_t GetSpeakerMode();
void SetSpeakerMode(int32_t a_nMode);
int32_t GetTextureDetail();
void SetTextureDetail(int32_t a_nDetail);
int32_t GetDynamicMode();
void SetDynamicMode(int32_t a_nMode);
int32_t GetCharDetail();
void SetCharDetail(int32_t a_nDetail);
int32_t GetMipMapMode();
void SetMipMapMode(int32_t a_nMode);
int32_t GetPosSoundMode();
void SetPosSoundMode(int32_t a_nMode);

// Reads the record, binds and initialises its renderer driver and applies the record: 1, or 0
// (after a warning box) when the driver cannot be loaded or bound.
int32_t LoadSettings();
