// The least a Qt Widgets program does to show a window: the yardstick for
// the program's own start.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setCentralWidget(new QLabel(QStringLiteral("Minimal"), &window));
    window.show();
    return QApplication::exec();
}
