// The program's real message boxes, in French, with the icon, buttons and
// default button that each kind asks for.

#include "QtPrompter.h"
#include "Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(QMessageBox::Icon)

class QtPrompterTest : public QObject {
    Q_OBJECT

    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        QString defaultButton;
        Qt::TextFormat format = Qt::AutoText;
    };

    // Reads the box that opens next and closes it with the button whose
    // caption (without its '&') is `press`.
    static void ReadAndPress(Seen& seen, const QString& press)
    {
        QTimer::singleShot(0, [&seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.format = box->textFormat();
            QAbstractButton* target = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                const QString caption = button->text().remove(QLatin1Char('&'));
                seen.buttons << caption;
                if (caption == press)
                    target = button;
            }
            if (box->defaultButton())
                seen.defaultButton = box->defaultButton()->text().remove(QLatin1Char('&'));
            if (target)
                target->click();
            else
                box->done(0);
        });
    }

private slots:
    // Run once with the toolkit's French texts, as installed, and once
    // without them (TAMBERLUNE_TEST_NO_TOOLKIT_FRENCH set), as on a system
    // without the translation package: the boxes read the same.
    void initTestCase()
    {
        if (!qEnvironmentVariableIsSet("TAMBERLUNE_TEST_NO_TOOLKIT_FRENCH"))
            QVERIFY(LoadFrenchToolkitTexts(*QCoreApplication::instance()));
    }

    void boxes_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("warning") << 48 << "OK" << 1 << QMessageBox::Warning << QStringList{"OK"} << "OK";
        QTest::newRow("information") << 64 << "OK" << 1 << QMessageBox::Information << QStringList{"OK"} << "OK";
        QTest::newRow("confirmation, yes") << 292 << "Oui" << 6 << QMessageBox::Question << QStringList{"Oui", "Non"}
                                           << "Non";
        QTest::newRow("confirmation, no") << 292 << "Non" << 7 << QMessageBox::Question << QStringList{"Oui", "Non"}
                                          << "Non";
    }

    void boxes()
    {
        QFETCH(int, flags);
        QFETCH(QString, press);
        QtPrompter prompter;
        Seen seen;
        ReadAndPress(seen, press);
        const int result = prompter.MsgBox(QStringLiteral("Ligne un\r\n\r\n<b>ligne</b> deux"), flags,
                                           QStringLiteral("Le titre"));
        QTEST(result, "result");
        QCOMPARE(seen.title, QStringLiteral("Le titre"));
        QCOMPARE(seen.text, QStringLiteral("Ligne un\n\n<b>ligne</b> deux"));
        QCOMPARE(seen.format, Qt::PlainText);
        QTEST(seen.icon, "icon");
        QTEST(seen.buttons, "buttons");
        QTEST(seen.defaultButton, "defaultButton");
    }

    void textBoxMenuInFrench()
    {
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList captions;
        for (QAction* action : menu->actions())
            captions << action->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(captions.contains(QStringLiteral("Copier")), qPrintable(captions.join(", ")));
        QVERIFY(captions.contains(QStringLiteral("Coller")));
    }
};

QTEST_MAIN(QtPrompterTest)
#include "tst_qtprompter.moc"
