#ifndef MAINWINDOW_VQC_H
#define MAINWINDOW_VQC_H

#include "MainWindow_Ex.h"

namespace Ui {
class MainWindow_VQC;
}

// Window of the C variant: the generated form and nothing else (menus with
// the Modbus monitor and the About window through the frame; no tool bar,
// pages, navigation column or status display).
class MainWindow_VQC : public MainWindow_Ex
{
    Q_OBJECT

public:
    explicit MainWindow_VQC(QWidget *parent = nullptr);
    ~MainWindow_VQC() override;

private:
    Ui::MainWindow_VQC *ui;
};

#endif // MAINWINDOW_VQC_H
