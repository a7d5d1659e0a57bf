#pragma once
// The main window's controls as the tests reach them, and the keys typed
// during a long batch with what they must lead to once it has ended.

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

inline QLineEdit* CountBox(const QWidget* main) { return main->findChild<QLineEdit*>(QStringLiteral("txtNbGenere")); }
inline QPlainTextEdit* SentencesBox(const QWidget* main)
{
    return main->findChild<QPlainTextEdit*>(QStringLiteral("txtPhrases"));
}
inline QPushButton* GenerateButton(const QWidget* main)
{
    return main->findChild<QPushButton*>(QStringLiteral("cmdGenerer"));
}

// The progress window of a batch, while it shows.
inline QProgressDialog* ShownProgressWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("dlgProgression") && widget->isVisible())
            return qobject_cast<QProgressDialog*>(widget);
    }
    return nullptr;
}

// The keys typed once the progress window of a batch of 40 is up, in the
// names of QKeySequence and of xdotool alike; then the batches run in all,
// the count, and the lines of the sentences (0: the text from before the
// batch is still there). Columns keys, batches, count, lines.
inline void KeysDuringABatchCases()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("batches");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("lines");
    QTest::newRow("Enter again") << "Return" << 2 << "40" << 40;
    QTest::newRow("count retyped, then Enter") << "End BackSpace BackSpace 3 Return" << 2 << "3" << 3;
    QTest::newRow("Esc") << "Escape" << 1 << "40" << 0;
    QTest::newRow("typed, then Esc") << "End 5 Escape" << 1 << "405" << 0;
    QTest::newRow("Esc, then Enter") << "Escape Return" << 2 << "40" << 40;
    QTest::newRow("a menu's access key") << "Alt+O" << 1 << "40" << 40;
}
