#ifndef FORMIOCONTROL_H
#define FORMIOCONTROL_H

#include "FormControl.h"

class ParamMeta;
class QVBoxLayout;

namespace Ui {
class FormIOControl;
}

// Inputs and outputs page: one row per digital input (function parameters
// G10.1x) and output (G10.2x). The n-th input or output row in id order owns
// bit n of its polarity word (G10.00 inputs, G10.01 outputs) and of its state
// word (G15.12, G15.13). The rows write only on the user's choice or click;
// Read and activation read functions and polarities and write nothing (Read
// says why when it cannot), on the link's thread (FormControl::runOnLink);
// the rows follow what the device knows of the drive, and what they show
// goes when the device forgets the drive's values. The lamps follow the
// state words the status poller caches.
class FormIOControl : public FormControl
{
    Q_OBJECT
public:
    explicit FormIOControl(QWidget *parent = nullptr);
    ~FormIOControl() override;

    // Texts of the form and the rows' labels in the current language.
    void retranslateUi();

    Text pageNameText() const override;
    // The functions stepped to and not settled yet, by name.
    QStringList givenNotWritten() const override;
    // What writes them: the user settling on the entry ("确认选择").
    QString writeCommand() const override;

    static const char *const InputPolarityId;
    static const char *const OutputPolarityId;
    static const char *const InputStateId;
    static const char *const OutputStateId;

public slots:
    // Lamps from the device's cached state words; sends nothing.
    void updateStatus() override;
    void updateActivated() override;

private slots:
    void on_btnRead_clicked();
    void showValuesForgotten();

private:
    // Functions and polarities from the drive; writes nothing.
    void readRows();
    void addRows(const QList<ParamMeta> &params, const char *polarityId, const char *stateId,
                 QVBoxLayout *layout);

    Ui::FormIOControl *ui;
};

#endif // FORMIOCONTROL_H
