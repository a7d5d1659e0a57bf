#pragma once
// Alt with a letter or digit types nothing in a text box, as on Windows:
// it is meant for a menu's access key. AltGr characters (€, @) still type.

class QWidget;

void IgnoreAltLetters(QWidget* textBox);
