#ifndef MAINWINDOW_VQR_H
#define MAINWINDOW_VQR_H

#include <QList>

#include "MainWindow_Ex.h"

class FormControl;
class QMdiSubWindow;
class QShowEvent;

namespace Ui {
class MainWindow_VQR;
}

// Main window of the R family: a tool bar with seven drive commands and the
// connection label, the navigation column with the drive-state lamps, and a
// tabbed document area with all seven pages (serial settings, drive
// information, parameters, motion, homing, inputs and outputs, segments).
// The motion, homing and inputs-and-outputs pages re-read the drive each
// time their sub-window is brought to the front.
class MainWindow_VQR : public MainWindow_Ex
{
    Q_OBJECT

public:
    explicit MainWindow_VQR(QWidget *parent = nullptr);
    ~MainWindow_VQR() override;

public slots:
    // Makes the serial settings page the active one, on every show.
    void showEvent(QShowEvent *event) override;

protected slots:
    void updateStatus() override;
    QToolBar *initToolBar() override;
    void initSubWindow() override;
    void initLeftWidget() override;
    void accepted(Node node) override;
    // Language actions: "中文" and "English".
    virtual void on_action_triggered();
    virtual void on_actionEnglish_triggered();
    // Rebuilds the texts that the generated form does not hold: tool bar,
    // status bar, navigation column and the control pages.
    virtual void retranslateUi();

private slots:
    void on_mdiArea_subWindowActivated(QMdiSubWindow *arg1);

private:
    // Retranslates the whole window with the catalogue now installed.
    void applyLanguage(const char *tag);
    QMdiSubWindow *addControlPage(FormControl *page);
    // Tabs that share the area, titles elided with the whole as tooltip.
    void fitTabs();

    Ui::MainWindow_VQR *ui;
    QToolBar *m_toolBar = nullptr;
    // The tool bar's actions, replaced with it on a retranslation.
    QList<QAction *> m_toolActions;
    bool m_shownOnce = false;
};

#endif // MAINWINDOW_VQR_H
