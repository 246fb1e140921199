// The number, string, array and variable built-ins.
// Not written yet: a script that calls one is told its name until a handler replaces its row.
#include "vm/dispatch/builtin_families.h"

namespace sorvin {
namespace {

// This table holds names without behaviour: NotYetWritten builds each row from a number and a
// script name, and no row carries an argument signature or a handler of its own. The rows from
// rand to tan, and input_debounce, have the same number and name as the rows with handlers in
// kMathBuiltins. That pair shows what a finished row looks like: number and name stay as they are,
// while a kind, a signature and a function are added.
constexpr TBuiltinRow kRows[] = {
    NotYetWritten(0xc6282f19, "rand"),
    NotYetWritten(0x46b18379, "rand_float"),
    NotYetWritten(0x6584f13e, "get_clock"),
    NotYetWritten(0xee6b328d, "clock_progress"),
    NotYetWritten(0x6cfc884a, "max"),
    NotYetWritten(0x3d053317, "min"),
    NotYetWritten(0x959b0a16, "abs"),
    NotYetWritten(0xee2b6d92, "sin"),
    NotYetWritten(0x12877048, "cos"),
    NotYetWritten(0xbdaa8e96, "tan"),
    NotYetWritten(0x96b07aee, "int_array_create"),
    NotYetWritten(0xa6ac6ccc, "float_array_create"),
    NotYetWritten(0x1f57b724, "string_array_create"),
    NotYetWritten(0x3a49e325, "int_array_empty"),
    NotYetWritten(0xaab68e6d, "float_array_empty"),
    NotYetWritten(0x134d5585, "string_array_empty"),
    NotYetWritten(0x7fcf3c82, "int_array_copy"),
    NotYetWritten(0xe2413ef9, "float_array_copy"),
    NotYetWritten(0x5bbae511, "string_array_copy"),
    NotYetWritten(0xb7e3e81c, "input_debounce"),
    NotYetWritten(0x8aef9167, "text_mid"),
    NotYetWritten(0x06906970, "text_left"),
    NotYetWritten(0x25401a1f, "text_right"),
    NotYetWritten(0x5c823701, "text_cmp"),
    NotYetWritten(0x45815f6d, "text_icmp"),
    NotYetWritten(0xb0c8f550, "text_len"),
    NotYetWritten(0x6f769889, "int_to_text"),
    NotYetWritten(0x109ca5db, "text_to_int"),
    NotYetWritten(0x00d696cc, "csv_count"),
    NotYetWritten(0x3fe05b39, "csv_field"),
    NotYetWritten(0xad74d9ac, "text_lower"),
    NotYetWritten(0x266a3c79, "text_upper"),
    NotYetWritten(0x69db4512, "text_find"),
    NotYetWritten(0x6e83677a, "get_variable"),
    NotYetWritten(0xf9a3b675, "get_variable_quiet"),
    NotYetWritten(0xcd290aef, "set_variable"),
    NotYetWritten(0x4694366a, "text_hash"),
};

}  // namespace

// In C++ a const object at namespace scope is private to its source file unless an extern
// declaration comes first, so the family must be declared in a header included above.
const TBuiltinFamily kNumberBuiltins{"numbers", kRows};

}  // namespace sorvin
