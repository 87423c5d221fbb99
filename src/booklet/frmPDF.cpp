#include "booklet/frmPDF.h"

#include "booklet/BookletFile.h"
#include "booklet/BookletOpenCheck.h"
#include "booklet/BookletMarkedText.h"
#include "booklet/BookletPage.h"
#include "core/MessageBoxService.h"
#include "core/ReadAloud.h"
#include "core/Services.h"
#include "widgets/NamedButton.h"
#include "widgets/SpeakerButton.h"
#include "widgets/SpeakerIcon.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr double MinimumZoom = 1.0;
constexpr double MaximumZoom = 4.0;
constexpr double ZoomStep = 1.25;
// Below this many pixels a point the booklet's body text is too small to read (12 px for
// 12 point type), so a hint shows the page's width instead of the whole page.
constexpr double ReadableScale = 1.0;

} // namespace

frmPDF::frmPDF(const AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context), m_openTimeLimitMs(BookletOpenCheck::DefaultTimeLimitMs)
{
    setObjectName(QStringLiteral("frmPDF"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Official Citizenship Test Booklet"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("AcroPDF1"));
    m_scroll->setAccessibleName(QStringLiteral("Official Citizenship Test Booklet"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFocusPolicy(Qt::StrongFocus);
    m_pageView = new BookletPage;
    m_pageView->setEmptyText(QStringLiteral("No booklet is open."));
    m_scroll->setWidget(m_pageView);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->installEventFilter(this);

    m_cmdPrevious = widgets::makeButton(this, QStringLiteral("cmdPrevious"), QStringLiteral("&Previous page"),
                                        QStringLiteral("Show the page before (Page Up)."));
    m_cmdNext = widgets::makeButton(this, QStringLiteral("cmdNext"), QStringLiteral("&Next page"),
                                    QStringLiteral("Show the page after (Page Down)."));
    m_cmdZoomOut = widgets::makeButton(this, QStringLiteral("cmdZoomOut"), QStringLiteral("Zoom &out"),
                                       QStringLiteral("Make the page smaller (Ctrl+minus)."));
    m_cmdZoomIn = widgets::makeButton(this, QStringLiteral("cmdZoomIn"), QStringLiteral("Zoom &in"),
                                      QStringLiteral("Make the page bigger (Ctrl+plus)."));
    m_cmdFitWidth = widgets::makeButton(this, QStringLiteral("cmdFitWidth"), QStringLiteral("Fit &width"),
                                        QStringLiteral("Make the page as wide as the window."));
    m_cmdSnd = widgets::makeSpeakerButton(this, QStringLiteral("cmdSnd"), QStringLiteral("Read the marked paragraph &aloud"),
                                          QStringLiteral("Have the marked paragraph read aloud."), speakerIcon());
    // audio=false hides every read-aloud button.
    m_cmdSnd->setVisible(m_context.settings.audio != QLatin1String("false"));
    m_lblPage = new QLabel(this);
    m_lblPage->setObjectName(QStringLiteral("lblPage"));
    m_lblPage->setAlignment(Qt::AlignCenter);
    m_command1 = widgets::makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Return"),
                                     QStringLiteral("Close the booklet and return."));
    m_command1->setDefault(true);

    // The buttons and the page count sit on a light strip of their own, so text and focus
    // marks stand out clearly from it whatever the page area's colour.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("buttonStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    auto* bar = new QHBoxLayout(strip);
    bar->setContentsMargins(8, 6, 8, 8);
    bar->addWidget(m_cmdPrevious);
    bar->addWidget(m_lblPage, 1);
    bar->addWidget(m_cmdNext);
    bar->addSpacing(16);
    bar->addWidget(m_cmdZoomOut);
    bar->addWidget(m_cmdZoomIn);
    bar->addWidget(m_cmdFitWidth);
    bar->addSpacing(16);
    bar->addWidget(m_cmdSnd);
    bar->addSpacing(16);
    bar->addWidget(m_command1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(strip);
    setTabOrder(m_scroll, m_cmdPrevious);
    setTabOrder(m_cmdPrevious, m_cmdNext);
    setTabOrder(m_cmdNext, m_cmdZoomOut);
    setTabOrder(m_cmdZoomOut, m_cmdZoomIn);
    setTabOrder(m_cmdZoomIn, m_cmdFitWidth);
    setTabOrder(m_cmdFitWidth, m_cmdSnd);
    setTabOrder(m_cmdSnd, m_command1);

    connect(m_cmdPrevious, &QPushButton::clicked, this, &frmPDF::previousPage);
    connect(m_cmdNext, &QPushButton::clicked, this, &frmPDF::nextPage);
    connect(m_cmdZoomOut, &QPushButton::clicked, this, &frmPDF::zoomOut);
    connect(m_cmdZoomIn, &QPushButton::clicked, this, &frmPDF::zoomIn);
    connect(m_cmdFitWidth, &QPushButton::clicked, this, &frmPDF::fitWidth);
    connect(m_command1, &QPushButton::clicked, this, &QWidget::close);
    connect(m_cmdSnd, &QToolButton::clicked, this, &frmPDF::readMarkedParagraph);

    // Keys a reader expects. Shortcuts come before the scroll area's own key handling; each
    // says what it does for the keyboard help page.
    const auto shortcut = [this](const QKeySequence& keys, const QString& does, auto slot) {
        auto* result = new QShortcut(keys, this);
        result->setWhatsThis(does);
        connect(result, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), QStringLiteral("Next page"), &frmPDF::nextPage);
    shortcut(QKeySequence(Qt::Key_PageUp), QStringLiteral("Previous page"), &frmPDF::previousPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Right), QStringLiteral("Next page"), &frmPDF::nextPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Left), QStringLiteral("Previous page"), &frmPDF::previousPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), QStringLiteral("First page"), [this] { goToPage(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), QStringLiteral("Last page"), [this] { goToPage(pageCount()); });
    shortcut(QKeySequence(QKeySequence::ZoomIn), QStringLiteral("Make the page bigger"), &frmPDF::zoomIn);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), QStringLiteral("Make the page bigger"), &frmPDF::zoomIn);
    shortcut(QKeySequence(QKeySequence::ZoomOut), QStringLiteral("Make the page smaller"), &frmPDF::zoomOut);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), QStringLiteral("Show the whole page"), &frmPDF::fitPage);
    shortcut(QKeySequence(Qt::Key_Escape), QStringLiteral("Close the booklet"), &QWidget::close);

    // The page's text is read after the page is drawn, and only for the page the reader
    // stops at: turning through many pages asks for the last one's text only.
    m_pageTextTimer = new QTimer(this);
    m_pageTextTimer->setSingleShot(true);
    m_pageTextTimer->setInterval(0);
    connect(m_pageTextTimer, &QTimer::timeout, this, &frmPDF::updatePageText);

    showCurrentPage();
    updatePageText();
}

