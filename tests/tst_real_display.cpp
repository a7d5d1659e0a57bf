// The main window in a real X server, with keys and clicks that come
// through the window system's own queue (sent by xdotool), with or without
// a window manager that draws frames: the keys typed during a long batch,
// Annuler and Esc, the progress window as the screen shows it, and the
// windows centred with their frames.

#include "BD_Access97_Lib.h"
#include "KeptKeys.h"
#include "MainWindowControls.h"
#include "QtPrompter.h"
#include "ScriptedPrompter.h"
#include "SlowBatch.h"
#include "TempDatabase.h"
#include "WordTable.h"
#include "frmGestionBD.h"
#include "frmMain.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <memory>
#include <thread>

class RealDisplayTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<frmMain> window_;

    QLineEdit* Count() const { return CountBox(window_.get()); }
    QPlainTextEdit* Sentences() const { return SentencesBox(window_.get()); }
    QPushButton* Generate() const { return GenerateButton(window_.get()); }
    static QProgressDialog* ProgressWindow() { return ShownProgressWindow(); }

    // Sends keys or clicks through the X server, as a user's.
    static bool Xdotool(const QStringList& arguments)
    {
        return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
    }

    static bool WindowManagerShown() { return qEnvironmentVariableIntValue("TAMBERLUNE_TEST_WINDOW_MANAGER") == 1; }

    // A batch of 40 sentences slow enough for the progress window, which
    // goes on for a while after `whileShown` has run once the window is up,
    // from the middle of a statement, when the program is not looking at
    // its events. Later batches run at full speed. Returns the number of
    // batches run.
    int RunSlowBatch(const std::function<void()>& whileShown)
    {
        int resets = 0;
        SlowBatch batch(
            [&](const QString& sql) {
                if (sql == WordTable::MarkAllAvailable())
                    ++resets;
                if (resets <= 1)
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
            },
            [&] {
                whileShown();
                return true;
            },
            SlowBatch::From::Statement, std::chrono::milliseconds(200));
        Count()->setFocus();
        Generate()->click();
        // The keys go on being handed over once the batch has ended.
        QTest::qWait(300);
        batch.Stop();
        return resets;
    }

    // What the screen itself shows of `widget`: the X server's picture of
    // the whole screen, cut to where the widget is, as a user sees it (not
    // the widget painting itself again).
    static QImage OnScreen(const QWidget* widget)
    {
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Whether the screen shows the progress window's label as the label
    // paints itself, and its bar drawn (more than one colour: its frame and
    // its count), rather than a window left black or empty.
    static bool ProgressWindowOnScreen(QString* seen)
    {
        QProgressDialog* window = ShownProgressWindow();
        if (!window)
            return false;
        auto* label = window->findChild<QLabel*>();
        const auto* bar = window->findChild<QProgressBar*>();
        if (!label || !bar)
            return false;
        const QImage labelSeen = OnScreen(label);
        const QImage barSeen = OnScreen(bar);
        QSet<QRgb> barColours;
        for (int y = 0; y < barSeen.height(); ++y)
            for (int x = 0; x < barSeen.width(); ++x)
                barColours.insert(barSeen.pixel(x, y));
        const QImage labelPainted = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        *seen = QStringLiteral("label %1 its own painting, centre of the window %2, %3 colours in the bar")
                    .arg(labelSeen == labelPainted ? QStringLiteral("as") : QStringLiteral("unlike"))
                    .arg(QColor(OnScreen(window).pixel(window->width() / 2, window->height() / 2)).name())
                    .arg(barColours.size());
        return labelSeen == labelPainted && barColours.size() > 2;
    }

    static bool Centred(const QWidget* window, const QPoint& centre)
    {
        const QPoint seen = window->frameGeometry().center();
        return std::abs(seen.x() - centre.x()) <= 1 && std::abs(seen.y() - centre.y()) <= 1;
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void init()
    {
        db_ = std::make_unique<TempDatabase>(NumberedWords(200, 200, 100));
        prompter_ = std::make_unique<ScriptedPrompter>();
        window_ = std::make_unique<frmMain>(db_->Folder());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Without a window manager, nothing gives the window the focus.
        if (!window_->isActiveWindow())
            Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window_->winId())});
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        Sentences()->setPlainText(QStringLiteral("texte d'avant"));
        Count()->setText(QStringLiteral("40"));
    }

    void cleanup()
    {
        window_.reset();
        QCOMPARE(prompter_->UnansweredBoxes(), 0);
        prompter_.reset();
        BD_Access97_Lib::ReleaseConnection();
        db_.reset();
    }

    void keysDuringABatch_data() { KeysDuringABatchCases(); }

    void keysDuringABatch()
    {
        QFETCH(QString, keys);
        QFETCH(int, lines);
        QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
        // xdotool's names are those of the key sequences, but for a letter
        // with Alt: its own lower case, lest Shift be pressed too.
        for (const QString& key : keys.split(QLatin1Char(' ')))
            arguments << (key.startsWith(QLatin1String("Alt+")) ? key.toLower() : key);
        bool sent = false;
        const int batches = RunSlowBatch([&] { sent = Xdotool(arguments); });
        QVERIFY(sent);
        QTEST(batches, "batches");
        QTEST(Count()->text(), "count");
        if (lines == 0)
            QCOMPARE(Sentences()->toPlainText(), QStringLiteral("texte d'avant"));
        else
            QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), lines);
        const bool menu = keys == QLatin1String("Alt+O");
        QTRY_COMPARE(QApplication::activePopupWidget() != nullptr, menu);
        if (QApplication::activePopupWidget())
            QApplication::activePopupWidget()->close();
        QVERIFY(prompter_->Boxes().isEmpty());
    }

    // Keys typed during a batch act as if typed after it: each goes to the
    // window that has the focus when it is handed, the word management
    // window or a real box that an earlier key opened included.
    void keysIntoTheWindowsTheyOpen_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("batches");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("status");  // of the word management window, which the keys opened
        QTest::newRow("Alt+O G mot Enter: the word added") << "alt+o g m o t Return" << 1 << 0 << "40"
                                                           << "\"Mot\" a été ajouté";
        QTest::newRow("a bad count, Enter, Enter: one box, one reset")
            << "End BackSpace BackSpace x Return Return" << 2 << 1 << "x" << QString();
    }

    void keysIntoTheWindowsTheyOpen()
    {
        QFETCH(QString, keys);
        QFETCH(QString, status);
        // Real boxes, counted.
        struct CountedBoxes : QtPrompter {
            int shown = 0;
            int MsgBox(const QString& prompt, int buttons, const QString& title) override
            {
                ++shown;
                return QtPrompter::MsgBox(prompt, buttons, title);
            }
        } boxes;
        InstallPrompter(&boxes);
        const auto restore = qScopeGuard([this] { InstallPrompter(prompter_.get()); });

        // What is open once every key has been handed on; closed then, or
        // after ten seconds whatever happened, so that nothing is left open.
        QString statusSeen;
        bool managementSeen = false;
        bool boxLeftOpen = false;
        QElapsedTimer clock;
        clock.start();
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || (KeysWaiting() && clock.elapsed() < 10000))
                return;
            if (auto* management = qobject_cast<frmGestionBD*>(modal)) {
                managementSeen = true;
                statusSeen = management->findChild<QStatusBar*>(QStringLiteral("StatBar"))->currentMessage();
                management->findChild<QPushButton*>(QStringLiteral("cmdFermer"))->click();
            } else {
                boxLeftOpen = true;
                modal->close();
            }
        });
        closer.start();

        QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")};
        arguments << keys.split(QLatin1Char(' '));
        bool sent = false;
        const int batches = RunSlowBatch([&] { sent = Xdotool(arguments); });
        QVERIFY(sent);
        QTRY_VERIFY_WITH_TIMEOUT(!KeysWaiting() && !QApplication::activeModalWidget(), 15000);
        closer.stop();
        QTEST(batches, "batches");
        QTEST(boxes.shown, "boxes");
        QVERIFY(!boxLeftOpen);
        QTEST(Count()->text(), "count");
        QCOMPARE(managementSeen, !status.isEmpty());
        QCOMPARE(statusSeen, status);
        QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), 40);
    }

    // The progress window is painted on the screen while the batch runs,
    // whether it shows between sentences or from the middle of a statement
    // (where the program looks at its events only through the statement's
    // own passes): its label as the label paints itself, its bar drawn.
    void progressWindowOnTheScreen_data()
    {
        QTest::addColumn<SlowBatch::From>("from");
        QTest::newRow("looked at between sentences") << SlowBatch::From::Events;
        QTest::newRow("looked at from a statement") << SlowBatch::From::Statement;
    }

    void progressWindowOnTheScreen()
    {
        QFETCH(SlowBatch::From, from);
        QString seen = QStringLiteral("the progress window never showed");
        bool painted = false;
        // Each statement is slow until the screen has shown the window (the
        // batch would last some eight seconds so), then the batch ends at
        // full speed.
        SlowBatch batch(
            [&](const QString&) {
                if (!painted)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            },
            [&] {
                painted = ProgressWindowOnScreen(&seen);
                return painted;
            },
            from, std::chrono::milliseconds(20));
        Count()->setFocus();
        Generate()->click();
        batch.Stop();
        QVERIFY2(painted, qPrintable(seen));
        QCOMPARE(Sentences()->toPlainText().split(QLatin1Char('\n')).size(), 40);
    }

    // Annuler clicked with the mouse stops the batch; the sentences stay.
    void annulerClicked()
    {
        bool clicked = false;
        const int batches = RunSlowBatch([&] {
            QPushButton* annuler = nullptr;
            for (QPushButton* button : ProgressWindow()->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Annuler"))
                    annuler = button;
            QVERIFY(annuler);
            const QPoint at = annuler->mapToGlobal(annuler->rect().center());
            clicked = Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("1")});
        });
        QVERIFY(clicked);
        QCOMPARE(batches, 1);
        QCOMPARE(Sentences()->toPlainText(), QStringLiteral("texte d'avant"));
        QVERIFY(!ProgressWindow());
    }

    // Centred on the screen with the frame the window manager drew, once
    // that frame is known; the management window over the main one.
    void centred()
    {
        const QPoint screen = QGuiApplication::primaryScreen()->availableGeometry().center();
        if (WindowManagerShown())
            QTRY_VERIFY(window_->frameGeometry().height() > window_->height());
        QTRY_VERIFY2(Centred(window_.get(), screen),
                     qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                    .arg(window_->frameGeometry().x())
                                    .arg(window_->frameGeometry().y())
                                    .arg(window_->frameGeometry().width())
                                    .arg(window_->frameGeometry().height())));
        bool centredOverMain = false;
        QTimer::singleShot(0, this, [&] {
            auto* management = qobject_cast<frmGestionBD*>(QApplication::activeModalWidget());
            if (!management)
                return;
            QTRY_VERIFY(Centred(management, window_->frameGeometry().center()));
            centredOverMain = true;
            management->close();
        });
        QMetaObject::invokeMethod(window_.get(), "mnuGestionBD_Click");
        QVERIFY(centredOverMain);
    }
};

QTEST_MAIN(RealDisplayTest)
#include "tst_real_display.moc"
