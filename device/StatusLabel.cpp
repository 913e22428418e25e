#include "StatusLabel.h"

#include <QPainter>
#include <QStyle>

namespace {
const QChar kSeparator(QLatin1Char(':'));
const QChar kEllipsis(0x2026);
} // namespace

StatusLabel::StatusLabel(QWidget *parent)
    : QLabel(parent)
{
}

void StatusLabel::setName(const QString &whole, const QString &shown)
{
    m_whole = whole;
    m_shown = shown.isEmpty() ? whole : shown;
    m_room.clear();
    setValue(m_value, true);
}

void StatusLabel::setValue(const QString &value, bool placeholder)
{
    m_value = value;
    if (!placeholder)
        m_room = roomOf(value);
    setText(m_shown + kSeparator + value);
    setToolTip(m_whole + kSeparator + value);
    updateGeometry();
}

QString StatusLabel::wholeName() const
{
    return m_whole;
}

QString StatusLabel::shownName() const
{
    return m_shown;
}

bool StatusLabel::elidable() const
{
    return m_shown == m_whole;
}

QString StatusLabel::roomOf(const QString &value) const
{
    const QFontMetrics metrics = fontMetrics();
    QChar widestDigit(QLatin1Char('0'));
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    QString room = value;
    for (QChar &c : room)
        if (c.isDigit())
            c = widestDigit;
    return room;
}

int StatusLabel::widthWith(const QString &name) const
{
    // Whole texts: a text is not always as wide as its parts side by side.
    const QFontMetrics metrics = fontMetrics();
    return qMax(metrics.horizontalAdvance(name + kSeparator + m_room),
                metrics.horizontalAdvance(name + kSeparator + m_value));
}

int StatusLabel::chrome() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * margin() + 2 * frameWidth();
}

QSize StatusLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    size.setWidth(chrome() + widthWith(m_shown));
    return size;
}

QSize StatusLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    size.setWidth(chrome() + widthWith(elidable() ? QString(kEllipsis) : m_shown));
    return size;
}

QString StatusLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    if (!elidable() || metrics.horizontalAdvance(text()) <= room)
        return text();
    const QString tail = kSeparator + m_value;
    const int nameRoom = qMax(0, room - metrics.horizontalAdvance(tail));
    QString name = metrics.elidedText(m_shown, Qt::ElideRight, nameRoom);
    // Elided to nothing at all, the ellipsis still tells that a name is cut.
    if (name.isEmpty())
        name = QString(kEllipsis);
    return name + tail;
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
