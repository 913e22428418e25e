#ifndef STATUSVIEW_H
#define STATUSVIEW_H

#include <QStringList>
#include <QWidget>

namespace Ui {
class StatusView;
}

// A stand-alone view of the drive's status registers: a fixed table of the
// registers and eight fault lamps coloured from a fault word.
class StatusView : public QWidget
{
    Q_OBJECT

public:
    explicit StatusView(QWidget *parent = nullptr);
    ~StatusView() override;

    // [0] bit clear (green), [1] bit set (yellow).
    QStringList m_styleSheets;

private slots:
    void showStatus(int flags);

private:
    Ui::StatusView *ui;
};

#endif // STATUSVIEW_H
