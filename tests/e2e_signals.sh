#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the real program (under Xvfb) through its
# ordinary close: it ends within a second with status 0 and leaves its word
# file whole and alone, with every word still in it and every availability
# flag as it was. Each signal is sent with the main window shown, with the
# word management window open, with a message box open: over the main
# window (a count it cannot read), and the confirmation of emptying the
# list, which the signal must answer No; and during a long batch, in the
# middle of its first statement (0.05 s after Enter), 0.4 s after Enter,
# and once its progress window is up: the batch is given up as Annuler
# gives it up; and with the box of a batch refused open, keys typed during
# that batch kept. A signal while the start failure box is up ends the
# program as that box does.
#
# The second is the point of the test, so it is timed, from the signal to
# the end of the process. Measured on a 15-core machine under a load of 6:
# 12 to 45 ms in the ordinary build, 110 to 200 ms in the sanitizer build,
# whose exit walks the heap for leaks (15 to 55 ms without that walk). A
# loaded 2-core machine is two to three times slower: still within the
# second, with a margin of about two.
#   e2e_signals.sh <tamberlune> <make_starter_db> <word list>
set -euo pipefail
program="$1"
make_db="$2"
words="$3"
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
begin_work
start_display "$work"

home="$work/programme"
mkdir -p "$home"
cp "$program" "$home/tamberlune"
# The starter list and 100,000 more words of each type: a batch of 32,766
# sentences then lasts long enough for its progress window, even with the
# rows of each type read only once.
cp "$words" "$work/words.txt"
awk 'BEGIN { for (t = 1; t <= 3; t++) for (i = 1; i <= 100000; i++) printf "%d\tmot%d_%d\n", t, t, i }' \
  >> "$work/words.txt"
"$make_db" "$work/words.txt" "$home/BD.mdb" >/dev/null
expected_words="$(sqlite3 "$home/BD.mdb" "select count(*) from tblMots")"
(( expected_words > 0 )) || fail "the starter list is empty"

# The availability flags, to compare: a batch given up leaves them as they
# were. Before each start they are set to a pattern of their own, which a
# batch's reset would change.
flags() { sqlite3 "$home/BD.mdb" "select ID, Disponible from tblMots order by ID" | sha256sum; }
mix_flags() { sqlite3 "$home/BD.mdb" "update tblMots set Disponible = (ID % 7 <> 0)"; }

# Sends the signal to the program and waits for its end (ten seconds at
# most); sets $status and $ended_ms, the time from the signal to the end.
signal_and_time() {  # signal
  local sent watchdog
  ( sleep 10; kill -KILL "$app_pid" 2>/dev/null ) &
  watchdog=$!
  sent=$(date +%s%N)
  kill -s "$1" "$app_pid"
  set +e
  wait "$app_pid"
  status=$?
  set -e
  ended_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
  app_pid=""
  kill "$watchdog" 2>/dev/null || true
  wait "$watchdog" 2>/dev/null || true
}
# The bound, and the margin above it, told in the header.
limit_ms=1000

# Fails, naming the windows on the display.
# ended_cleanly WHAT [MORE]: after signal_and_time, the program ended in
# time with status 0, the flags as in $before, nothing left beside the
# file and the file whole; WHAT begins each failure's message, MORE ends
# the one on time.
ended_cleanly() {
  (( ended_ms <= limit_ms )) || fail "$1: ended after $ended_ms ms${2:-}"
  [[ $status -eq 0 ]] || fail "$1: exit status $status"
  [[ "$(flags)" == "$before" ]] || fail "$1: the availability flags changed"
  leftovers="$(ls "$home" | grep -v -x -e tamberlune -e BD.mdb || true)"
  [[ -z "$leftovers" ]] || fail "$1: left beside the file: $leftovers"
  [[ "$(sqlite3 "$home/BD.mdb" "pragma integrity_check")" == ok ]] || fail "$1: file damaged"
}

fail_showing() {
  echo "windows shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' ',' || true)" >&2
  fail "$1"
}

start() {
  # A shell without job control starts background jobs with SIGINT
  # ignored, and the program rightly keeps a signal ignored at its start.
  env --default-signal=HUP,INT,TERM "$home/tamberlune" &
  app_pid=$!
  main_window="$(wait_for_window "Tamberlune generator" 20)" || fail_showing "the main window did not appear"
}

bring_up() {  # what to have open when the signal comes
  case "$1" in
    window)
      ;;
    management)
      keys_to "$main_window" alt+o
      sleep 0.5
      xdotool key --clearmodifiers Return
      wait_for_window "Gestion des mots de la base de données" 10 >/dev/null || fail "no management window"
      ;;
    count_box)
      keys_to "$main_window" ctrl+a x Return
      wait_for_window "Erreur" 10 >/dev/null || fail "no box for a count it cannot read"
      ;;
    batch_early | batch_middle | batch_late)
      keys_to "$main_window" ctrl+a 3 2 7 6 6
      xdotool key --clearmodifiers Return
      if [[ "$1" == batch_early ]]; then
        sleep 0.05
      elif [[ "$1" == batch_middle ]]; then
        sleep 0.4
      else
        local shown=""
        for _ in $(seq 50); do
          shown="$(xdotool search --onlyvisible --name "^Tamberlune generator\$" 2>/dev/null | wc -l)"
          (( shown >= 2 )) && break
          sleep 0.1
        done
        (( shown >= 2 )) || fail "no progress window for a long batch"
      fi
      ;;
    empty_confirmation)
      bring_up management
      local dialog
      dialog="$(visible "Gestion des mots de la base de données")"
      # From the word box, the fourth control in the tab order is the
      # button "Vider la base de données".
      keys_to "$dialog" Tab Tab Tab Tab space
      wait_for_window "Demande de confirmation" 10 >/dev/null || fail "no confirmation of emptying"
      ;;
  esac
}

