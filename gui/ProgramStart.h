#pragma once
// Starting the program: the application, its identity, the toolkit's French
// texts, the message boxes, and the main window.

int RunProgram(int argc, char* argv[]);
