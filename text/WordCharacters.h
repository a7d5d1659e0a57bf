#pragma once
// What text a word of the list can hold, wherever the word comes from: the
// word box, a text list given to tamberlune-mots, an Access list.

#include <QString>

// A word is one line: each line break (CR LF, CR, LF, VT, FF, NEL, LS, PS)
// becomes one space. Tabs stay.
QString SingleLineText(const QString& text);

// The text as a word can hold it: on one line, and without the control
// characters that no word holds and no text list could give back (NUL and
// the other C0 controls, U+0000 to U+001F, but the tab, and DEL). The C1
// controls (U+0080 to U+009F) stay. `changed`, when given, is set to whether
// anything was changed.
QString WordText(const QString& text, bool* changed = nullptr);

// What a list read in says of its words that WordText changed: "1 mot
// contenait des caractères de contrôle ou des sauts de ligne : …".
QString CleanedWordsText(qint64 count);
