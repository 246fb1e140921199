// The music, voice, effect and numbered sound channels.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// The id alone selects a row; the name is only what the report prints, so a mistyped id would end
// in the unknown-id report, which shows a hex number instead. RunBuiltinRow stops at a
// not-yet-written row before the signature check, so argument count and types are not looked at,
// and pushes int 0 as the result. It answers kBuiltinDone rather than kBuiltinWait, so a script
// that calls music_wait or sound_wait goes straight on. With base 10 and three arguments, the 0
// lands in slot 13; when the result is kept, DropBuiltinArgs moves it to slot 10 and leaves the
// top at 11.
constexpr TBuiltinRow kRows[] = {
    // Music channel
    NotYetWritten(0x4980f82c, "music"),
    NotYetWritten(0x0dc634c4, "music_intro"),
    NotYetWritten(0xabb7fcfb, "music_replace"),
    NotYetWritten(0x844d2028, "music_replace_intro"),
    NotYetWritten(0x0c070535, "music_stop"),
    NotYetWritten(0x2626fe02, "music_pause"),
    NotYetWritten(0xd011ff32, "music_resume"),
    NotYetWritten(0xe7b90df5, "music_vol"),
    NotYetWritten(0x4f6367b3, "music_fade"),
    NotYetWritten(0x15eedeaa, "music_fadeout"),
    NotYetWritten(0x379fdb39, "music_fadeout_wait"),
    NotYetWritten(0xf8d8925b, "music_stat"),
    NotYetWritten(0xd8279a9b, "music_wait"),
    NotYetWritten(0x91ceacf2, "music_reset_stat"),
    NotYetWritten(0xa589dbd1, "music_store"),
    NotYetWritten(0xf86fc950, "music_restore"),
    // Voice channel
    NotYetWritten(0x32d0236c, "voice"),
    NotYetWritten(0x90d5298a, "voice_direct"),
    NotYetWritten(0x05d6ed69, "voice_stop"),
    NotYetWritten(0x801d7af9, "voice_vol"),
    NotYetWritten(0xdf91cfc5, "voice_pan"),
    NotYetWritten(0x46b28fef, "voice_fade"),
    NotYetWritten(0x173b92d1, "voice_fadeout"),
    NotYetWritten(0xf1097a07, "voice_stat"),
    NotYetWritten(0xd1f672c7, "voice_wait"),
    NotYetWritten(0xdeaf7041, "voice_get_fn"),
    // Effect channels
    NotYetWritten(0xf62e3ca7, "sound"),
    NotYetWritten(0xb268f04f, "sound_intro"),
    NotYetWritten(0x83a53ffa, "sound_stop"),
    NotYetWritten(0x201d3d29, "sound_vol"),
    NotYetWritten(0xc0c15d7c, "sound_fade"),
    NotYetWritten(0x926c13e5, "sound_fadeout"),
    NotYetWritten(0x777aa894, "sound_stat"),
    NotYetWritten(0x5785a054, "sound_wait"),
    NotYetWritten(0x5bf8f175, "sound_get_fn"),
    NotYetWritten(0x708b0256, "sound2"),
    NotYetWritten(0xde1e2ed0, "sound2_intro"),
    NotYetWritten(0x546f69c3, "sound2_stop"),
    NotYetWritten(0xe799eac8, "sound2_vol"),
    NotYetWritten(0x170b0b45, "sound2_fade"),
    NotYetWritten(0x2e861c51, "sound2_fadeout"),
    NotYetWritten(0xa0b0fead, "sound2_stat"),
    NotYetWritten(0x804ff66d, "sound2_wait"),
    NotYetWritten(0xe712fec1, "sound2_get_fn"),
    NotYetWritten(0xed84e320, "sound3"),
    NotYetWritten(0x4311cfa6, "sound3_intro"),
    NotYetWritten(0x838de99b, "sound3_stop"),
    NotYetWritten(0x08cb5c29, "sound3_vol"),
    NotYetWritten(0xc0e98b1d, "sound3_fade"),
    NotYetWritten(0x39ae7891, "sound3_fadeout"),
    NotYetWritten(0x77527ef5, "sound3_stat"),
    NotYetWritten(0x57ad7635, "sound3_wait"),
    NotYetWritten(0xf03a9a01, "sound3_get_fn"),
    NotYetWritten(0x884949e0, "sound4"),
    NotYetWritten(0x26dc6566, "sound4_intro"),
    NotYetWritten(0xc9b362d0, "sound4_stop"),
    NotYetWritten(0xe9e5564d, "sound4_vol"),
    NotYetWritten(0x8ad70056, "sound4_fade"),
    NotYetWritten(0x5c7746d1, "sound4_fadeout"),
    NotYetWritten(0x3d6cf5be, "sound4_stat"),
    NotYetWritten(0x1d93fd7e, "sound4_wait"),
    NotYetWritten(0x95e3a441, "sound4_get_fn"),
    // Numbered channels
    NotYetWritten(0x8e8167f2, "voice_ch"),
    NotYetWritten(0x5a981e41, "voice_ch_stop"),
    NotYetWritten(0xcb665ac0, "voice_ch_vol"),
    NotYetWritten(0x19fc7cc7, "voice_ch_fade"),
    NotYetWritten(0x8f905b3f, "voice_ch_fadeout"),
    NotYetWritten(0xae47892f, "voice_ch_stat"),
    NotYetWritten(0x8eb881ef, "voice_ch_wait"),
    NotYetWritten(0x4604b9af, "voice_ch_get_fn"),
    NotYetWritten(0x94eaeffc, "voice_ch_pan"),
    NotYetWritten(0x8424cf12, "sound_ch"),
    NotYetWritten(0xdfcf9f75, "sound_ch_stop"),
    NotYetWritten(0xf9d7b692, "sound_ch_vol"),
    NotYetWritten(0x9cabfdf3, "sound_ch_fade"),
    NotYetWritten(0x7b657bab, "sound_ch_fadeout"),
    NotYetWritten(0x2b10081b, "sound_ch_stat"),
    NotYetWritten(0x0bef00db, "sound_ch_wait"),
    NotYetWritten(0xb2f1993b, "sound_ch_get_fn"),
    // Sound files
    NotYetWritten(0x45ad5f4d, "sound_file_exist"),
    NotYetWritten(0x649cfc79, "sound_file_exist2"),
};

}  // namespace

// Pairs the family name with its rows. kRows sits in the unnamed namespace, so each family file
// can have a kRows of its own without a clash, while this object stands outside it so that it can
// be named elsewhere. The array takes its length from its initialiser, so adding or removing a row
// needs no count changed here. The table is constexpr and so is complete before start-up code
// runs. A handler that takes over a row has to keep the id, because calls reach the built-in
// through that number.
const TBuiltinFamily kSoundBuiltins{"sound", kRows};

}  // namespace sorvin