frmPDF::~frmPDF()
{
    stopReadingAloud();
}

QString frmPDF::markedText()
{
    if (m_document.status() != QPdfDocument::Status::Ready || m_page < 1 || m_page > m_document.pageCount()
        || m_width <= 0 || m_height <= 0)
        return QString();
    // The hint's rectangle is in PDF points from the page's top-left corner, as the
    // document measures its pages.
    const QRectF mark(m_left, m_top, m_width, m_height);
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(m_loadedPath).arg(m_loadedModified.toMSecsSinceEpoch()).arg(m_page)
                            .arg(QStringLiteral("%1,%2,%3,%4").arg(m_left).arg(m_top).arg(m_width).arg(m_height));
    if (key != m_markedKey) {
        m_markedText = bookletMarkedText(m_document, m_page - 1, mark);
        m_markedKey = key;
    }
    return m_markedText;
}

void frmPDF::readMarkedParagraph()
{
    const QString text = markedText();
    if (text.isEmpty()) {
        m_context.services.messageBoxes->tell(
            QStringLiteral("There is no marked paragraph with text on this page to read aloud."),
            QStringLiteral("Information - Nothing to read"), MsgIcon::Information);
        return;
    }
    // No recorded wave exists for the booklet: the voice reads it.
    readAloud(m_context.services, m_context.settings, false, QString(), text);
    m_readingAloud = true;
}

