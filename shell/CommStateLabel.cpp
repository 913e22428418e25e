/*
 * Keeps the status-bar label wide enough for the widest text given to setStates, and lets it
 * shrink to the state alone only when the parent bar lacks room. The label filters its parent's
 * resize and layout events; reconsider asks wholeFits and, when the answer changes, flips m_whole
 * and calls updateGeometry, so minimumSizeHint reports the new width. paintEvent draws the full
 * text, or only statePart when the present contents width is below the widest text.
 */
#include "CommStateLabel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

CommStateLabel::CommStateLabel(QWidget *parent)
    : QLabel(parent)
{
}

void CommStateLabel::setStates(const QStringList &texts)
{
    m_states = texts;
    updateGeometry();
}

void CommStateLabel::setState(const QString &text)
{
    setText(text);
    setToolTip(text);
}

QString CommStateLabel::statePart(const QString &text)
{
    // The Chinese lead ends in a full-width colon, the English one in ": ".
    int colon = text.lastIndexOf(QChar(0xFF1A));
    if (colon < 0)
        colon = text.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? text : text.mid(colon + 1).trimmed();
}

int CommStateLabel::widest() const
{
    const QFontMetrics metrics = fontMetrics();
    int width = metrics.horizontalAdvance(text());
    for (const QString &t : m_states)
        width = qMax(width, metrics.horizontalAdvance(t));
    return width;
}

int CommStateLabel::chrome() const
{
    const QMargins margins = contentsMargins();
    // The horizontal room taken besides the text: contents margins on both sides, plus the label's
    // margin and frame counted twice.
    return margins.left() + margins.right() + 2 * margin() + 2 * frameWidth();
}

QSize CommStateLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    size.setWidth(chrome() + widest());
    return size;
}

QSize CommStateLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // m_whole starts false, so until the first reconsider the minimum width covers only the state
    // part.
    if (m_whole)
        size.setWidth(chrome() + widest());
    else // the state shown now: a bar that short gives its room to the values
        size.setWidth(chrome() + fontMetrics().horizontalAdvance(statePart(text())));
    return size;
}

bool CommStateLabel::wholeFits() const
{
    const QWidget *bar = parentWidget();
    if (!bar)
        return true;
    int others = 0;
    int count = 0;
    const QList<QWidget *> widgets = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *widget : widgets) {
        if (widget == this || widget->isHidden())
            continue;
        // Each visible sibling counts at the larger of its minimum hint and its explicit minimum
        // width; hidden ones take no room.
        others += qMax(widget->minimumSizeHint().width(), widget->minimumWidth());
        ++count;
    }
    // Room the bar leaves between and around its widgets.
    const int gaps = (count + 2) * 6;
    // Three others at 100 px each give count 3, so gaps is 30; with chrome 6 and widest 150, the
    // bar needs at least 486 px.
    return others + gaps + chrome() + widest() <= bar->width();
}

void CommStateLabel::reconsider()
{
    const bool whole = wholeFits();
    if (whole != m_whole) {
        m_whole = whole;
        updateGeometry();
    }
}

bool CommStateLabel::event(QEvent *event)
{
    // The filter follows the parent: it leaves the old parent before the change and goes on the
    // new one after, so only the present bar calls reconsider.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QLabel::event(event);
}

bool CommStateLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        reconsider();
    return QLabel::eventFilter(watched, event);
}

QString CommStateLabel::shownText() const
{
    const int room = contentsRect().width() - 2 * margin();
    // Chosen for the widest state, so that it does not change with the state.
    return widest() <= room ? text() : statePart(text());
}

void CommStateLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
