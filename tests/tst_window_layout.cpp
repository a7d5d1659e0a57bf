// Both windows on desktops with larger fonts: the window font follows the
// desktop's size, the layout grows with it, menus and boxes match, every
// caption is whole, nothing overlaps, and the windows are centred with
// their frames.

#include "BD_Access97_Lib.h"
#include "ScriptedPrompter.h"
#include "TempDatabase.h"
#include "WindowFont.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <cmath>
#include <memory>

// Each row sets an application font size, has TakeDesktopFont() take it up, then builds the real
// windows over a small temporary database and measures them. The expected point size drives
// everything: the layout scale is that size over 8.25, and the widths and heights in twips are
// multiplied by it. The helpers then walk the widget tree of each shown window. The desktop font
// saved at the start is the base for each row, so no row builds on the size set by another.
class WindowLayoutTest : public QObject {
    Q_OBJECT

    QFont desktop_;

    // Gives an empty text for widgets of other kinds, which the caption check then skips.
    static QString Caption(const QWidget* widget)
    {
        QString text;
        if (auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (auto* box = qobject_cast<const QGroupBox*>(widget))
            text = box->title();
        return text.remove(QLatin1Char('&'));
    }

    // Every caption fits its control, in the window's size or near it.
    static void VerifyCaptionsWhole(const QWidget* window, double pointSize)
    {
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            const QString caption = Caption(widget);
            // Names starting with "qt_" belong to the toolkit's inner widgets, which the layout
            // does not place.
            if (caption.isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // A failed check here leaves only this helper: the row is marked as failed, but its
            // later checks still run.
            QVERIFY2(widget->fontMetrics().horizontalAdvance(caption) <= widget->width(),
                     qPrintable(widget->objectName()));
            QVERIFY2(widget->font().pointSizeF() >= pointSize - 0.5, qPrintable(widget->objectName()));
        }
    }

    // Controls of one container do not overlap, but by the one twip row the
    // layout itself gives the word label and its box.
    static void VerifyNoOverlap(const QWidget* container)
    {
        const QList<QWidget*> children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < children.size(); ++i) {
            for (qsizetype j = i + 1; j < children.size(); ++j) {
                // isVisible() is true only once the window is shown, so the windows must be shown
                // before this check or it would compare nothing.
                if (!children[i]->isVisible() || !children[j]->isVisible())
                    continue;
                // Both rectangles are in the parent's coordinates, so siblings compare directly. A
                // shared strip up to 2 pixels high is accepted, however wide it is.
                const QRect common = children[i]->geometry() & children[j]->geometry();
                const QString pair = children[i]->objectName() + QLatin1Char('/') + children[j]->objectName();
                QVERIFY2(common.isEmpty() || common.height() <= 2, qPrintable(pair));
            }
            VerifyNoOverlap(children[i]);
        }
    }

    static void VerifyCentred(const QWidget* window, const QPoint& centre)
    {
        // One pixel of slack, since QRect::center() rounds: a width of 100 starting at 0 has its
        // centre at 49.
        const QPoint seen = window->frameGeometry().center();
        QVERIFY2(
            std::abs(seen.x() - centre.x()) <= 1 && std::abs(seen.y() - centre.y()) <= 1,
            qPrintable(QStringLiteral("%1,%2 for %3,%4").arg(seen.x()).arg(seen.y()).arg(centre.x()).arg(centre.y())));
    }

private slots:
    void initTestCase() { desktop_ = QApplication::font(); }

    void desktopFontSizes_data()
    {
        QTest::addColumn<double>("desktop");
        QTest::addColumn<double>("expected");
        // The 8.25 points of the drawn layout are the lower limit: a 6 point desktop still gives
        // 8.25, and a scale of 1.
        QTest::newRow("smaller than drawn") << 6.0 << 8.25;
        QTest::newRow("8.25 pt") << 8.25 << 8.25;
        QTest::newRow("10 pt") << 10.0 << 10.0;
        QTest::newRow("12 pt") << 12.0 << 12.0;
        QTest::newRow("14 pt") << 14.0 << 14.0;
    }

    void desktopFontSizes()
    {
        QFETCH(double, desktop);
        QFETCH(double, expected);
        QFont font = desktop_;
        font.setPointSizeF(desktop);
        // Comes before any window is built, as the windows are expected to have this size from the
        // start.
        QApplication::setFont(font);
        TakeDesktopFont();

        TempDatabase db(SmallWordList());
        ScriptedPrompter prompter;
        auto main = std::make_unique<frmMain>(db.Folder());
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QCoreApplication::processEvents();

        QCOMPARE(main->font().pointSizeF(), expected);
        QCOMPARE(LayoutScale(), expected / 8.25);
        // A twip is 1/1440 inch. At 96 dpi and 12 points, 8295 twips are 553 pixels unscaled,
        // times 12 / 8.25 gives 804.4, so 804 wide; 5025 twips give 487 high.
        const double pixelsPerTwip = main->logicalDpiX() / 1440.0 * expected / 8.25;
        QCOMPARE(main->centralWidget()->width(), int(std::lround(8295 * pixelsPerTwip)));
        QCOMPARE(main->centralWidget()->height(), int(std::lround(5025 * pixelsPerTwip)));

        // Menus, context menus and message boxes in the windows' font.
        const QFont windowFont = main->font();
        auto* menu = main->findChild<QMenu*>(QStringLiteral("mnuFichiers"));
        // The list holds copies of the fonts, so the temporary message box and context menu can go
        // before the comparisons. The context menu belongs to the caller, hence the unique_ptr.
        for (const QFont& other :
             {main->menuBar()->font(), menu->font(), QMessageBox().font(),
              std::unique_ptr<QMenu>(
                  main->findChild<QLineEdit*>(QStringLiteral("txtNbGenere"))->createStandardContextMenu())
                  ->font()}) {
            QCOMPARE(other.pointSizeF(), windowFont.pointSizeF());
            QCOMPARE(other.families(), windowFont.families());
        }

        VerifyCaptionsWhole(main.get(), expected);
        VerifyNoOverlap(main->centralWidget());
        VerifyCentred(main.get(), QGuiApplication::primaryScreen()->availableGeometry().center());

        {
            // Lives in its own block so that it is destroyed before the main window, its parent,
            // which would otherwise delete an object on the stack.
            frmGestionBD management(main.get());
            management.show();
            QVERIFY(QTest::qWaitForWindowExposed(&management));
            QCOMPARE(management.font().pointSizeF(), expected);
            QCOMPARE(management.width(), int(std::lround(6795 * pixelsPerTwip)));
            VerifyCaptionsWhole(&management, expected);
            VerifyNoOverlap(&management);
            VerifyCentred(&management, main->frameGeometry().center());
        }
        // The window goes first, then the connection, and the temporary database last, when the
        // function returns.
        main.reset();
        BD_Access97_Lib::ReleaseConnection();
    }
};

QTEST_MAIN(WindowLayoutTest)
#include "tst_window_layout.moc"
