#ifndef RESULTBOX_H
#define RESULTBOX_H

#include <QList>
#include <QMessageBox>

#include <functional>

class QAbstractButton;
class QEvent;
class QShowEvent;
class QSpacerItem;

// A box that tells the user what a command of a page or of the window did.
//
// It keeps how to render its title, text and details, not the texts: it
// reads in the language shown, again after a switch. It knows which page or
// command it reports, so that the next report of that source replaces it.
class ResultBox : public QMessageBox
{
    Q_OBJECT
public:
    // A text rendered in the current language each time it is shown.
    using Text = std::function<QString()>;

    // A button of a box that asks: its text, rendered as the box's texts
    // are, and its role.
    struct Choice
    {
        Text text;
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
    };

    // source and command name what the box reports (a page and no command,
    // or the window and one of its commands); details, when given, is the
    // box's detailed text (every Id of a list the text cuts short). With
    // choices, those are its buttons instead of OK, the first the default.
    ResultBox(QWidget *window, const QObject *source, const QString &command, Text title, Text text,
              Text details = Text(), const QList<Choice> &choices = {});

    // Whether this box reports that source's command.
    bool reports(const QObject *source, const QString &command) const;

    // The buttons of the choices, in their order.
    QList<QAbstractButton *> choiceButtons() const { return m_choiceButtons; }
    // Renders the texts again: what they tell has changed.
    void refresh() { render(); }

    // How the box is placed: `again` false as it is first shown (its size
    // is known then: a message box sizes itself as it is shown, and the
    // window system has not drawn it yet); true when what lies under it may
    // have changed (placeAgain).
    using Placement = std::function<void(ResultBox *box, bool again)>;
    void placeOnShow(Placement place);

    // Places the box again once the window has laid itself out: a page was
    // switched under it, the window moved or was resized, the language was
    // switched (its texts and the window's read longer or shorter), the box
    // grew (its details shown), the window manager framed the box (its
    // frame known at last: where it put the frame may not be where the box
    // asked). Where the box covers nothing, it stays.
    void placeAgain();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void render();

    // Compared, never followed: the page may be gone while its box is open.
    const QObject *m_source;
    QString m_command;
    Text m_title;
    Text m_text;
    Text m_details;
    QList<Text> m_choices;
    QList<QAbstractButton *> m_choiceButtons;
    QSpacerItem *m_titleRoom = nullptr;
    Placement m_place;
    bool m_placed = false;
    bool m_againPosted = false;
    QMargins m_frame;
};

#endif // RESULTBOX_H
