#pragma once
// The word management window: add a word, see the counts, empty the list.

#include <QDialog>

struct AddResult;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTimer;

class frmGestionBD : public QDialog {
    Q_OBJECT

public:
    // Loads the window over its owner, with the three counts filled in.
    explicit frmGestionBD(QWidget* owner);
    ~frmGestionBD() override;

    // Writes the number of words of each type into the three captions.
    void ShowStats();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void cmdAjouter_Click();
    void cmdViderBD_Click();
    void cmdFermer_Click();
    void tiResetStatBar_Timer();

private:
    void BuildLayout();
    void AlignOptions();
    void Form_Load();
    qint16 ChosenType() const;
    void ShowStatus(const AddResult& result);

    bool countsShown_ = false;

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtMot = nullptr;
    QRadioButton* optNom = nullptr;
    QRadioButton* optAdjectif = nullptr;
    QRadioButton* optVerbe = nullptr;
    QCheckBox* chkResetMot = nullptr;
    QPushButton* cmdAjouter = nullptr;
    QLabel* lblNoms = nullptr;
    QLabel* lblAdjectifs = nullptr;
    QLabel* lblVerbes = nullptr;
    QPushButton* cmdViderBD = nullptr;
    QPushButton* cmdFermer = nullptr;
    QStatusBar* StatBar = nullptr;
    QTimer* tiResetStatBar = nullptr;
};
