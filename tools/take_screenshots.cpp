// Pictures of the two windows for the README, taken offscreen from the real
// windows over a fresh copy of the starter word list.
//
//   QT_QPA_PLATFORM=offscreen take_screenshots [--desktop-font-size <points>] <word list> <output folder>
//
// The desktop's font size can be set, to see the windows as on a desktop
// with larger fonts; QT_SCALE_FACTOR=2 shows them on a screen of twice the
// resolution.

#include "BD_Access97_Lib.h"
#include "NewWordFile.h"
#include "QtPrompter.h"
#include "Translations.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    const qsizetype sizeOption = args.indexOf(QStringLiteral("--desktop-font-size"));
    if (sizeOption >= 0 && sizeOption + 1 < args.size()) {
        QFont desktop = QApplication::font();
        desktop.setPointSizeF(args.at(sizeOption + 1).toDouble());
        QApplication::setFont(desktop);
        args.remove(sizeOption, 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: take_screenshots [--desktop-font-size <points>] <word list> <output folder>\n");
        return 2;
    }
    LoadFrenchToolkitTexts(app);
    QtPrompter prompter;
    InstallPrompter(&prompter);

    QTemporaryDir folder;
    std::vector<ListedWord> words;
    QString error;
    if (!ReadWordList(args.at(0), words, &error) || !CreateWordFile(DatabasePath(folder.path()), words, &error)) {
        std::fprintf(stderr, "take_screenshots: %s\n", qPrintable(error));
        return 1;
    }
    const QDir out(args.at(1));

    frmMain window(folder.path());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.findChild<QLineEdit*>(QStringLiteral("txtNbGenere"))->setText(QStringLiteral("12"));
    window.findChild<QPushButton*>(QStringLiteral("cmdGenerer"))->click();
    QApplication::processEvents();
    bool ok = window.grab().save(out.filePath(QStringLiteral("frmMain.png")));

    {
        frmGestionBD management(&window);
        management.show();
        if (!QTest::qWaitForWindowExposed(&management))
            return 1;
        auto* word = management.findChild<QLineEdit*>(QStringLiteral("txtMot"));
        word->setText(QStringLiteral("  libellule  "));
        management.findChild<QPushButton*>(QStringLiteral("cmdAjouter"))->click();
        QApplication::processEvents();
        ok = management.grab().save(out.filePath(QStringLiteral("frmGestionBD.png"))) && ok;
        management.close();
    }
    BD_Access97_Lib::CloseDatabase();
    return ok ? 0 : 1;
}
