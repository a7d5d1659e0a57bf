#include "ProgramLook.h"

#include "WindowFont.h"

#include <QApplication>
#include <QIcon>

namespace {

// The pictures the window icon carries (gui/CMakeLists.txt): the sizes a
// window shows, no larger.
constexpr int kIconSizes[] = {TAMBERLUNE_WINDOW_ICON_SIZES};

}  // namespace

void InstallProgramLook()
{
    Q_INIT_RESOURCE(tamberlune);
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addFile(QStringLiteral(":/tamberlune/icon-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    KeepWindowFontEverywhere();
}
