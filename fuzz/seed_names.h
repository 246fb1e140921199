// Names the seed maker gives its files and the targets look up, so mutated seeds keep hitting
// real members.
#pragma once

namespace sorvin::fuzz {

// The key of the scrambled ".qvt" seeds; the targets set it before decoding.
inline constexpr const char* kImageKey = "fuzz image key";

inline constexpr const char* kArchiveMemberNames[] = {"start.sno", "bg01.png", "voice\\v001.ogg", "sorvin.env"};

// The files of the difference-image target, in the order its input holds them: the difference
// image first, then the bases it may name.
inline constexpr const char* kDifferenceFiles[] = {"ev01.qvt", "bg01.qvt", "bg02.png"};

}  // namespace sorvin::fuzz
