#pragma once

#include "session/AppContext.h"

#include <QPdfDocument>
#include <QWidget>

#include <cstdint>

class BookletPage;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolButton;

/// The booklet viewer: the official study booklet opened at a hint's page, with the
/// hint's rectangle marked. One instance belongs to each window that gives hints; it
/// keeps the last file, page and rectangle until the next setHintPara.
class frmPDF : public QWidget {
    Q_OBJECT
public:
    /// What load() found.
    enum class LoadResult {
        Shown,      ///< the document is open at the stored page
        NoDocument, ///< no path was given: the viewer shows no document
        Unreadable, ///< the file is there, but it is no PDF that can be shown (or opening it never ends)
        PasswordProtected, ///< a PDF that needs a password
    };

    explicit frmPDF(const AppContext& context, QWidget* parent = nullptr);
    ~frmPDF() override;

    /// Stores the file, page (counted from 1) and rectangle (PDF points from the page's
    /// top-left corner) as given, and sizes the window to 0.7 of the screen's width and
    /// 0.9 of its height.
    void setHintPara(const QString& path, std::int16_t page, std::int32_t left, std::int32_t top, std::int32_t width,
                     std::int32_t height);
    /// Moves the view to the stored page, marks the stored rectangle and fits the page
    /// into the window. Needs no new loading of an open document.
    void setPdf();
    /// Brings the window forward and opens the stored file (again only when the path
    /// changed or the file was replaced), then goes to the stored page and marks it.
    LoadResult load();

    /// The page shown now, counted from 1 (0 when no document is open).
    int currentPage() const;
    int pageCount() const;
    /// The stored hint values, as given.
    QString filePath() const { return m_path; }
    std::int16_t hintPage() const { return m_page; }
    QRect hintRect() const { return QRect(m_left, m_top, m_width, m_height); }
    /// How many times larger than the whole page fitting into the view (1 = whole page).
    double zoom() const { return m_zoom; }
    /// Whether the page follows the view's width.
    bool fitsWidth() const { return m_fitWidth; }
    /// How long opening a booklet may take before it counts as damaged.
    void setOpenTimeLimit(int ms) { m_openTimeLimitMs = ms; }
    BookletPage* pageView() const { return m_pageView; }
    /// The text of the marked paragraph, from the page under the hint's rectangle; empty
    /// when no document is open or there is no mark.
    QString markedText();
    /// The text of the page shown, as screen readers get it (the page view's accessible
    /// description); worked out just after the page is shown, so it may lag one turn of
    /// the event loop behind. Empty when no document is open.
    QString pageText() const { return m_pageText; }
    /// What the speaker button does: the voice reads the marked paragraph.
    void readMarkedParagraph();

    void goToPage(int page);
    void nextPage();
    void previousPage();
    void zoomIn();
    void zoomOut();
    /// The whole page in view.
    void fitPage();
    /// The page as wide as the view; it scrolls up and down.
    void fitWidth();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Stops the voice when this window set it reading.
    void stopReadingAloud();
    void showCurrentPage();
    /// Gives the shown page's text to screen readers.
    void updatePageText();
    void layoutPage();
    void setZoom(double zoom);
    void scrollToMark();
    /// The fitted view a hint opens with: the whole page where it can be read so, else its width.
    void fitReadably();
    /// The zoom at which the page fills the view's width beside a vertical scroll bar.
    double widthZoom() const;
    /// The scale, in pixels per PDF point, of the whole page fitted into the view.
    double wholePageScale() const;

    AppContext m_context;
    QString m_path;
    std::int16_t m_page = 0;
    std::int32_t m_left = 0;
    std::int32_t m_top = 0;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;

    QPdfDocument m_document;
    QString m_loadedPath;       ///< the file m_document holds, empty when none
    QDateTime m_loadedModified; ///< when that file was last written, to see a new download
    qint64 m_loadedSize = -1;
    int m_currentIndex = -1; ///< the page shown, counted from 0
    double m_zoom = 1.0;     ///< 1 = the whole page fits
    bool m_fitWidth = false; ///< the zoom follows the view's width as it changes
    bool m_inLayout = false; ///< the scroll area's own resizes during a layout are part of it
    bool m_markPending = false; ///< the mark is brought into view once the page is laid out
    int m_openTimeLimitMs;
    int m_wheelTurn = 0;     ///< wheel movement not yet turned into a page

    QScrollArea* m_scroll = nullptr;
    BookletPage* m_pageView = nullptr;
    QPushButton* m_cmdPrevious = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdZoomOut = nullptr;
    QPushButton* m_cmdZoomIn = nullptr;
    QPushButton* m_cmdFitWidth = nullptr;
    QLabel* m_lblPage = nullptr;
    QPushButton* m_command1 = nullptr;
    QToolButton* m_cmdSnd = nullptr;
    /// The text of the mark last looked for, and what it was looked for on.
    QString m_markedText;
    QString m_markedKey;
    /// The shown page's text for screen readers, and the page it belongs to.
    QString m_pageText;
    QString m_pageTextKey;
    QTimer* m_pageTextTimer = nullptr;
    bool m_readingAloud = false; ///< the voice was set reading by this window and not stopped since
};
