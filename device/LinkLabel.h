#ifndef LINKLABEL_H
#define LINKLABEL_H

#include <QLabel>

// The web link at the right end of the status bar. It asks for room for the
// whole address, but in a bar too short for it beside the status items it
// gives way: the address is elided at its end, still a link, and whole in
// the tooltip.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString &url, QWidget *parent = nullptr);

    QString url() const;
    // The link's text as the label shows it at its present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int chrome() const;
    void showFitting();

    QString m_url;
    QString m_shown;
};

#endif // LINKLABEL_H
