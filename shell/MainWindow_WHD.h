#ifndef MAINWINDOW_WHD_H
#define MAINWINDOW_WHD_H

#include <QList>

#include "MainWindow_Ex.h"

class QShowEvent;

namespace Ui {
class MainWindow_WHD;
}

// Main window of the brushless family: a tool bar with five drive commands
// and the connection label, the navigation column with the fault lamps set up
// for the family, and a tabbed document area with three pages (serial
// settings, drive information, parameters).
class MainWindow_WHD : public MainWindow_Ex
{
    Q_OBJECT

public:
    explicit MainWindow_WHD(QWidget *parent = nullptr);
    ~MainWindow_WHD() override;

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
    void on_action_triggered();
    void on_actionEnglish_triggered();
    // Rebuilds the texts that the generated form does not hold: tool bar,
    // status bar and navigation column.
    void retranslateUi();

private:
    // Retranslates the whole window with the catalogue now installed.
    void applyLanguage(const char *tag, const char *doneTag);

    Ui::MainWindow_WHD *ui;
    QToolBar *m_toolBar = nullptr;
    // The tool bar's actions, replaced with it on a retranslation.
    QList<QAction *> m_toolActions;
    bool m_shownOnce = false;
};

#endif // MAINWINDOW_WHD_H
