#include "ResultBox.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QSpacerItem>

namespace {

// Beside its title a window's title bar holds the window's icon and buttons,
// which Qt's own sizing of a message box does not allow for: a short text
// ("操作完成") would leave the title elided.
const int kTitleBarRoom = 150;

} // namespace

ResultBox::ResultBox(QWidget *window, const QObject *source, const QString &command, Text title, Text text,
                     Text details, const QList<Choice> &choices)
    : QMessageBox(QMessageBox::Information, QString(), QString(),
                  choices.isEmpty() ? QMessageBox::Ok : QMessageBox::NoButton, window)
    , m_source(source)
    , m_command(command)
    , m_title(std::move(title))
    , m_text(std::move(text))
    , m_details(std::move(details))
{
    for (const Choice &choice : choices) {
        m_choices.append(choice.text);
        m_choiceButtons.append(addButton(QString(), choice.role));
    }
    if (!m_choiceButtons.isEmpty())
        setDefaultButton(qobject_cast<QPushButton *>(m_choiceButtons.first()));
    // Blocks nothing: a stop must take its click at once with any box open.
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_DeleteOnClose);
    render();
    // Its window moving or resizing may bring a command under it.
    if (window)
        window->installEventFilter(this);
}

bool ResultBox::reports(const QObject *source, const QString &command) const
{
    return m_source == source && m_command == command;
}

void ResultBox::placeOnShow(Placement place)
{
    m_place = std::move(place);
}

void ResultBox::placeAgain()
{
    if (!m_place || !m_placed || m_againPosted)
        return;
    m_againPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_againPosted = false;
            if (isVisible())
                m_place(this, true);
        },
        Qt::QueuedConnection);
}

void ResultBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    // Once: a box shown again (restored) is placed again only where it
    // covers something.
    if (m_place && !m_placed) {
        m_placed = true;
        m_place(this, false);
    } else {
        placeAgain();
    }
}

bool ResultBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeAgain();
    return QMessageBox::eventFilter(watched, event);
}

bool ResultBox::event(QEvent *event)
{
    // Its frame is known once the window manager has framed and shown it
    // (a move or its first paint): placed again then, if it has changed;
    // not where the user drags it.
    if (event->type() == QEvent::Move || event->type() == QEvent::Paint) {
        const QRect outer = frameGeometry();
        const QRect inner = geometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                             outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (frame != m_frame) {
            m_frame = frame;
            placeAgain();
        }
    }
    // Grown (its details shown) or shrunk (the language switched).
    if (event->type() == QEvent::Resize)
        placeAgain();
    return QMessageBox::event(event);
}

void ResultBox::changeEvent(QEvent *event)
{
    QMessageBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        render();
        placeAgain();
    }
}

void ResultBox::render()
{
    // The buttons first: the box takes its size from them as the text is set.
    for (int i = 0; i < m_choiceButtons.size(); ++i)
        m_choiceButtons.at(i)->setText(m_choices.at(i) ? m_choices.at(i)() : QString());
    setWindowTitle(m_title ? m_title() : QString());
    setText(m_text ? m_text() : QString());
    // The box lays itself out anew for its details, in a new layout that
    // the room for the title must be added to (the old one took it along).
    if (m_details || !m_titleRoom) {
        if (m_details)
            setDetailedText(m_details());
        m_titleRoom = nullptr;
        if (auto *grid = qobject_cast<QGridLayout *>(layout())) {
            m_titleRoom = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->addItem(m_titleRoom, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    if (m_titleRoom) {
        // Title bars commonly show the title bold and a little larger.
        QFont bold = font();
        bold.setBold(true);
        const int width = int(QFontMetrics(bold).horizontalAdvance(windowTitle()) * 1.2) + kTitleBarRoom;
        m_titleRoom->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        if (layout())
            layout()->invalidate();
    }
}
