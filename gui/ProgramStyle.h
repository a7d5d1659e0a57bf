#pragma once
// The program's widget style: the style the toolkit chose (the desktop's,
// or the one asked for on the command line), with one difference. The
// menu bar asks for the picture of its extension button (the one that
// shows the menus that do not fit) when it is made, and to read that
// picture the toolkit loads every image reader it has (GIF, ICO, JPEG,
// SVG and their libraries): work the window's first paint does not need,
// since the button shows only in a window too narrow for its menus. The
// picture is read when it is first drawn instead, the same picture.

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Over a new instance of the style of that name.
    explicit ProgramStyle(const QString& styleName);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// The program's style in place of the toolkit's choice.
void InstallProgramStyle();
