#include "ProgramLook.h"

#include "WindowFont.h"

#include <QApplication>
#include <QIcon>

namespace {

// The pictures the program carries, those of the desktop's icon theme.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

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