void frmPDF::stopReadingAloud()
{
    // Only a reading this window started is cut off.
    if (!m_readingAloud)
        return;
    m_readingAloud = false;
    if (m_context.services.speech)
        m_context.services.speech->stop();
}

void frmPDF::closeEvent(QCloseEvent* event)
{
    // Return, Escape and the window frame all end here: the booklet's voice ends with it.
    stopReadingAloud();
    QWidget::closeEvent(event);
}

void frmPDF::setHintPara(const QString& path, std::int16_t page, std::int32_t left, std::int32_t top,
                         std::int32_t width, std::int32_t height)
{
    m_path = path;
    m_page = page;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    const QSize screen = m_context.services.screen->screenSize();
    resize(int(screen.width() * 0.7), int(screen.height() * 0.9));
}

void frmPDF::setPdf()
{
    goToPage(m_page);
    fitReadably();
    m_markPending = true;
    scrollToMark();
}

frmPDF::LoadResult frmPDF::load()
{
    raise();
    activateWindow();
    if (m_path.isEmpty()) {
        m_document.close();
        m_loadedPath.clear();
        m_currentIndex = -1;
        showCurrentPage();
        return LoadResult::NoDocument;
    }
    // A file replaced by a new download is opened anew; the same file is not.
    const QFileInfo info(m_path);
    const bool same = m_loadedPath == m_path && m_document.status() == QPdfDocument::Status::Ready
                      && info.lastModified() == m_loadedModified && info.size() == m_loadedSize;
    if (!same) {
        m_document.close();
        m_loadedPath.clear();
        const auto fail = [this](LoadResult result) {
            m_document.close();
            m_currentIndex = -1;
            showCurrentPage();
            return result;
        };
        // The same test a download passes before it keeps a file.
        switch (BookletFile::judge(m_path, m_openTimeLimitMs)) {
        case BookletFile::Verdict::Whole:
            break;
        case BookletFile::Verdict::PasswordProtected:
            return fail(LoadResult::PasswordProtected);
        case BookletFile::Verdict::TooShort:
        case BookletFile::Verdict::Unreadable:
        case BookletFile::Verdict::Missing:
        case BookletFile::Verdict::NotAFile:
            return fail(LoadResult::Unreadable);
        }
        const QPdfDocument::Error error = m_document.load(m_path);
        if (error == QPdfDocument::Error::IncorrectPassword)
            return fail(LoadResult::PasswordProtected);
        if (error != QPdfDocument::Error::None || m_document.pageCount() < 1)
            return fail(LoadResult::Unreadable);
        m_loadedPath = m_path;
        m_loadedModified = info.lastModified();
        m_loadedSize = info.size();
    }
    setPdf();
    // The marked text is worked out only when the speaker button asks for it.
    return LoadResult::Shown;
}

int frmPDF::currentPage() const
{
    return m_currentIndex < 0 ? 0 : m_currentIndex + 1;
}

int frmPDF::pageCount() const
{
    return m_document.status() == QPdfDocument::Status::Ready ? m_document.pageCount() : 0;
}

void frmPDF::goToPage(int page)
{
    const int count = pageCount();
    if (count == 0) {
        m_currentIndex = -1;
    } else {
        // The index's page numbers count from 1; a page outside the booklet shows its nearest end.
        m_currentIndex = std::clamp(page, 1, count) - 1;
    }
    showCurrentPage();
}

