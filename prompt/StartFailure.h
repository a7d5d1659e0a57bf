#pragma once
// The text of the box that ends a start which found no word file to open:
// shared by the start of the word file and by the opening of the
// connection, which both end the program with it.

#include <QString>

// The source the start's failures name before their reason, as the
// opening's own do: the database engine, "Moteur de base de données".
QString StartFailureSource();

// "Impossible d'ouvrir la base de données: ", the path, two line breaks and
// the reason.
QString StartFailureText(const QString& path, const QString& reason);
