// The mahjong rules and computer players.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// Reserves the ids and names of the mahjong built-ins while none of them has a handler. The rows
// let the registry find such a call by id, so the dispatcher can report it and push int 0 before
// any argument check, and the script runs on with that 0. A script that branches on one of these
// results therefore takes its zero branch.
constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0x269bda78, "mj_com_plan_hands"),
    NotYetWritten(0x0692314a, "mj_get_nanido"),
    NotYetWritten(0x140c298e, "mj_get_game_speed"),
    NotYetWritten(0x1f5a14d4, "mj_set_kaze"),
    NotYetWritten(0xebb5886c, "mj_sort_hand"),
    NotYetWritten(0xf5e5be93, "mj_deal_my_hand"),
    NotYetWritten(0x2c18d5a9, "mj_can_reach"),
    NotYetWritten(0xb758ac4e, "mj_can_kan"),
    NotYetWritten(0x5c9761c5, "mj_can_win"),
    NotYetWritten(0x850eecf4, "mj_do_kan"),
    NotYetWritten(0xd481e1a2, "mj_do_pon"),
    NotYetWritten(0xe5a2ce14, "mj_do_chi"),
    NotYetWritten(0x6ddeb30e, "mj_is_furiten"),
    NotYetWritten(0x23d5d11d, "mj_count_waits"),
    NotYetWritten(0xe316a8f2, "mj_export_yaku"),
    NotYetWritten(0x50cd2dca, "mj_settle_drawn_game"),
    NotYetWritten(0xfaf17b1c, "mj_new_wall"),
    NotYetWritten(0xd583668c, "mj_my_draw"),
    NotYetWritten(0x2e99e98c, "mj_add_kandora"),
    NotYetWritten(0x62442ec6, "mj_wall_draw"),
    NotYetWritten(0xda60f137, "mj_wall_return"),
    NotYetWritten(0xf0fd9886, "mj_com_draw"),
    NotYetWritten(0x45e32ea6, "mj_com_discard_slot"),
    NotYetWritten(0xbef4edfa, "mj_com_advance_hand"),
    NotYetWritten(0x0d36e2a7, "mj_com_complete_hand"),
    NotYetWritten(0xbb9d7a7f, "mj_com_reset_hand"),
    NotYetWritten(0xaefc64da, "mj_com_eval_hand"),
    NotYetWritten(0xca5c98f2, "mj_com_try_pon"),
    NotYetWritten(0xfb7fb744, "mj_com_try_chi"),
};

}  // namespace

// The family refers to the table as a whole, so a row can be given a handler in place without a
// change here.
const TBuiltinFamily kMahjongBuiltins{"mahjong", kRows};

}  // namespace sorvin
