// Assembly of the script-object seeds: between them they use every instruction family, calls
// and returns, script threads, waits, interrupts, text and the VM's own built-ins.
#pragma once

namespace sorvin::fuzz {

// Each string is a whole program: .entry names the label that is also bound to $init@GLOBAL. The
// first calls $tri@T with 12, which adds its argument to its own result for one less and returns 0
// at ZERO, so the recursion ends at 78. The second starts $worker@T through thread_create, and the
// worker leaves its wait by break to OUT. The third counts @i towards 100 and is the one with
// .scramble. Labels must match their jumps and .func lines when a program is edited.
inline constexpr const char* kSeedPrograms[] = {
    R"(.entry main
.lines 20
.func $init@GLOBAL main
.func $tri@T tri
main:
  line 1
  push_int 12
  call $tri@T 1
  setd.let.i @r
  push_str "abc"
  push_str "DEF"
  add.s
  setd.let.s @s
  push_float 1.5
  push_int 2
  mul.f
  setd.let.f @f
  push_int 3
  esetd.let.i @a idx=1
  load_elem @a:int idx=1
  setd.add.i @r
  load @r inc=post++
  to_float
  to_int
  pop
  return
tri:
  argcheck int
  load _n slot=-2
  jmp_false ZERO
  load _n slot=-2
  load _n slot=-2
  push_int 1
  sub.i
  call $tri@T 1
  add.i
  return
ZERO:
  push_int 0
  return
)",
    R"(.entry main
.func $init@GLOBAL main
.func $worker@T worker
main:
  locals int str
  push_int 7
  push_int 0x1234
  syscall thread_create 2
  setd.let.i _t slot=0
  on_decide DONE
  on_return DONE
  push_int 5
  syscall_discard time_wait 1
  text "hello"
  ctrl "n"
  message
DONE:
  on_clear
  push_int 2
  jmp_table A B C
A:
  push_int 1
  switch END
  case_ge END
  pop
C:
  syscall_discard is_skipping 0
  syscall_discard skip_on 0
B:
END:
  return
worker:
  set_break OUT
  push_int 3
  syscall_discard frame_wait 1
  break
OUT:
  push_str "x"
  syscall_discard debugout 1
  push_int 0
  return
)",
    R"(.entry loop
.scramble
.lines 4
.func $init@GLOBAL loop
loop:
  line 2
  load @i
  push_int 100
  ge.i
  jmp_true OUT
  set.add.i @i
  load @i inc=post++
  pop
  jmp loop
OUT:
  load @x:sarr
  load @y:sarr
  eq.sa
  pop
  syscall_discard input_get 0
  return
)",
};

}  // namespace sorvin::fuzz
