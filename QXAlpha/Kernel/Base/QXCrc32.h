// CRC-32 of ISO 3309 and IEEE 802.3 (reflected, polynomial 0xEDB88320). The accumulator is the
// caller's: Crc32Init, then one Crc32Update over the whole buffer leaves the finished CRC in it
// (a second update would go on from that finished value, not from the running state).
#pragma once

#include <cstddef>
#include <cstdint>

void Crc32Init(uint32_t* a_pCrc);
void Crc32Update(uint32_t* a_pCrc, const void* a_pBytes, size_t a_nLength);
