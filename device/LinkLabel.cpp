/*
 * Shows a URL as a clickable rich-text link that shrinks to fit. The size hints ask for the whole
 * address but allow as little as an ellipsis. Each resize elides the text again to the room left.
 * m_shown keeps the current text, so an unchanged result skips setText.
 */
#include "LinkLabel.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QtMath>

LinkLabel::LinkLabel(const QString &url, QWidget *parent)
    : QLabel(parent)
    , m_url(url)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                            | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(true);
    setToolTip(url);
    m_shown = url;
    // The constructor shows the whole address; elision begins with the first resize.
    setText(QString("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()));
}

QString LinkLabel::url() const
{
    return m_url;
}

QString LinkLabel::shownText() const
{
    return m_shown;
}

int LinkLabel::chrome() const
{
    const QMargins margins = contentsMargins();
    // Everything but the text: contents margins on both sides, margin() on both sides and the
    // frame on both sides.
    return margins.left() + margins.right() + 2 * margin() + 2 * frameWidth();
}

QSize LinkLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    // The eliding measures in fractions of a pixel: room for the last one.
    size.setWidth(chrome() + qCeil(QFontMetricsF(font()).horizontalAdvance(m_url)) + 1);
    return size;
}

QSize LinkLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // At the least the ellipsis: still the link, and the address in its tooltip.
    size.setWidth(qMin(sizeHint().width(), chrome() + fontMetrics().horizontalAdvance(QChar(0x2026))));
    return size;
}

void LinkLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showFitting();
}

void LinkLabel::showFitting()
{
    // contentsRect already excludes the frame and contents margins; margin() is taken off on both
    // sides.
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_url, Qt::ElideRight, room);
    if (shown == m_shown)
        return;
    m_shown = shown;
    // The href always keeps the full URL, so an elided link still opens the whole address.
    setText(QString("<a href=\"%1\">%2</a>").arg(m_url.toHtmlEscaped(), shown.toHtmlEscaped()));
}
