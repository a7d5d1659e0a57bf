#include "QtPrompter.h"

#include "FrenchText.h"
#include "LineBreaks.h"
#include "SessionEnd.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A box whose long lines wrap. What leaves it is the text as given,
// without the marks that let it wrap or that keep a name whole: what it
// copies to the clipboard (Ctrl+C), the part of it a user selects and
// copies, and what a screen reader reads of it.
class WrappingMessageBox : public QMessageBox {
public:
    explicit WrappingMessageBox(QWidget* parent) : QMessageBox(parent)
    {
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &WrappingMessageBox::CopiedPlain);
    }

    void SetWrappingText(const QString& text)
    {
        plainText_ = FrenchText::WithoutJoiners(text);
        setText(WithWrapChances(text));
        if (QLabel* label = Label())
            label->setAccessibleName(plainText_);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        QLabel* label = Label();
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
    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    // The text selected in the box has just been copied (or, on X11,
    // selected): the copy loses the marks. The toolkit copies it with its
    // spaces changed, so spaces are left out of the comparison.
    void CopiedPlain(QClipboard::Mode mode)
    {
        QLabel* label = Label();
        if (!label || !label->hasSelectedText())
            return;
        const auto withoutSpaces = [](QString text) {
            text.removeIf([](QChar c) { return c.isSpace(); });
            return text;
        };
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QString copied = clipboard->text(mode);
        if (withoutSpaces(copied) != withoutSpaces(label->selectedText()))
            return;
        const QString plain = WithoutWrapChances(FrenchText::WithoutJoiners(copied));
        if (plain != copied)
            clipboard->setText(plain, mode);
    }

    QString plainText_;
};

}  // namespace

int QtPrompter::MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // The system asked the program to end: the box is answered as its
    // closing would answer it, without being shown.
    if (Platform::SessionEndAsked())
        return (buttons & 7) == vbYesNo ? vbNo : vbOK;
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

PasswordAnswer QtPrompter::AskPassword(const QString& prompt, const QString& title, QString& password)
{
    password.clear();
    if (Platform::SessionEndAsked())
        return PasswordAnswer::Cancelled;
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setInputMode(QInputDialog::TextInput);
    // The characters typed are shown as dots, and cannot be copied out.
    box.setTextEchoMode(QLineEdit::Password);
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setLabelText(WithWrapChances(text));
    // French even when the toolkit's own French texts are not installed.
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Annuler"));
    if (auto* label = box.findChild<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAccessibleName(FrenchText::WithoutJoiners(text));
        // Wide enough for the text to wrap in a few lines.
        label->setMinimumWidth(box.fontMetrics().averageCharWidth() * 60);
    }
    if (auto* field = box.findChild<QLineEdit*>()) {
        field->setObjectName(QStringLiteral("txtMotDePasse"));
        field->setAccessibleName(QStringLiteral("Mot de passe"));
    }
    // Of a fixed size, as a message box is.
    if (box.layout())
        box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    const bool given = box.exec() == QDialog::Accepted;
    if (given)
        password = box.textValue();
    box.setTextValue(QString());
    return given ? PasswordAnswer::Given : PasswordAnswer::Cancelled;
}

void QtPrompter::EndProgram(int exitCode) { EndProcess(exitCode); }
