// Tamberlune: random French sentences from a word list kept beside the program.

#include "ProgramStart.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
