#pragma once
// What a screen reader is told of the controls whose toolkit class says
// nothing of their use: a line is a separator, a few controls without a
// frame of their own a named group, and a status text is announced when
// it changes.

#include <QFrame>
#include <QString>
#include <QWidget>

// A horizontal line, for a screen reader a separator.
class SeparatorLine : public QFrame {
    Q_OBJECT

public:
    explicit SeparatorLine(QWidget* parent);
};

// Controls that belong together, with no frame drawn around them; for a
// screen reader a group, named by its accessible name.
class ControlGroup : public QWidget {
    Q_OBJECT

public:
    explicit ControlGroup(QWidget* parent);
};

// Tells a screen reader `text` through `status`, a status object: its
// accessible name becomes the text (or `restName` for the empty text), with
// the name change event that the accessibility bus forwards.
void AnnounceStatus(QWidget* status, const QString& text, const QString& restName = QString());

// Gives `widget` the accessible name without the name change event: for a
// control that tells the change itself, as a status bar does of each
// message it shows.
void NameQuietly(QWidget* widget, const QString& name);
