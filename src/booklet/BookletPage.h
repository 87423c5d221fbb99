#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPdfDocument;

/// One page of the booklet, rendered to fit the widget's size, with the hint's rectangle
/// marked over it. Qt's own PDF view can neither mark a rectangle nor jump to a place on
/// a page, so the page is rendered here and the mark painted on top.
class BookletPage : public QWidget {
    Q_OBJECT
public:
    /// Space around the page, so its edge is seen against the background.
    static constexpr int Margin = 8;

    explicit BookletPage(QWidget* parent = nullptr);

    /// Shows `pageIndex` (counted from 0) of `document`; null or an index out of range
    /// shows an empty page area with `emptyText`.
    void showPage(QPdfDocument* document, int pageIndex);
    void setEmptyText(const QString& text);
    /// The rectangle to mark, in PDF points from the page's top-left corner; an empty
    /// rectangle marks nothing.
    void setMark(const QRectF& points);
    QRectF mark() const { return m_mark; }
    /// Where the mark lies in this widget's coordinates (empty when nothing is marked).
    QRect markInWidget() const;
    /// The page in widget coordinates.
    QRect pageRect() const;
    /// The rendered page as last painted (null when none has been rendered yet).
    const QImage& renderedPage() const { return m_image; }
    int pageIndex() const { return m_pageIndex; }

    /// The page's size in PDF points (an A4 page when none is shown or it has no size).
    QSizeF pagePoints() const;
    /// The size the page takes at `zoom` times the size that fits into `available`.
    QSize sizeFor(const QSize& available, double zoom) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void renderIfNeeded();

    QPdfDocument* m_document = nullptr;
    int m_pageIndex = -1;
    QRectF m_mark;
    QString m_emptyText;
    QImage m_image;
    QSize m_imageSize;
    int m_imagePage = -1;
};