void frmPDF::nextPage()
{
    if (m_currentIndex + 1 < pageCount())
        goToPage(currentPage() + 1);
}

void frmPDF::previousPage()
{
    if (m_currentIndex > 0)
        goToPage(currentPage() - 1);
}

void frmPDF::zoomIn()
{
    setZoom(m_zoom * ZoomStep);
}

void frmPDF::zoomOut()
{
    setZoom(m_zoom / ZoomStep);
}

void frmPDF::fitPage()
{
    setZoom(1.0);
}

void frmPDF::fitWidth()
{
    setZoom(widthZoom());
    m_fitWidth = true;
}

void frmPDF::fitReadably()
{
    // Sized but not yet shown, the window has not placed its parts: place them now, so the
    // choice rests on the view the reader will get.
    layout()->activate();
    if (wholePageScale() >= ReadableScale) {
        m_fitWidth = false;
        m_zoom = 1.0;
    } else {
        m_fitWidth = true;
        m_zoom = widthZoom();
    }
    layoutPage();
    m_scroll->horizontalScrollBar()->setValue(0);
    m_scroll->verticalScrollBar()->setValue(0);
}

double frmPDF::wholePageScale() const
{
    const QSizeF points = m_pageView->pagePoints();
    const QSize page = m_pageView->sizeFor(m_scroll->size(), 1.0) - QSize(2 * BookletPage::Margin, 2 * BookletPage::Margin);
    return page.width() / points.width();
}

double frmPDF::widthZoom() const
{
    // The page is measured against the scroll area's whole size, so the scroll bar that
    // a wide page brings in must be left room for.
    const QSizeF points = m_pageView->pagePoints();
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    const double room = std::max(1, m_scroll->width() - 2 * BookletPage::Margin - bar);
    const double whole = std::max(1e-6, wholePageScale());
    return std::clamp(room / points.width() / whole, MinimumZoom, MaximumZoom);
}

void frmPDF::setZoom(double zoom)
{
    m_fitWidth = false;
    const double clamped = std::clamp(zoom, MinimumZoom, MaximumZoom);
    if (qFuzzyCompare(clamped, m_zoom))
        return;
    // Keep the middle of what the reader is looking at in the middle.
    QScrollBar* h = m_scroll->horizontalScrollBar();
    QScrollBar* v = m_scroll->verticalScrollBar();
    const QSize before = m_pageView->size();
    const double cx = (h->value() + m_scroll->viewport()->width() / 2.0) / std::max(1, before.width());
    const double cy = (v->value() + m_scroll->viewport()->height() / 2.0) / std::max(1, before.height());
    m_zoom = clamped;
    layoutPage();
    const QSize after = m_pageView->size();
    h->setValue(int(cx * after.width() - m_scroll->viewport()->width() / 2.0));
    v->setValue(int(cy * after.height() - m_scroll->viewport()->height() / 2.0));
}

void frmPDF::showCurrentPage()
{
    const bool open = m_currentIndex >= 0;
    m_pageView->showPage(open ? &m_document : nullptr, m_currentIndex);
    // The mark belongs to the hint's page only.
    const bool markHere = open && currentPage() == m_page;
    m_pageView->setMark(markHere ? QRectF(m_left, m_top, m_width, m_height) : QRectF());
    m_lblPage->setText(open ? QStringLiteral("Page %1 of %2").arg(currentPage()).arg(pageCount()) : QString());
    m_cmdPrevious->setEnabled(open && m_currentIndex > 0);
    m_cmdNext->setEnabled(open && m_currentIndex + 1 < pageCount());
    m_cmdFitWidth->setEnabled(open);
    layoutPage();
    m_pageTextTimer->start();
}

