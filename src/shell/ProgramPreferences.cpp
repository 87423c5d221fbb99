/*
 * Keeps the user's preferences for the running program and turns them into the application's font,
 * palette and stylesheet, and into the speech settings. start() reads the file, applies the look
 * and installs an application-wide event filter. change() is the path every edit takes: it
 * re-applies the look only when the text size or contrast differs, then applies speech, writes the
 * file and emits changed(). The filter turns Ctrl text-size keys into steps, and it rescales and
 * fits each window as the window is shown. The font and palette in effect at construction are the
 * base that every scale starts from.
 */
#include "shell/ProgramPreferences.h"

#include "core/Services.h"
#include "core/Settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace {

// Room kept for the window's title bar and the desktop's panel.
constexpr int TitleAndPanel = 70;

// The name of a dynamic property where scaleOwnFonts records a widget's own point size the first
// time it sees it. Each later scale starts from that size, not from a size already scaled.
const char* const BasePointSize = "tarveloBasePointSize";

// White fills with black text, one fixed colour for selection and links, and grey for disabled
// text; applyLook uses it in place of the base palette.
QPalette highContrastPalette()
{
    QPalette palette;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase,
                                     QPalette::ToolTipBase, QPalette::BrightText})
        palette.setColor(role, white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                                     QPalette::PlaceholderText})
        palette.setColor(role, black);
    palette.setColor(QPalette::Highlight, QColor(0x0b, 0x1f, 0x4d));
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::Link, QColor(0x0b, 0x1f, 0x4d));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x4d, 0x4d, 0x4d));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x4d, 0x4d, 0x4d));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x4d, 0x4d, 0x4d));
    return palette;
}

// The text size keys: Ctrl with +, = (the + key without Shift), - or 0, on the main
// keyboard or the keypad.
int textSizeStep(const QKeyEvent& key)
{
    // Shift and Keypad are masked out, since + is often typed with Shift and keypad keys carry
    // KeypadModifier; after masking, only Ctrl alone counts.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::ControlModifier)
        return 0;
    switch (key.key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: return 1;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return -1;
    case Qt::Key_0: return -100;
    default: return 0;
    }
}

} // namespace

// The application's font and palette are captured here, before start() changes them, so repeated
// looks scale from the originals instead of compounding.
ProgramPreferences::ProgramPreferences(QApplication& app, Settings& settings, std::shared_ptr<ScreenInfo> screen,
                                       std::shared_ptr<SpeechOutput> speech, QString path)
    : m_app(app), m_settings(settings), m_screen(std::move(screen)), m_speech(std::move(speech)),
      m_path(std::move(path)), m_baseFont(QApplication::font()), m_basePalette(QApplication::palette())
{
}

ProgramPreferences::~ProgramPreferences()
{
    // The filter is removed only if start() installed it.
    if (m_started)
        m_app.removeEventFilter(this);
}

void ProgramPreferences::start()
{
    m_preferences = UserPreferences::read(m_path);
    applyLook();
    // A second start() re-reads the file and re-applies the look without installing the filter
    // twice.
    if (!m_started)
        m_app.installEventFilter(this);
    m_started = true;
}

bool ProgramPreferences::change(const UserPreferences& preferences)
{
    // Compared before m_preferences is overwritten; a voice-only change skips the costly restyle
    // of every window.
    const bool lookChanged =
        preferences.textSize != m_preferences.textSize || preferences.highContrast != m_preferences.highContrast;
    m_preferences = preferences;
    if (lookChanged)
        applyLook();
    applySpeech();
    const bool saved = m_preferences.write(m_path);
    // Emitted even when the write failed, because the new preferences are already in force.
    Q_EMIT changed();
    return saved;
}

bool ProgramPreferences::stepTextSize(int steps)
{
    UserPreferences next = m_preferences;
    next.textSize = UserPreferences::steppedTextSize(m_preferences.textSize, steps);
    // When stepping leaves the size unchanged, nothing is applied, saved or signalled, and the
    // result is true.
    if (next.textSize == m_preferences.textSize)
        return true;
    return change(next);
}

void ProgramPreferences::applySpeech()
{
    // The settings record is updated from the preferences first, so the engine is configured from
    // the merged record.
    applyUserPreferences(m_settings, m_preferences);
    if (m_speech)
        m_speech->configure(m_settings.voice, m_settings.speech_rate);
}

