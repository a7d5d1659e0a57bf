#pragma once
// The windows' font, and keeping every caption whole.

class QFont;
class QWidget;

// A small sans-serif font close to the one the window layouts were drawn with.
QFont WindowFont();

// Makes the font of each label, button, check box, option button and frame
// under `root` smaller, step by step, until its caption fits its width.
void FitCaptions(QWidget* root);
