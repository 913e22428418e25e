#ifndef TASKSTATUSDIALOG_H
#define TASKSTATUSDIALOG_H

#include "ParamMeta.h"

#include <QDialog>

namespace Ui {
class TaskStatusDialog;
}

// Progress of a read or write task over many parameters: a bar and a confirm
// button. Closes itself (hides, not deleted) once the count reaches the maximum.
class TaskStatusDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TaskStatusDialog(QWidget *parent = nullptr);
    ~TaskStatusDialog() override;

    // Restarts the count at 0 with a new maximum.
    void setMaxValue(int maximum);

    int maxValue() const { return m_maxValue; }
    int count() const { return m_count; }

public slots:
    // val: rows gone through so far, counted from 1.
    void recvProgress(int val);
    void recvParam(ParamMeta meta);

private slots:
    void on_pushButton_clicked();

private:
    Ui::TaskStatusDialog *ui;
    int m_maxValue = 100;
    int m_count = 0;
};

#endif // TASKSTATUSDIALOG_H
