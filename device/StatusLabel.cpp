/*
 * Shows "name:value" and picks the whole name or the short form from the bar's width alone. The
 * label filters its parent's events, and the bar's Resize and LayoutRequest events make reconsider
 * ask wholeNamesFit, which sums each shown label's wholeWidth and the other widgets' widths.
 * showName and setValue reset text and tooltip and call updateGeometry, so the bar asks again for
 * sizeHint, which measures the value with its digits widened. paintEvent draws shownText, which
 * elides only a name without a short form.
 */
#include "StatusLabel.h"

#include <QEvent>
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

void StatusLabel::setName(const QString &whole, const QString &shortForm)
{
    m_whole = whole;
    // A short form equal to the whole name counts as none, so the label becomes elidable and
    // reconsider never switches it.
    m_short = shortForm == whole ? QString() : shortForm;
    // With the room cleared, showName passes the old value on as a placeholder, so it keeps no
    // room until setValue gets a real value.
    m_room.clear();
    // The short form until the bar has laid out all its items and tells
    // that the whole names fit: a whole name shown meanwhile would widen a
    // bar with items still to come, and the window with it.
    showName(m_short.isEmpty() ? m_whole : m_short);
}

void StatusLabel::setWidestValue(const QString &value)
{
    m_widest = value;
}

void StatusLabel::showName(const QString &name)
{
    m_shown = name;
    setValue(m_value, m_room.isEmpty());
}

int StatusLabel::wholeWidth() const
{
    const QFontMetrics metrics = fontMetrics();
    // Before setRange has given a widest value, the value shown stands in for it, with its digits
    // widened.
    const QString widest = roomOf(m_widest.isEmpty() ? m_value : m_widest);
    return chrome() + qMax(metrics.horizontalAdvance(m_whole + kSeparator + widest),
                           widthWith(m_whole));
}

bool StatusLabel::wholeNamesFit(const QWidget *bar)
{
    int needed = 0;
    int count = 0;
    const QList<QWidget *> widgets = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *widget : widgets) {
        // Hidden by the program, not only still to be shown by the bar.
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        if (const auto *label = qobject_cast<const StatusLabel *>(widget))
            needed += label->wholeWidth();
        else
            needed += qMax(widget->sizeHint().width(), widget->minimumWidth());
        ++count;
    }
    // Room the bar leaves between and around its widgets.
    needed += (count + 2) * 6;
    return needed <= bar->width();
}

void StatusLabel::reconsider()
{
    const QWidget *bar = parentWidget();
    // A label without a short form has nothing to choose between.
    if (!bar || m_short.isEmpty())
        return;
    const QString name = wholeNamesFit(bar) ? m_whole : m_short;
    if (name != m_shown)
        showName(name);
}

bool StatusLabel::event(QEvent *event)
{
    // The filter moves with the label, so it only ever watches its current bar.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    if (event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return QLabel::event(event);
}

bool StatusLabel::eventFilter(QObject *watched, QEvent *event)
{
    // A new width, or items added, removed or grown.
    if (watched == parentWidget()
        && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        reconsider();
    return QLabel::eventFilter(watched, event);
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
    return m_short.isEmpty();
}

QString StatusLabel::roomOf(const QString &value) const
{
    const QFontMetrics metrics = fontMetrics();
    // The widest of the ten digits in this font, a tie keeping the lower one; "42" then becomes
    // that digit twice.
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
    // The width QLabel spends outside its text: contents margins, the margin on both sides and the
    // frame on both sides.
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
    // An elidable name may shrink to a single ellipsis, so the minimum is that ellipsis beside the
    // value.
    size.setWidth(chrome() + widthWith(elidable() ? QString(kEllipsis) : m_shown));
    return size;
}

QString StatusLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    // A short-form name, or any text that fits, is drawn unchanged, and paintEvent then leaves the
    // drawing to QLabel.
    if (!elidable() || metrics.horizontalAdvance(text()) <= room)
        return text();
    const QString tail = kSeparator + m_value;
    // The separator and value are measured first, and the name gets what is left, never less than
    // 0.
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
    // The frame and the cut text are drawn by hand, inside the label's margin and with its
    // alignment and layout direction.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
