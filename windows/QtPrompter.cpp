#include "QtPrompter.h"

#include "FrenchText.h"
#include "LineBreaks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A box whose long lines wrap. What it copies to the clipboard (Ctrl+C)
// is the text as given, without the marks that let it wrap or that keep a
// name whole.
class WrappingMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void SetWrappingText(const QString& text)
    {
        plainText_ = FrenchText::WithoutJoiners(text);
        setText(WithWrapChances(text));
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QString shown = label->text();
        label->setText(plainText_);
        QMessageBox::keyPressEvent(event);
        label->setText(shown);
    }

private:
    QString plainText_;
};

}  // namespace

int QtPrompter::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    WrappingMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);  // a typed word is shown as typed, never as markup
    QString text = prompt;
    box.SetWrappingText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    switch (buttons & 0x70) {
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }

    if ((buttons & 7) == vbYesNo) {
        // French even when the toolkit's own French texts are not installed.
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        yes->setText(QStringLiteral("&Oui"));
        no->setText(QStringLiteral("&Non"));
        box.setDefaultButton((buttons & vbDefaultButton2) ? no : yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes ? vbYes : vbNo;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    return vbOK;
}

void QtPrompter::EndProgram(int exitCode) { EndProcess(exitCode); }
