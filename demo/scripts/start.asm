; The demo game: a title with a gliding ball and a tune, a spoken line in the message window
; with the speaker's name above it, a line that the line breaker must fold before a full stop,
; a choice made by clicking, a save point saved and loaded again through the menu requests'
; handlers, and a clean end.
; Built-in arguments are pushed last first, so the first argument is on top.
; Event names: the engine fires fixed event codes; the four bytes after each readable name make
; its name code that event's code.
; debugout lines trace the scene for the end-to-end test (development mode only).
.entry main
.lines 200
.func $init@GLOBAL init
.func $speaker@DEMO speaker
.func $new_page@DEMO new_page
.func $page_end@DEMO page_end
.func $menu_save@DEMO menu_save
.func $menu_load@DEMO menu_load
.func $config@DEMO config
.func $picked@DEMO picked

; Everything made here outlives a load: the run keeps the sprites, pages and handlers of init,
; and their handles live in system variables, which a run start does not clear.
init:
  line 1
  push_str "bg"
  syscall sprite_create_file 1
  setd.let.i #bg
  push_str "ball"
  syscall sprite_create_file 1
  setd.let.i #ball
  ; the message window: a dark page shown a little see-through at the foot of the screen
  push_int 130
  push_int 600
  syscall page_create 2
  setd.let.i #win_page
  push_int 0x402818
  push_int 130
  push_int 600
  push_int 0
  push_int 0
  load #win_page
  syscall_discard grp_boxfill 6
  load #win_page
  syscall sprite_create 1
  setd.let.i #win
  push_int 60
  load #win
  syscall_discard sprite_alfa_set 2
  ; the name pop-up, drawn by the speaker handler
  push_int 30
  push_int 140
  syscall page_create 2
  setd.let.i #name_page
  load #name_page
  syscall sprite_create 1
  setd.let.i #name
  ; the two choices
  push_int 50
  push_int 600
  syscall page_create 2
  setd.let.i #choice_page
  load #choice_page
  syscall sprite_create 1
  setd.let.i #choices
  ; the title
  push_int 120
  push_int 480
  syscall page_create 2
  setd.let.i #title_page
  load #title_page
  syscall sprite_create 1
  setd.let.i #title
  ; the message font and window, inside the window page
  push_int 20
  push_str "ＭＳ ゴシック"
  syscall_discard console_font 2
  push_int 110
  push_int 560
  push_int 14
  push_int 20
  load #win_page
  syscall_discard console_set 5
  push_int 20
  push_str "ＭＳ ゴシック"
  syscall_discard fontout_font 2
  push_int 0xFFFFFF
  syscall_discard fontout_color 1
  ; the message engine's events and the menu requests
  push_int 639040225  ; $speaker@DEMO
  push_str "demo.speaker\x33\x90\x56\x80"
  syscall_discard event_add 2
  push_int -1120148620  ; $new_page@DEMO
  push_str "demo.new_page\xc6\x9f\x9f\x5f"
  syscall_discard event_add 2
  push_int -1505922651  ; $page_end@DEMO
  push_str "demo.page_end\xd0\x3f\x0b\xd5"
  syscall_discard event_add 2
  push_int 1612104651  ; $menu_save@DEMO
  push_str "demo.menu_save\xda\x60\xce\x3e"
  syscall_discard event_add 2
  push_int 1874865596  ; $menu_load@DEMO
  push_str "demo.menu_load\xda\x60\xce\x3e"
  syscall_discard event_add 2
  push_int -1717372493  ; $config@DEMO
  push_str "demo.config\x2f\x2e\x55\x93"
  syscall_discard event_add 2
  return

main:
  line 10
  ; a new sprite waits off screen until it is moved; a run start sends them all back there
  push_int 0
  push_int 0
  push_int 0
  load #bg
  syscall_discard sprite_move 4
  ; the tune loops until the end
  push_int 1
  push_str "tune"
  syscall_discard music 2
  ; the title, then the ball glides across the sea under it
  push_int 0x503020
  push_int 120
  push_int 480
  push_int 0
  push_int 0
  load #title_page
  syscall_discard grp_boxfill 6
  push_int 20
  push_int 140
  load #title_page
  syscall_discard fontout_locate 3
  push_str "ソルヴィン　デモ"
  syscall_discard fontout 1
  push_int 70
  push_int 60
  load #title_page
  syscall_discard fontout_locate 3
  push_str "クリックかキーで始まります"
  syscall_discard fontout 1
  push_int 0
  push_int 100
  push_int 80
  load #title
  syscall_discard sprite_move 4
  push_int 0
  push_int 300
  push_int 40
  load #ball
  syscall_discard sprite_move 4
  push_int 3000
  push_int 120
  push_int 536
  load #ball
  syscall_discard sprite_move 4
  push_str "title"
  syscall_discard debugout 1
  syscall_discard input_wait 0
  ; the title goes, the window comes
  push_int 0
  push_int 1000
  push_int 0
  load #title
  syscall_discard sprite_move 4
  push_int 0
  push_int 340
  push_int 20
  load #win
  syscall_discard sprite_move 4

  ; a spoken line: the name before 「 goes to the pop-up
  line 20
  push_str "voice"
  syscall_discard voice 1
  text "ミナ「こんにちは。ソルヴィンのデモへようこそ。ここでは文章と、選択と、セーブとロードを見られます。」"
  message
  push_int 1
  push_str "page"
  syscall_discard debugout 2
  ctrl "p"
  ctrl "w"

  ; 28 characters fill a line, so the full stop that follows them may not begin the next one
  line 30
  text "一行に入るのは二十八文字まで。この文の句点はその次に来る。行頭に句点が来ないように、禁則処理が折り返しを決めます。"
  message
  push_int 2
  push_str "page"
  syscall_discard debugout 2
  ctrl "p"
  ctrl "w"

  ; the choice: two boxes, each a clickable region
  line 40
  text "ミナ「どちらへ行きましょうか。」"
  message
  push_int 0x805030
  push_int 50
  push_int 280
  push_int 0
  push_int 0
  load #choice_page
  syscall_discard grp_boxfill 6
  push_int 0x805030
  push_int 50
  push_int 280
  push_int 0
  push_int 320
  load #choice_page
  syscall_discard grp_boxfill 6
  push_int 14
  push_int 100
  load #choice_page
  syscall_discard fontout_locate 3
  push_str "海へ行く"
  syscall_discard fontout 1
  push_int 14
  push_int 420
  load #choice_page
  syscall_discard fontout_locate 3
  push_str "山へ行く"
  syscall_discard fontout 1
  push_int 0
  push_int 200
  push_int 20
  load #choices
  syscall_discard sprite_move 4
  syscall_discard region_clear 0
  push_int -1999191710  ; $picked@DEMO
  push_int 0
  push_int 0
  push_int 50
  push_int 280
  push_int 200
  push_int 20
  push_int 1
  syscall_discard region_add 8
  push_int -1999191710  ; $picked@DEMO
  push_int 0
  push_int 0
  push_int 50
  push_int 280
  push_int 200
  push_int 340
  push_int 2
  syscall_discard region_add 8
  push_int 0
  setd.let.i @choice
  push_str "choice"
  syscall_discard debugout 1