void frmPDF::updatePageText()
{
    const bool open = m_currentIndex >= 0 && m_document.status() == QPdfDocument::Status::Ready;
    const QString key = open ? QStringLiteral("%1|%2|%3").arg(m_loadedPath).arg(m_loadedModified.toMSecsSinceEpoch()).arg(m_currentIndex)
                             : QString();
    if (key == m_pageTextKey && !m_pageTextKey.isEmpty())
        return;
    m_pageTextKey = key;
    m_pageText = open ? bookletPageText(m_document, m_currentIndex) : QString();
    // The scroll area takes the focus, the page sits inside it: a screen reader finds the
    // text on either.
    const QString description = !open ? QStringLiteral("No booklet is open.")
                                : m_pageText.isEmpty() ? QStringLiteral("This page has no text.") : m_pageText;
    m_scroll->setAccessibleDescription(description);
    m_pageView->setAccessibleDescription(description);
}

void frmPDF::layoutPage()
{
    // Sizing the page shows or hides scroll bars, which resizes the view, which asks for
    // a layout again: those nested requests are part of this one and end here.
    if (m_inLayout)
        return;
    const QScopedValueRollback guard(m_inLayout, true);
    if (m_fitWidth)
        m_zoom = widthZoom();
    const bool whole = m_zoom <= MinimumZoom;
    m_scroll->setHorizontalScrollBarPolicy(whole ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    m_scroll->setVerticalScrollBarPolicy(whole ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // The page's size comes from the whole area, scroll bars or not, so it cannot change
    // when they come and go; only the grey around a page smaller than the view follows them.
    const QSize wanted = m_pageView->sizeFor(m_scroll->size(), m_zoom);
    QWidget* viewport = m_scroll->viewport();
    for (int pass = 0; pass < 3; ++pass) {
        const QSize before = viewport->size();
        QSize size = whole ? before : wanted.expandedTo(before);
        if (m_fitWidth)
            size.setWidth(before.width()); // exactly the view's width: no scrolling sideways
        m_pageView->resize(size);
        if (viewport->size() == before)
            break;
    }
    // The zoom buttons show how far there is still to go.
    const bool open = m_currentIndex >= 0;
    m_cmdZoomOut->setEnabled(open && m_zoom > MinimumZoom);
    m_cmdZoomIn->setEnabled(open && m_zoom < MaximumZoom);
    if (m_markPending && isVisible())
        scrollToMark();
}

void frmPDF::scrollToMark()
{
    const QRect mark = m_pageView->markInWidget();
    if (mark.isEmpty()) {
        m_markPending = false;
        return;
    }
    m_scroll->ensureVisible(mark.center().x(), mark.center().y(), mark.width() / 2 + 20, mark.height() / 2 + 20);
    if (isVisible())
        m_markPending = false;
}

void frmPDF::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    layoutPage();
}

void frmPDF::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPage();
}

bool frmPDF::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Resize) {
            layoutPage();
        } else if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const int steps = wheel->angleDelta().y();
            if (wheel->modifiers() & Qt::ControlModifier) {
                if (steps > 0)
                    zoomIn();
                else if (steps < 0)
                    zoomOut();
                return true;
            }
            // Where the page's end is in view the wheel turns the pages, one a notch, however
            // finely a touch pad splits the notch up; elsewhere it scrolls the page.
            QScrollBar* v = m_scroll->verticalScrollBar();
            const bool atEnd = steps < 0 ? v->value() >= v->maximum() : v->value() <= v->minimum();
            if (m_zoom <= MinimumZoom || atEnd) {
                m_wheelTurn += steps;
                while (m_wheelTurn <= -120) {
                    m_wheelTurn += 120;
                    const int before = currentPage();
                    nextPage();
                    if (currentPage() != before)
                        v->setValue(v->minimum());
                }
                while (m_wheelTurn >= 120) {
                    m_wheelTurn -= 120;
                    const int before = currentPage();
                    previousPage();
                    if (currentPage() != before)
                        v->setValue(v->maximum());
                }
                return true;
            }
            m_wheelTurn = 0;
        }
    }
    return QWidget::eventFilter(watched, event);
}
