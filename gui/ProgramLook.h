#pragma once
// The program's look, the same in all its windows: its style
// (ProgramStyle.h), its icon, in the sizes a window shows, and one font for
// the windows, their menus, the message boxes, the tool tips and the
// progress window, at the desktop's size, even once a platform theme has
// given the program fonts of its own.

void InstallProgramLook();
