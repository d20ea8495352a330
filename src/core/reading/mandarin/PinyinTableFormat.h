#pragma once

#include <cstddef>
#include <cstdint>

namespace vellora::pinyinformat {

// The compiled pinyin table: one block of bytes that lookups read in place, so the
// program never parses or indexes the tables when it starts. It is made at build time
// on the machine it runs on, so numbers are in that machine's byte order.
//
//   Header
//   buckets    quint32[bucketCount]  offset of a word record, 0 = empty slot;
//                                    open addressing with linear probing
//   lengths    quint32[65536]        bit n set: a word of n units starts with that unit
//   tones      quint8[65536]         tone of each basic-plane character, 0 = unknown
//   extended   {quint32 codePoint, quint32 offset}[extendedCount], by code point:
//                                    readings of characters beyond the basic plane
//   records    word:    quint8 units, quint8 bytes, char16_t text[units], reading
//              reading: quint8 bytes, reading
//              each word record starts on an even offset
// Readings are ASCII, tone-numbered syllables separated by one space.

inline constexpr char Magic[8] = {'V', 'P', 'I', 'N', 'Y', 'I', 'N', '2'};

struct Header {
    char magic[8];
    std::uint32_t bucketCount; // a power of two
    std::uint32_t bucketsOffset;
    std::uint32_t lengthsOffset;
    std::uint32_t tonesOffset;
    std::uint32_t extendedCount;
    std::uint32_t extendedOffset;
    std::uint32_t totalSize;
};

inline constexpr std::size_t PlaneSize = 0x10000;
// Words are 2..MaxWordUnits units long, so their lengths fit in one 32-bit mask.
inline constexpr int MaxWordUnits = 31;

// FNV-1a over the UTF-16 units of a word.
inline std::uint32_t wordHash(const char16_t *units, std::size_t count)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ (units[i] & 0xffu)) * 16777619u;
        hash = (hash ^ (units[i] >> 8)) * 16777619u;
    }
    return hash;
}

} // namespace vellora::pinyinformat
