#include "CommStateLabel.h"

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
    // The state shown now: a bar that short gives its room to the values.
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(chrome() + fontMetrics().horizontalAdvance(statePart(text())));
    return size;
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
