#include "StatusLabel.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

namespace {
const QChar kSeparator(QLatin1Char(':'));
} // namespace

StatusLabel::StatusLabel(QWidget *parent)
    : QLabel(parent)
{
}

void StatusLabel::setParts(const QString &name, const QString &value, bool placeholder)
{
    if (name != m_name)
        m_widestShown.clear();
    m_name = name;
    m_value = value;
    if (!placeholder
        && fontMetrics().horizontalAdvance(value) > fontMetrics().horizontalAdvance(m_widestShown))
        m_widestShown = value;
    setText(name + kSeparator + value);
    // The whole text, also when the label shows it shortened.
    setToolTip(text());
}

void StatusLabel::setValueRoom(const QStringList &values)
{
    m_roomValues = values;
    updateGeometry();
}

namespace {

// A word of Chinese characters is a run of two-character compounds (给定|位置):
// each compound is a unit that gives up characters on its own.
const int kCompound = 2;

bool isChinese(const QString &word)
{
    for (const QChar c : word)
        if (c.script() != QChar::Script_Han)
            return false;
    return true;
}

// The units of one word that shorten separately.
QStringList unitsOf(const QString &word)
{
    if (!isChinese(word))
        return {word};
    QStringList units;
    for (int i = 0; i < word.size(); i += kCompound)
        units << word.mid(i, kCompound);
    return units;
}

const QRegularExpression &wordPattern()
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    return word;
}

} // namespace

QString StatusLabel::abbreviated(const QString &name, int letters)
{
    QString result;
    int done = 0;
    bool cut = false;
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(name);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A cut word's period parts it from the next: no blank needed.
        if (!cut)
            result += name.midRef(done, match.capturedStart() - done);
        const QString word = match.captured();
        cut = false;
        if (isChinese(word)) {
            for (const QString &unit : unitsOf(word))
                result += unit.left(letters);
        } else if (word.size() > letters) {
            result += word.left(letters) + QLatin1Char('.');
            cut = true;
        } else {
            result += word;
        }
        done = match.capturedEnd();
    }
    result += name.midRef(done);
    return result;
}

QStringList StatusLabel::neighbourNames() const
{
    QStringList names;
    QWidget *bar = parentWidget();
    if (!bar)
        return names;
    // Labels taken out of the bar are hidden and no longer count.
    const QList<StatusLabel *> labels =
        bar->findChildren<StatusLabel *>(QString(), Qt::FindDirectChildrenOnly);
    for (const StatusLabel *other : labels)
        if (other != this && !other->isHidden() && other->m_name != m_name)
            names << other->m_name;
    return names;
}

int StatusLabel::longestUnit(const QString &name)
{
    int longest = 0;
    QRegularExpressionMatchIterator it = wordPattern().globalMatch(name);
    while (it.hasNext())
        for (const QString &unit : unitsOf(it.next().captured()))
            longest = qMax(longest, unit.size());
    return longest;
}

int StatusLabel::distinctLetters() const
{
    const QStringList others = neighbourNames();
    int longest = longestUnit(m_name);
    for (const QString &other : others)
        longest = qMax(longest, longestUnit(other));
    // A clash at some length is a clash at every shorter one: the first
    // length without one is the fewest.
    for (int letters = 1; letters < longest; ++letters) {
        const QString mine = abbreviated(m_name, letters);
        bool clash = false;
        for (const QString &other : others)
            clash = clash || abbreviated(other, letters) == mine;
        if (!clash)
            return letters;
    }
    return longest;
}

QStringList StatusLabel::roomValues() const
{
    const QFontMetrics metrics = fontMetrics();
    QChar widestDigit(QLatin1Char('0'));
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widestDigit))
            widestDigit = QLatin1Char(d);
    QStringList values{m_value};
    for (QString value : m_roomValues) {
        for (QChar &c : value)
            if (c.isDigit())
                c = widestDigit;
        values << value;
    }
    return values;
}

int StatusLabel::widthWith(const QString &name, const QStringList &values) const
{
    const QFontMetrics metrics = fontMetrics();
    int width = 0;
    for (const QString &value : values)
        width = qMax(width, metrics.horizontalAdvance(name + kSeparator + value));
    return width;
}

int StatusLabel::chrome() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * margin() + 2 * frameWidth();
}

QString StatusLabel::nameFitting(const QStringList &values, int room) const
{
    if (widthWith(m_name, values) <= room)
        return m_name;
    // Every word gives up letters alike, down to the fewest that still tell
    // this item from the others.
    const int fewest = distinctLetters();
    for (int letters = longestUnit(m_name) - 1; letters >= fewest; --letters) {
        const QString shortened = abbreviated(m_name, letters);
        if (widthWith(shortened, values) <= room)
            return shortened;
    }
    return QString();
}

QString StatusLabel::shownText() const
{
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    // The name is chosen for the widest value the item can be given, so
    // that it stays the same whatever value is shown. A bar too short for
    // that chooses it for the widest value shown so far.
    QString name = nameFitting(roomValues(), room);
    if (name.isNull())
        name = nameFitting({m_widestShown, m_value}, room);
    if (name == m_name)
        return text();
    if (!name.isNull())
        return name + kSeparator + m_value;
    if (metrics.horizontalAdvance(cutTail()) <= room)
        return cutTail();
    // Not even the value fits: the ellipsis shows that the text is cut.
    return metrics.elidedText(text(), Qt::ElideRight, room);
}

QString StatusLabel::cutTail() const
{
    return QString(QChar(0x2026)) + kSeparator + m_value;
}

QSize StatusLabel::sizeHint() const
{
    QSize size = QLabel::sizeHint();
    size.setWidth(chrome() + widthWith(m_name, roomValues()));
    return size;
}

QSize StatusLabel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // The widest value shown so far, not the one shown now: in a bar too
    // short for every item's widest value (the R family's twelve in English)
    // the item then gives back no room it once needed. The placeholder
    // shown before the first value counts while it is shown.
    const int width = widthWith(abbreviated(m_name, distinctLetters()), {m_widestShown, m_value});
    size.setWidth(qMin(sizeHint().width(), chrome() + width));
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
