#ifndef MAINWINDOW_EX_H
#define MAINWINDOW_EX_H

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "Node.h"

class CloseQuestion;
class DriverForm;
class LeftMenuWidget;
class ParamsView;
class QAction;
class QBoxLayout;
class QCloseEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QStatusBar;
class SegmentsForm;
class SerialSetting;

// Base of every family main window: the serial settings read from setup.ini,
// the tool-bar commands and the drive sequences behind them, the connection
// and communication labels, the page sub-windows, and the Modbus monitor and
// About windows. The families fill in the five hooks.
class MainWindow_Ex : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow_Ex(QWidget *parent = nullptr);

    QAction *m_actionConnect = nullptr;
    QAction *m_actionDisconnect = nullptr;
    QAction *m_actionReadflash = nullptr;
    QAction *m_actionSaveflash = nullptr;
    QAction *m_actionResetflash = nullptr;
    QString m_portName;
    qint32 m_baudrate = 0;
    quint16 m_slaveId = 0;
    QLabel *m_connectLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    // Index = page kind (Node::m_type).
    QList<QMdiSubWindow *> m_subWindows;
    SerialSetting *m_serialSetting = nullptr;
    ParamsView *m_paramsView = nullptr;
    DriverForm *m_driverForm = nullptr;
    SegmentsForm *m_segmentsForm = nullptr;
    LeftMenuWidget *m_leftMenu = nullptr;

    // The drive's command register for the power-down commands.
    static const quint16 CommandRegister = 0x0006;

    // Where a main window whose form is `form` opens in `available`, a
    // screen's available area: at the form's size, centred, where it fits
    // with a window manager's frame around it; otherwise in the area less
    // that frame, with `maximised` set.
    static QRect openingGeometry(const QSize &form, const QRect &available, bool *maximised);
    // Opens the window into `available` as above, from its present (the
    // form's) size. The first show does it with its screen's available
    // area, unless it was done before.
    void openInto(const QRect &available);
    void setVisible(bool visible) override;

signals:
    // A command of the tool bar (or "断开") has had its answer, and its
    // result box, if any, was closed.
    void commandDone();

protected slots:
    virtual QToolBar *initToolBar();
    virtual void initSubWindow();
    virtual void initLeftWidget();
    virtual void accepted(Node node);
    virtual void updateStatus();

    void recv_status(bool connected);
    void threadfinished();
    void triggered_Connect(bool checked);
    void triggered_Disconnect(bool checked);
    void triggered_readflash(bool checked);
    void triggered_saveflash(bool checked);
    void triggered_resetflash(bool checked);
    void triggered_clearpos(bool checked);
    void triggered_clearalm(bool checked);
    void recv_finished(QString portName);
    void on_actionModbus_triggered();
    void on_actionAbout_triggered();

