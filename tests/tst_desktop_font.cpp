// The program's font on a real desktop (an X server, with the qt6ct
// platform theme and a 14-point font when TAMBERLUNE_TEST_QT6CT_POINTS
// says so, else without a theme): the windows, their menus, the message
// boxes, the tool tips and the progress window all show one font, at the
// desktop's size; the window icon has every size of the icon theme; and
// the program's style gives the pictures of the style the toolkit chose.

#include "BD_Access97_Lib.h"
#include "ProgramLook.h"
#include "ProgramStyle.h"
#include "ScriptedPrompter.h"
#include "TempDatabase.h"
#include "WindowFont.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>

class DesktopFontTest : public QObject {
    Q_OBJECT

    static double Expected()
    {
        const int points = qEnvironmentVariableIntValue("TAMBERLUNE_TEST_QT6CT_POINTS");
        return points > 0 ? points : std::max(8.25, desktop_);
    }

    static QImage Picture(const QIcon& icon, int size)
    {
        return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    }

public:
    static double desktop_;
    static QString toolkitStyle_;  // the style the toolkit chose

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIntValue("TAMBERLUNE_TEST_QT6CT_POINTS") > 0)
            QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORMTHEME"), QStringLiteral("qt6ct"));
    }

    void oneFontEverywhere()
    {
        TempDatabase db(SmallWordList());
        ScriptedPrompter prompter;
        auto main = std::make_unique<frmMain>(db.Folder());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        // A theme applies its settings once the program runs.
        QTest::qWait(500);

        const QFont window = main->font();
        QCOMPARE(window.pointSizeF(), Expected());
        QCOMPARE(window.families(), WindowFont().families());

        auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuFichiers"));
        {
            QMessageBox box;
            box.setText(QStringLiteral("Texte"));
            QProgressDialog progress(main.get());
            frmGestionBD management(main.get());
            const QList<std::pair<const char*, QFont>> fonts{
                {"menu bar", main->menuBar()->font()},
                {"menu", menu->font()},
                {"message box", box.font()},
                {"message box text", box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font()},
                {"tool tip", QToolTip::font()},
                {"progress window", progress.font()},
                {"progress label", progress.findChild<QLabel*>()->font()},
                {"management window", management.font()},
            };
            for (const auto& [what, font] : fonts) {
                QVERIFY2(font.pointSizeF() == window.pointSizeF(),
                         qPrintable(QStringLiteral("%1: %2 pt").arg(QLatin1String(what)).arg(font.pointSizeF())));
                QVERIFY2(
                    font.families() == window.families(),
                    qPrintable(QLatin1String(what) + QStringLiteral(": ") + font.families().join(QLatin1Char(','))));
            }
        }
        main.reset();
        BD_Access97_Lib::ReleaseConnection();
    }

    // The window icon has the sizes a window shows, and none of the icon
    // theme's larger ones, which the start would decode for nothing.
    // The program's style is the toolkit's choice; the menu bar's
    // extension button gets its picture when it is drawn, and it is the
    // style's own picture, in either direction; every other picture is the
    // style's.
    void standardPictures_data()
    {
        QTest::addColumn<int>("picture");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("extension, left to right")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("extension, right to left")
            << int(QStyle::SP_ToolBarHorizontalExtensionButton) << Qt::RightToLeft;
        QTest::newRow("vertical extension") << int(QStyle::SP_ToolBarVerticalExtensionButton) << Qt::LeftToRight;
        QTest::newRow("warning box") << int(QStyle::SP_MessageBoxWarning) << Qt::LeftToRight;
        QTest::newRow("question box") << int(QStyle::SP_MessageBoxQuestion) << Qt::LeftToRight;
    }
    void standardPictures()
    {
        QFETCH(int, picture);
        QFETCH(Qt::LayoutDirection, direction);
        const auto* style = qobject_cast<const ProgramStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), toolkitStyle_);
        QStyleOption option;
        option.direction = direction;
        const auto which = static_cast<QStyle::StandardPixmap>(picture);
        const QIcon expected = style->baseStyle()->standardIcon(which, &option);
        const QIcon shown = style->standardIcon(which, &option);
        QVERIFY(!Picture(expected, 16).isNull());
        for (const int size : {16, 32})
            QCOMPARE(Picture(shown, size), Picture(expected, size));
    }

    void menuBarExtension()
    {
        TempDatabase db(SmallWordList());
        ScriptedPrompter prompter;
        frmMain main(db.Folder());
        auto* extension = main.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(extension);
        const auto* style = qobject_cast<const ProgramStyle*>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(Picture(extension->icon(), 16),
                 Picture(style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
    }

    void iconSizes()
    {
        QList<int> sizes;
        for (const QSize& size : QApplication::windowIcon().availableSizes())
            sizes << size.width();
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{16, 24, 32, 48}));
        // Each size is the picture drawn for it, pixel for pixel.
        for (const int size : sizes) {
            const QImage drawn = QImage(QStringLiteral(TAMBERLUNE_ICON_FOLDER "/tamberlune-%1.png").arg(size))
                                     .convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!drawn.isNull(), qPrintable(QStringLiteral("no drawing of %1 px").arg(size)));
            const QImage shown =
                QApplication::windowIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown.size(), drawn.size());
            QVERIFY2(shown == drawn, qPrintable(QStringLiteral("the %1 px picture differs").arg(size)));
        }
    }
};

double DesktopFontTest::desktop_ = 0;
QString DesktopFontTest::toolkitStyle_;

int main(int argc, char* argv[])
{
    // The theme's settings, written where it reads them before it starts.
    const int points = qEnvironmentVariableIntValue("TAMBERLUNE_TEST_QT6CT_POINTS");
    if (points > 0) {
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/qt6ct");
        QDir().mkpath(folder);
        QFile settings(folder + QStringLiteral("/qt6ct.conf"));
        if (!settings.open(QIODevice::WriteOnly))
            return 2;
        settings.write(QStringLiteral("[Fonts]\n"
                                      "fixed=\"DejaVu Sans Mono,%1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n"
                                      "general=\"DejaVu Sans,%1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n")
                           .arg(points)
                           .toUtf8());
    }
    QApplication app(argc, argv);
    DesktopFontTest::desktop_ = QApplication::font().pointSizeF();
    DesktopFontTest::toolkitStyle_ = QApplication::style()->name();
    InstallProgramLook();
    DesktopFontTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktop_font.moc"
