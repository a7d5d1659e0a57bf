# The tests that the Windows build leaves out, each for its reason. Every
# other test of the program's logic is built for Windows and runs under Wine.
set(tamberlune_windows_left_out
  # These make their hostile files with POSIX calls that Windows has no
  # counterpart of: FIFOs and Unix sockets in place of the word file,
  # symbolic links to devices, kill(SIGKILL), the password database.
  tst_database_open
  tst_word_file_location
  tst_word_list_tool
  # This one writes through a POSIX descriptor and changes Unix rights
  # while the file is open; the Windows checks kill and damage the program
  # under Wine instead (packaging/windows/kill_check.sh).
  tst_runtime_faults
  # These drive worker processes through QProcess pipes. Under Wine 8,
  # QProcess's waits (waitForReadyRead, waitForFinished) do not return when
  # the worker writes or ends, but run out their whole time, so the workers
  # cannot be driven in step. The Windows checks kill the real program in
  # the middle of a batch instead (packaging/windows/kill_check.sh).
  tst_conversion_kill
  tst_kill
  tst_two_copies)