protected:
    // Closing the main window ends the program: the windows opened from its
    // menus close with it. While work of the window runs on the link, the
    // window first asks (CloseQuestion): wait for its end, or quit now.
    void closeEvent(QCloseEvent *event) override;
    // What of the window still runs on the link, each named in the language
    // shown: a tool-bar command, a disconnect, the parameter transfer, a
    // page's jobs (its rows' included).
    QStringList runningJobs() const;

    // The three "SerialPort" keys of setup.ini into m_portName, m_baudrate,
    // m_slaveId, the rate and address as the settings page shows them.
    void readSerialSettings();
    // A stored rate or address was replaced; told at the next connect.
    bool m_settingsReplaced = false;
    // A text of a box, rendered in the language shown (CommandReport::Text).
    using Text = std::function<QString()>;
    // A command's result: an information box with one OK button, titled
    // with the command's name. command is its key ("connect", "disconnect",
    // "readflash", "saveflash", "factory", "clearpos", "alarmclear"): the
    // command's next result replaces its open box.
    void showResult(const QString &command, const Text &text, const Text &details = Text());
    // The name of the command with that key as the tool bar of the family
    // window whose class is `context` names it, in the language shown.
    static QString commandName(const char *context, const QString &command);
    // A power-down command that changes the drive's values (reload, factory
    // settings): write it, give the drive its time, then upload the page and
    // show `success`. A command the drive refused (or that was not sent) is
    // reported and nothing follows; one it did not answer is reported and
    // still followed by the upload, since the drive may have carried it out.
    // key names the command (showResult).
    void commandThenUpload(int command, const QString &key, const Text &success);
    // One write of a command parameter (clear position, clear alarm), its
    // refusal or failure reported in the box of the command `key`.
    void sendCommandParam(const QString &id, const QString &key);
    // True (and the user told to wait) while a parameter transfer runs.
    bool transferRunning();
    // A command of the tool bar runs on the link until its answer came:
    // meanwhile the others are disabled, and one triggered anyway is
    // refused with a box in its name, `key` ("断开" stays: it ends what
    // runs). begin is false (and the user told) while one runs. The
    // close question names the command running by m_commandName.
    bool beginCommand(const QString &key);
    void endCommand();
    void showCommandState();
    bool m_commandRunning = false;
    QString m_commandName;
    // Disconnects clicked and not yet answered.
    int m_disconnectsRunning = 0;
    // Counts the disconnect clicks: a connect answered after one was ended
    // by it.
    int m_disconnects = 0;
    // What a connect or disconnect ended, as lines for its box.
    static QString endedText(const QString &text, bool transfer, bool capture);
    // A power-down command whose wait a stop cut short.
    static QString stopCutText(const QString &command);
    // Adds a page to the document area as a sub-window and appends it to
    // m_subWindows. Closing the sub-window (its tab, Ctrl+F4) only hides it:
    // the window keeps using its pages.
    QMdiSubWindow *addPage(QMdiArea *area, QWidget *page);
    // Brings the sub-window of a page kind to the front, showing it again
    // when it was closed. A kind without a sub-window is ignored.
    void activatePage(QMdiArea *area, int kind);

    // What a family window with pages builds once its form is set up, in
    // this order: title, tool bar, link to the device, navigation column and
    // pages, status bar, one-second refresh. The tags are the window's debug
    // lines before and after the tool bar and around the status items.
    // Returns the tool bar.
    QToolBar *buildFrame(QMdiArea *area, QStatusBar *statusBar, const char *toolBarTag,
                         const char *toolBarDoneTag, const char *statusTag);

    // A text translated in the context of the family window itself, so that
    // what these helpers build reads as the window's own texts.
    QString familyTr(const char *text) const;

    // Tool-bar pieces. The actions are children of the window, created in
    // two groups so that a family can place its own between them.
    void createConnectActions();
    void createFlashActions();
    // The five command actions in the order they are created.
    QList<QAction *> commandActions() const;
    // Reads the serial settings again and creates m_connectLabel, showing
    // the link's state.
    void createConnectLabel();
    // What the connection label tells, in the current language. While the
    // device is connected, what the device knows of the link now (the drive
    // answers or not); otherwise the outcome of the last connect or
    // disconnect command, or a port that was lost since the connect.
    enum LinkState { LinkNotConnected, LinkConnected, LinkFailed, LinkDisconnected,
                     LinkSilent, LinkLost };
    // The outcome of the last command (one of the first four).
    LinkState m_linkState = LinkNotConnected;
    // The state the label shows: the device's link state over that outcome.
    LinkState linkNow() const;
    QString m_linkPort;  // the port that outcome is about
    int m_linkBaud = 0;
    quint16 m_linkSlave = 0;
    int m_linkFailure = 0;   // DeviceBase::ConnectFailure
    QString m_linkError;     // the system's reason for a port that did not open
    int m_linkRefusal = 0;   // the drive's exception code to the identity read
    // What the label tells, as values: a box renders it again after a
    // language switch, the window and its state perhaps changed since.
    struct LinkInfo
    {
        LinkState state = LinkNotConnected; // linkNow()
        QString open;       // the port a connection is about
        QString port;       // m_linkPort
        QString settings;   // m_portName
        int baud = 0;
        quint16 slave = 0;
        int failure = 0;
        QString error;
        int refusal = 0;
        const char *context = nullptr; // the family window's class
    };
    LinkInfo linkInfo() const;
    static QString linkText(const LinkInfo &link);
    QString linkText() const;
    // What the pages (the parameter table apart: its upload's box names
    // its own) keep of what the user gave and has not written, when a read
    // that is not theirs has come: names as the pages tell them now, the
    // page's name rendered in the language shown.
    struct KeptOnPage
    {
        Text page;
        QStringList names;
        QString write;
    };
    QList<KeptOnPage> keptOnPages() const;
    // One line per page for the read's box, and every name for its details.
    static QStringList keptLines(const QList<KeptOnPage> &kept);
    static QString keptDetails(const QList<KeptOnPage> &kept);
    void showLinkState();
    // Connect, disconnect, the connection label, `extra`, then the three
    // power-down commands.
    void fillToolBar(QToolBar *toolBar, const QList<QAction *> &extra = {});
    void connectCommandActions();

    // Creates the navigation column, sets it up for the family and puts it
    // into the left column.
    void addLeftMenu(QBoxLayout *layout, void (LeftMenuWidget::*setUp)());
    // Serial settings, drive information and parameter pages, each created
    // and shown in turn (page kinds 0, 1, 2).
    void addCommonPages(QMdiArea *area);
    // The navigation choices all family windows share: serial settings and
    // drive information (group 0 only) and the parameter page (any group).
    // False for every other page kind, which the family handles.
    bool showCommonPage(QMdiArea *area, const Node &node);

    // The device's language: stores the choice and reloads the installed
    // catalogue; check marks that follow the stored choice.
    void storeLanguage(const QString &language);
    void showLanguageChecks(QAction *chinese, QAction *english);
    // Retranslates the pages every family has, writes `tag` and rebuilds the
    // device's navigation model with the catalogue now installed.
    void retranslatePages(const char *tag);

    // How a family disposes of tool-bar and status-bar widgets it replaces.
    using Release = std::function<void(QObject *)>;
    static void releaseLater(QObject *object);
    // Takes `oldBar` out of the window and shows a new tool bar from
    // initToolBar() in its place; the old bar (with its connection label)
    // and `oldActions` go to `release`.
    QToolBar *replaceToolBar(QToolBar *oldBar, QList<QAction *> oldActions,
                             const Release &release);
    // Takes every widget but the size grip out of the status bar, hidden.
    void clearStatusBar(QStatusBar *statusBar, const Release &release);
    // m_statusLabel showing the communication state, then the device's
    // status items; `tag`, when given, is written before and after the items.
    void addStatusItems(QStatusBar *statusBar, const char *tag = nullptr);
    // The communication state in m_statusLabel: connected and the last reply
    // accepted, connected without an accepted reply, or not connected. The
    // connection label is shown anew with it, from the same state of the
    // device, so the two always tell the same.
    void showCommState();

private:
    // The close question hears of every end of what runs.
    void watchJobs();
    CloseQuestion *m_closeQuestion = nullptr;

    bool m_opened = false;
    // Monitor and About windows: windows of their own, without parent, which
    // would keep the program running after the main window has closed.
    QList<QPointer<QWidget>> m_menuWindows;
};

#endif // MAINWINDOW_EX_H
