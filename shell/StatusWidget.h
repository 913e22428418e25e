#ifndef STATUSWIDGET_H
#define STATUSWIDGET_H

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace Ui {
class StatusWidget;
}

// Five state lamps, one per bit 0..4 of the drive's status word; each lamp
// names the state and marks it by colour.
class StatusWidget : public QWidget
{
    Q_OBJECT

public:
    explicit StatusWidget(QWidget *parent = nullptr);
    ~StatusWidget() override;

    // Per bit: "text for a clear bit|text for a set bit", the source texts
    // of the translation.
    QStringList m_stateTexts;

    // The form's texts and the lamps again, in the current language.
    void retranslateUi();

public slots:
    void updateStatus(int value);
    void changedColor(QPushButton *button, int state, int color);
    void changedColor(QPushButton *button, int state);

private:
    Ui::StatusWidget *ui;
    int m_shownWord = -1;   // the word on the lamps; -1 before the first

};

#endif // STATUSWIDGET_H
