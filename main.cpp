// Tamberlune: random French sentences from a word list, kept beside the
// program or in the user's own data folder.

#include "ProgramStart.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
