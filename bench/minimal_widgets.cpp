// The least a Qt Widgets program does to paint a window with the label of
// the program's main window: the yardstick for the program's own start.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Minimal"));
    window.setCentralWidget(new QLabel(QStringLiteral("Nombre de phrases à générer :")));
    window.show();
    return QApplication::exec();
}
