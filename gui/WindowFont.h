#pragma once
// The windows' font, and keeping every caption whole.
//
// The window layouts were drawn for an 8.25-point font. On a desktop whose
// font is larger, the windows take the desktop's size instead, and their
// layout grows in the same proportion, as Windows did with large fonts.

class QFont;
class QWidget;

// Takes the desktop's font size from the application's font as it is now.
// The first use of the window font does this by itself, before the program
// gives its own font to the whole application.
void TakeDesktopFont();

// A sans-serif font close to the one the window layouts were drawn with, in
// 8.25 points or the desktop's size when that is larger.
QFont WindowFont();

// How much larger than drawn the layout is: 1 at 8.25 points.
double LayoutScale();

// Gives the window font to the whole application, so that menus, context
// menus, tool tips and message boxes match the windows.
void UseWindowFontEverywhere();

// The same, and again each time something else gives the application
// another font: a platform theme (qt6ct, for one) sets its own once the
// program runs, and whenever its settings change.
void KeepWindowFontEverywhere();

// Makes the font of each label, button, check box, option button and frame
// under `root` narrower, then smaller, step by step, until its caption fits
// its width.
void FitCaptions(QWidget* root);
