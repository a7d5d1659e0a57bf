#!/usr/bin/env bash
# Another program's lock on the whole word file at the start (lockf), let go
# within the opening's wait: the real program (under Xvfb) opens the file
# once it is free, and marks it as open, so that tamberlune-mots then
# refuses to change it under the open program.
#   e2e_foreign_lock.sh <tamberlune> <tamberlune-mots> <make_starter_db> <word list>
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
begin_work
start_display "$work"

home="$work/programme"
mkdir -p "$home"
cp "$1" "$home/tamberlune"
cp "$2" "$home/tamberlune-mots"
"$3" "$4" "$home/BD.mdb" >/dev/null
printf '1\tZorglub\n' > "$work/more.txt"

# The other program: a write lock on the whole file for two seconds.
perl -e '
  use Fcntl;
  open(my $file, "+<", $ARGV[0]) or die "open: $!";
  my $range = pack("s s q q i", F_WRLCK, 0, 0, 0, 0);
  fcntl($file, F_SETLK, $range) or die "lock: $!";
  print "held\n";
  STDOUT->flush();
  sleep 2;
' "$home/BD.mdb" > "$work/held" &
holder=$!
for _ in $(seq 50); do [[ -s "$work/held" ]] && break; sleep 0.1; done
[[ -s "$work/held" ]] || fail "the other program did not lock the file"

"$home/tamberlune" &
app_pid=$!
wait_for_window "Tamberlune generator" 20 >/dev/null || fail "the main window did not appear"
wait "$holder"

set +e
"$home/tamberlune-mots" ajouter "$work/more.txt" > "$work/tool.out" 2>&1
tool=$?
set -e
[[ $tool -ne 0 ]] || fail "tamberlune-mots changed the file under the open program: $(cat "$work/tool.out")"
grep -q "est ouvert par Tamberlune" "$work/tool.out" || fail "unexpected refusal: $(cat "$work/tool.out")"
[[ "$(sqlite3 "$home/BD.mdb" "select count(*) from tblMots where Mot = 'Zorglub'")" == 0 ]] \
  || fail "the word went into the open program's file"
echo "PASS"
