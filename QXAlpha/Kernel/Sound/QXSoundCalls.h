// The sound-library calls of the sound system, in one table so that tests can put recording
// stand-ins in their place; it starts with the real calls. Each member has the library call's name.
#pragma once

#include "platform/sound/Mss.h"

// The single list behind the table: X is applied once per name, first to declare the struct's
// members and then in GetDefaultSoundCalls to fill them. A call added here therefore gets both its
// member and its default. Each name must be spelled exactly as the function declared in Mss.h, and
// every line but the last needs its trailing backslash.
#define QX_SOUND_CALLS(X)                     \
    X(AIL_startup)                            \
    X(AIL_shutdown)                           \
    X(AIL_last_error)                         \
    X(AIL_set_redist_directory)               \
    X(AIL_set_preference)                     \
    X(AIL_set_file_callbacks)                 \
    X(AIL_open_digital_driver)                \
    X(AIL_set_digital_master_volume)          \
    X(AIL_enumerate_3D_providers)             \
    X(AIL_open_3D_provider)                   \
    X(AIL_close_3D_provider)                  \
    X(AIL_3D_provider_attribute)              \
    X(AIL_set_3D_speaker_type)                \
    X(AIL_set_3D_room_type)                   \
    X(AIL_allocate_sample_handle)             \
    X(AIL_release_sample_handle)              \
    X(AIL_init_sample)                        \
    X(AIL_set_named_sample_file)              \
    X(AIL_start_sample)                       \
    X(AIL_stop_sample)                        \
    X(AIL_end_sample)                         \
    X(AIL_sample_status)                      \
    X(AIL_set_sample_volume)                  \
    X(AIL_set_sample_pan)                     \
    X(AIL_set_sample_playback_rate)           \
    X(AIL_sample_playback_rate)               \
    X(AIL_set_sample_loop_count)              \
    X(AIL_allocate_3D_sample_handle)          \
    X(AIL_release_3D_sample_handle)           \
    X(AIL_set_3D_sample_file)                 \
    X(AIL_start_3D_sample)                    \
    X(AIL_stop_3D_sample)                     \
    X(AIL_end_3D_sample)                      \
    X(AIL_3D_sample_status)                   \
    X(AIL_set_3D_sample_volume)               \
    X(AIL_set_3D_sample_loop_count)           \
    X(AIL_3D_sample_distances)                \
    X(AIL_set_3D_sample_distances)            \
    X(AIL_set_3D_position)                    \
    X(AIL_open_stream)                        \
    X(AIL_close_stream)                       \
    X(AIL_start_stream)                       \
    X(AIL_pause_stream)                       \
    X(AIL_auto_service_stream)                \
    X(AIL_service_stream)                     \
    X(AIL_stream_status)                      \
    X(AIL_set_stream_loop_count)              \
    X(AIL_set_stream_volume)                  \
    X(AIL_set_stream_pan)                     \
    X(AIL_set_stream_playback_rate)           \
    X(AIL_stream_playback_rate)               \
    X(AIL_set_stream_ms_position)             \
    X(AIL_stream_ms_position)                 \
    X(AIL_enumerate_filters)                  \
    X(AIL_enumerate_filter_sample_attributes) \
    X(AIL_set_stream_processor)               \
    X(AIL_set_filter_stream_preference)       \
    X(AIL_filter_stream_attribute)

struct QXSoundCalls {
// Takes the pointer type from the library's own declaration, so a member cannot drift from the
// real signature. X(AIL_startup) becomes a member AIL_startup of type decltype(&::AIL_startup);
// the leading :: names the global function rather than the member being declared.
#define QX_SOUND_CALL_MEMBER(name) decltype(&::name) name;
    // The members have no initializers, so a table declared locally holds indeterminate pointers
    // until each is assigned; start from GetDefaultSoundCalls and replace single entries.
    QX_SOUND_CALLS(QX_SOUND_CALL_MEMBER)
#undef QX_SOUND_CALL_MEMBER
};

// The sound code reads the pointer at each call, so a replaced entry takes effect from the next
// call on.
extern QXSoundCalls g_SoundCalls;
// Returns a fresh table by value, which can be assigned to g_SoundCalls to put the real calls
// back.
QXSoundCalls GetDefaultSoundCalls();
