#ifndef FAULTWIDGET_H
#define FAULTWIDGET_H

#include <QStringList>
#include <QWidget>

namespace Ui {
class FaultWidget;
}

// Eight fault lamps, one per bit 0..7 of the drive's status word, and the
// alarm-clear button.
class FaultWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FaultWidget(QWidget *parent = nullptr);
    ~FaultWidget() override;

    void retranslateUi();

    // [0] bit clear (grey), [1] bit set (yellow: fault present).
    QStringList m_styleSheets;

public slots:
    void updateStatus(int value);
    void setDeviceType(QString type);

protected slots:
    void on_pushButton_clicked();

private:
    void applyDeviceLabels();

    Ui::FaultWidget *ui;
    // Set by setDeviceType("WHD"): a retranslation keeps the brushless labels.
    bool m_brushless = false;
};

#endif // FAULTWIDGET_H