for signal in TERM HUP INT; do
  for state in window management count_box empty_confirmation batch_early batch_middle batch_late; do
    mix_flags
    before="$(flags)"
    start
    bring_up "$state"
    # A count it cannot read has made every word available, as it must.
    [[ $state == count_box ]] && before="$(flags)"
    signal_and_time "$signal"
    ended_cleanly "SIG$signal with $state open" ", not within $limit_ms"
    count="$(sqlite3 "$home/BD.mdb" "select count(*) from tblMots")"
    [[ "$count" == "$expected_words" ]] || fail "SIG$signal with $state open: $count words instead of $expected_words"
    echo "SIG$signal with $state open: closed cleanly after $ended_ms ms"
  done
done

# A signal while the box of a refused batch is open, with keys typed during
# that batch kept (a backup copied over the file during the batch brings
# that box): the program ends cleanly, its kept keys and their waits going
# with it (once, it crashed at exit there), and the file is the backup.
# Three times as many words, so that the batch surely outlasts the keys and
# the copy: some three seconds where the window shows after half a second.
cp "$words" "$work/more_words.txt"
awk 'BEGIN { for (t = 1; t <= 3; t++) for (i = 1; i <= 300000; i++) printf "%d\tmot%d_%d\n", t, t, i }' \
  >> "$work/more_words.txt"
rm -f "$home/BD.mdb"
"$make_db" "$work/more_words.txt" "$home/BD.mdb" >/dev/null
mix_flags
cp "$home/BD.mdb" "$work/backup.mdb"
before="$(flags)"
start
bring_up batch_late
xdotool type --delay 20 abc
cp "$work/backup.mdb" "$home/BD.mdb"
wait_for_window "Erreur" 20 >/dev/null || fail_showing "no box for a batch refused after a backup came back"
signal_and_time TERM
ended_cleanly "SIGTERM with the refused batch's box open"
echo "SIGTERM with the refused batch's box open and keys kept: closed cleanly after $ended_ms ms"

# A signal while the start failure box is up: the box goes, and the program
# ends as it does after that box, without its main window.
bare="$work/sans base"
mkdir -p "$bare"
cp "$program" "$bare/tamberlune"
env --default-signal=HUP,INT,TERM "$bare/tamberlune" &
app_pid=$!
wait_for_window "Erreur" 20 >/dev/null || fail "no start failure box"
signal_and_time TERM
(( ended_ms <= limit_ms )) || fail "SIGTERM with the start failure box open: ended after $ended_ms ms"
[[ $status -eq 1 ]] || fail "SIGTERM with the start failure box open: exit status $status"
echo "SIGTERM with the start failure box open: ended as after the box, after $ended_ms ms"

# A signal while the start waits for a word file that another program
# holds: the wait ends at once, and the program ends as after the box it
# would have shown, never showing it, with the file untouched.
(echo "BEGIN EXCLUSIVE;"; sleep 30) | sqlite3 "$home/BD.mdb" &
holder=$!
sleep 0.5
before="$(sha256sum < "$home/BD.mdb")"
env --default-signal=HUP,INT,TERM "$home/tamberlune" &
app_pid=$!
sleep 1
signal_and_time TERM
(( ended_ms <= limit_ms )) || fail "SIGTERM during the start's wait for the file: ended after $ended_ms ms"
[[ $status -eq 1 ]] || fail "SIGTERM during the start's wait for the file: exit status $status"
kill "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
[[ "$(sha256sum < "$home/BD.mdb")" == "$before" ]] || fail "SIGTERM during the start's wait: the file changed"
leftovers="$(ls "$home" | grep -v -x -e tamberlune -e BD.mdb || true)"
[[ -z "$leftovers" ]] || fail "SIGTERM during the start's wait: left beside the file: $leftovers"
echo "SIGTERM during the start's wait for the file: ended after $ended_ms ms"

# Started by nohup, the program keeps SIGHUP ignored and goes on.
nohup "$home/tamberlune" >/dev/null 2>&1 &
app_pid=$!
wait_for_window "Tamberlune generator" 20 >/dev/null || fail_showing "the main window did not appear under nohup"
kill -s HUP "$app_pid"
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "SIGHUP ended a program started by nohup"
kill -s TERM "$app_pid"
wait_for_exit "$app_pid" 5 || fail "SIGTERM did not end the program started by nohup"
app_pid=""
echo "PASS"
