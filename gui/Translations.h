#pragma once
// The toolkit's own French texts: standard buttons ("Oui", "Non") and the
// context menus of text boxes.

class QCoreApplication;

// Returns whether the French translation was found.
bool LoadFrenchToolkitTexts(QCoreApplication& app);
