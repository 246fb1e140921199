// Names the seed maker gives its files and the targets look up, so mutated seeds keep hitting
// real members.
#pragma once

namespace sorvin::fuzz {

inline constexpr const char* kArchiveMemberNames[] = {"start.sno", "bg01.png", "voice\\v001.ogg",
                                                      "sorvin.env"};

}  // namespace sorvin::fuzz
