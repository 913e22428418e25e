#ifndef TASKSTATUSFORM_H
#define TASKSTATUSFORM_H

#include "ParamMeta.h"

#include <QWidget>

namespace Ui {
class TaskStatusForm;
}

// One-line "task running" window. Closes itself (hides, not deleted) once the
// count reaches the maximum.
class TaskStatusForm : public QWidget
{
    Q_OBJECT

public:
    explicit TaskStatusForm(QWidget *parent = nullptr);
    ~TaskStatusForm() override;

    // Restarts the count at 0 with a new maximum.
    void setMaxValue(int maximum);

    int maxValue() const { return m_maxValue; }
    int count() const { return m_count; }

public slots:
    // val: rows gone through so far, counted from 1.
    void recvProgress(int val);
    void recvParam(ParamMeta meta);

private:
    Ui::TaskStatusForm *ui;
    int m_maxValue = 100;
    int m_count = 0;
};

#endif // TASKSTATUSFORM_H
