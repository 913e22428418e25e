#include "StatusLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
const QChar kSeparator(QLatin1Char(':'));
}

StatusLabel::StatusLabel(QWidget *parent)
    : QLabel(parent)
{
}

void StatusLabel::setParts(const QString &name, const QString &value)
{
    m_name = name;
    m_value = value;
    setText(name + kSeparator + value);
}

QString StatusLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    const QString whole = text();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    const QString tail = kSeparator + m_value;
    const QString shortName =
        metrics.elidedText(m_name, Qt::ElideRight, room - metrics.horizontalAdvance(tail));
    if (!shortName.isEmpty() && metrics.horizontalAdvance(shortName + tail) <= room)
        return shortName + tail;
    if (metrics.horizontalAdvance(cutTail()) <= room)
        return cutTail();
    // Not even the value fits: the ellipsis shows that the text is cut.
    return metrics.elidedText(whole, Qt::ElideRight, room);
}

QString StatusLabel::cutTail() const
{
    return QString(QChar(0x2026)) + kSeparator + m_value;
}

QSize StatusLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    const int cut = fontMetrics().horizontalAdvance(cutTail()) + 2 * margin();
    size.setWidth(qMin(size.width(), cut));
    return size;
}

void StatusLabel::paintEvent(QPaintEvent *event)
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