CHOOSE:
  push_int 20
  syscall_discard time_wait 1
  syscall_discard region_poll 0
  load @choice
  jmp_true CHOSEN
  jmp CHOOSE
CHOSEN:
  syscall_discard region_clear 0
  push_int 0
  push_int 1000
  push_int 0
  load #choices
  syscall_discard sprite_move 4
  load @choice
  push_str "chose"
  syscall_discard debugout 2
  ctrl "w"

  ; the save point: a save made from the menu, and a load from it, come back here
  line 50
  syscall_discard save_point_enable 0
  syscall_discard save_enable 0
  push_str "分かれ道"
  syscall_discard save_point 1
  load @choice
  push_int 1
  eq.i
  jmp_true SEA
  text "ミナ「山の上は風が涼しいですね。」"
  jmp SAID
SEA:
  text "ミナ「海の向こうに夕日が沈みます。」"
SAID:
  message
  syscall is_line_read 0
  push_str "read"
  syscall_discard debugout 2
  ctrl "p"
  ctrl "w"
  ; the first time through, the scene saves and loads as the menu's save and load would
  load #loaded
  jmp_true ENDING
  push_int 1
  setd.let.i #loaded
  ; the scene's own save and load use slot 1 without asking; from the menu the player picks
  push_int 1
  setd.let.i @scripted
  push_str "demo.menu_save\xda\x60\xce\x3e"
  syscall_discard event_fire 1
  ; changed after the save, so that the load visibly brings the old value back
  push_int 9
  setd.let.i @choice
  push_str "demo.menu_load\xda\x60\xce\x3e"
  syscall_discard event_fire 1
  return

ENDING:
  ; from here on the menu's save and load ask the player for a slot
  push_int 0
  setd.let.i @scripted
  line 60
  text "おしまい。クリックで終わります。"
  message
  ; what the scene left behind, for the end-to-end test
  syscall console_get_text 0
  push_str "last"
  load @choice
  push_str "choice"
  syscall history_page_count 0
  push_str "verdict pages"
  syscall_discard debugout 6
  ctrl "p"
  syscall_discard system_end 0
  return

speaker:
  push_int 0x203060
  push_int 30
  push_int 140
  push_int 0
  push_int 0
  load #name_page
  syscall_discard grp_boxfill 6
  push_int 4
  push_int 12
  load #name_page
  syscall_discard fontout_locate 3
  load _name:str slot=-2
  syscall_discard fontout 1
  push_int 0
  push_int 306
  push_int 24
  load #name
  syscall_discard sprite_move 4
  return

new_page:
  push_int 0
  push_int 1000
  push_int 0
  load #name
  syscall_discard sprite_move 4
  push_int 0x402818
  push_int 130
  push_int 600
  push_int 0
  push_int 0
  load #win_page
  syscall_discard grp_boxfill 6
  return

; a page stays until a click or a key
page_end:
  syscall_discard input_wait 0
  return

menu_save:
  push_int 1
  setd.let.i @slot
  load @scripted
  jmp_true SAVE_SLOT
  ; the load/save dialog: the slot the player picks, or -1 for Cancel
  push_int 101
  push_int 0
  syscall loadsave_dialog 2
  setd.let.i @slot
  load @slot
  push_int 0
  lt.i
  jmp_true SAVE_DONE
SAVE_SLOT:
  load @slot
  syscall_discard save_slot 1
  push_str "saved"
  syscall_discard debugout 1
SAVE_DONE:
  return

menu_load:
  push_int 1
  setd.let.i @slot
  load @scripted
  jmp_true LOAD_SLOT
  push_int 101
  push_int 1
  syscall loadsave_dialog 2
  setd.let.i @slot
  load @slot
  push_int 0
  lt.i
  jmp_true LOAD_DONE
LOAD_SLOT:
  load @slot
  syscall_discard load_slot 1
LOAD_DONE:
  return

config:
  syscall_discard config_dialog 0
  return

picked:
  load _id:int slot=-2
  setd.let.i @choice
  return