void ProgramPreferences::applyLook()
{
    QFont font = m_baseFont;
    // A point-sized font scales in points and a pixel-sized one in whole pixels: at text size 150,
    // 10 pt becomes 15 pt and 13 px becomes qRound(19.5) = 20 px.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(m_baseFont.pointSizeF() * textScale());
    else if (font.pixelSize() > 0)
        font.setPixelSize(qRound(m_baseFont.pixelSize() * textScale()));
    QApplication::setFont(font);
    QApplication::setPalette(m_preferences.highContrast ? highContrastPalette() : m_basePalette);
    m_app.setStyleSheet(programStyleSheet({m_preferences.textSize, m_preferences.highContrast}));
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Every top-level window, hidden ones included, gets its own fonts rescaled; only visible ones
    // are resized.
    for (QWidget* window : windows) {
        scaleOwnFonts(*window);
        if (window->isVisible())
            fitToScreen(*window);
    }
}

void ProgramPreferences::scaleOwnFonts(QWidget& root) const
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* widget : widgets) {
        // Only widgets whose font was set explicitly carry their own size; the others inherit the
        // application font scaled above.
        if (!widget->testAttribute(Qt::WA_SetFont))
            continue;
        QVariant base = widget->property(BasePointSize);
        if (!base.isValid()) {
            const double points = widget->font().pointSizeF();
            // A pixel-sized font reports no positive point size and is skipped.
            if (points <= 0)
                continue;
            base = points;
            widget->setProperty(BasePointSize, base);
        }
        const double wanted = base.toDouble() * textScale();
        if (!qFuzzyCompare(widget->font().pointSizeF(), wanted)) {
            QFont font = widget->font();
            font.setPointSizeF(wanted);
            widget->setFont(font);
        }
    }
}

void ProgramPreferences::fitToScreen(QWidget& window) const
{
    if (!window.isWindow() || !window.layout() || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen |
                                                                           Qt::WindowMinimized)))
        return;
    const QSize screen = m_screen ? m_screen->screenSize() : QSize();
    if (screen.isEmpty())
        return;
    // For a 1024x768 screen, the room is 1024x698.
    const QSize room(screen.width(), screen.height() - TitleAndPanel);
    // Sizes the layouts cached for the old text size are dropped first.
    for (QWidget* control : window.findChildren<QWidget*>())
        control->updateGeometry();
    for (QLayout* layout : window.findChildren<QLayout*>())
        layout->invalidate();
    // A panel that scrolls only up and down is kept as wide as what it holds.
    for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
        // A content minimum width of 400, a scroll bar of 16 and a frame of 1 give 418, capped at
        // the room's width.
        if (area->widget() && area->widgetResizable() && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            area->setMinimumWidth(std::min(room.width(), area->widget()->minimumSizeHint().width() +
                                                             area->verticalScrollBar()->sizeHint().width() +
                                                             2 * area->frameWidth()));
    }
    window.layout()->activate();
    // The window grows to its size hint but never shrinks and is capped at the room; the minimum
    // size outranks the room, and the maximum size outranks everything. A 500x300 window with a
    // 600x400 hint in a 1024x698 room becomes 600x400.
    QSize wanted = window.size().expandedTo(window.sizeHint()).boundedTo(room).expandedTo(window.minimumSize());
    wanted = wanted.boundedTo(window.maximumSize());
    if (wanted != window.size())
        window.resize(wanted);
    // Kept on the screen, its top left corner first so the title bar stays reachable.
    const QPoint at(std::max(0, std::min(window.x(), screen.width() - window.width())),
                    std::max(0, std::min(window.y(), room.height() - window.height())));
    // On a 1024-wide screen, a 600-wide window at x 700 moves to min(700, 424) = 424; a window
    // wider than the screen goes to x 0.
    if (at != window.pos())
        window.move(at);
}

bool ProgramPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // A key that steps the size is consumed; textSizeStep gives 0 for any other key, which
        // passes on.
        if (const int step = textSizeStep(*static_cast<QKeyEvent*>(event))) {
            stepTextSize(step);
            return true;
        }
    } else if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // While the text size is SmallestTextSize, shown windows keep their fonts and size.
        if (widget->isWindow() && m_preferences.textSize != UserPreferences::SmallestTextSize) {
            scaleOwnFonts(*widget);
            fitToScreen(*widget);
        }
    }
    // Show events and all other events are never consumed here.
    return QObject::eventFilter(watched, event);
}
