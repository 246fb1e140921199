; The demo game: a tune, a picture, a ball that glides across it, a wait for a click or a key,
; the end.
; Built-in arguments are pushed last first, so the first argument is on top.
.entry main
.func $init@GLOBAL init

init:
  return

main:
  ; the tune loops until the end
  push_int 1
  push_str "tune"
  syscall_discard music 2
  push_str "bg"
  syscall sprite_create_file 1
  setd.let.i @bg
  ; a new sprite waits off screen until it is moved
  push_int 0
  push_int 0
  push_int 0
  load @bg
  syscall_discard sprite_move 4
  push_str "ball"
  syscall sprite_create_file 1
  setd.let.i @ball
  ; the start position at once, then three seconds across the sea
  push_int 0
  push_int 300
  push_int 40
  load @ball
  syscall_discard sprite_move 4
  push_int 3000
  push_int 120
  push_int 536
  load @ball
  syscall_discard sprite_move 4
  load @ball
  syscall_discard sprite_move_wait 1
  syscall_discard input_wait 0
  syscall_discard system_end 0
  return
