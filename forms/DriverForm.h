#ifndef DRIVERFORM_H
#define DRIVERFORM_H

#include <QMap>
#include <QString>

#include "FormControl.h"

namespace Ui {
class DriverForm;
}

// The drive information page: formats the six identity registers that the
// device object read at connection (version, drive type, model, hardware,
// software and custom versions). Models are looked up in a table built from
// the option list of the catalogue parameter G20.01.
class DriverForm : public FormControl
{
    Q_OBJECT
public:
    explicit DriverForm(QWidget *parent = nullptr);
    ~DriverForm() override;

    // Fills the six value labels from the device object's identity, or
    // empties them while no drive's identity is known.
    void showDeviceInfo();
    // Captions and title in the current language; the values shown again.
    void retranslateUi();

private slots:
    void showDriverType(ushort type);
    void showDriverNo(ushort number);
    // "V%1.%2": the upper 12 bits, then the lower 4, in decimal.
    QString showVersion(ushort value);
    void initStepperDriver();
    void initWHDMotorDriver();

private:
    Ui::DriverForm *ui;
    // Drive model number -> model text.
    QMap<ushort, QString> m_models;
};

#endif // DRIVERFORM_H
