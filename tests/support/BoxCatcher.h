#ifndef BOXCATCHER_H
#define BOXCATCHER_H

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>

// Records every message box that opens while it lives, once, at the moment
// it is shown (modal or not), and closes it from the event loop right after;
// recording needs no event loop of its own, so no box can hold it up.
class BoxCatcher : public QObject
{
public:
    // closeBoxes false: the boxes stay open, for a test that acts while one
    // is; they close with their windows or by closeAll.
    explicit BoxCatcher(bool closeBoxes = true);

    QStringList titles;
    QStringList texts;
    // The boxes recorded, in the order they were shown; null once deleted.
    QList<QPointer<QMessageBox>> boxes;

    // Whether the boxes from position `from` on showed `expected`, in any
    // order: boxes of work that runs side by side (a connect's and its
    // upload's) open in whichever order the work ends.
    bool showedInAnyOrder(QStringList expected, int from = 0) const;

    // The recorded boxes still open.
    int openCount() const;
    // Closes the recorded boxes still open.
    void closeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_closeBoxes;
};

#endif // BOXCATCHER_H
