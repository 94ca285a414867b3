// The field of fieldevent_fuzz, as its seeds name what it holds: field kFuzzField with two
// characters, plain and placed-sound object records, two camera zones, a region and two event
// camera paths, and in its data the characters' models, colour tables 0 to 9, lip-sync file 1, the
// play book's lines and the sound, music and voice files the commands may name.
#pragma once

#include <cstdint>
#include <filesystem>

constexpr int32_t kFuzzField = 40;
// Actor 1 (script id 10001, character 0, the player) at the origin; actor 2 (10002, character 1)
// at (0, -40, 0).
constexpr int32_t kFuzzPlayerChr = 0;
constexpr int32_t kFuzzOtherChr = 1;
constexpr int32_t kFuzzOtherActor = 2;
// Object records: 5 at (100, 0, 30) and 6 at (0, 50, 0) without run-time objects; placed sounds of
// sound 7: 7 looping at its place from the start, 8 playing at random once enabled, 9 once from
// the start. Camera zones 4 (eye box 0 to 20 on every axis) and 5 (100 to 120). Region 2. Event
// camera paths 3 (10 frames, a key every 5, three samples) and 4 (one frame, two samples).
// Music 5 and 6, sound 7, voice 8; play book lines 20 to 23.
constexpr int32_t kFuzzMusicVolume = 80;
constexpr int32_t kFuzzVoiceVolume = 90;

// Writes the field and its data under a_Root.
void WriteFuzzField(const std::filesystem::path& a_Root);
