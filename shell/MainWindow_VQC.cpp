/*
 * Builds the window from its generated form, which it allocates and deletes itself.
 */
#include "MainWindow_VQC.h"
#include "ui_MainWindow_VQC.h"

MainWindow_VQC::MainWindow_VQC(QWidget *parent)
    : MainWindow_Ex(parent)
    , ui(new Ui::MainWindow_VQC)
{
    ui->setupUi(this);
}

MainWindow_VQC::~MainWindow_VQC()
{
    delete ui;
}
