#include "booklet/BookletPage.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPdfDocument>

BookletPage::BookletPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BookletPage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BookletPage::showPage(QPdfDocument* document, int pageIndex)
{
    m_document = document;
    m_pageIndex = pageIndex;
    m_imagePage = -1; // render anew: the document may have changed under the same index
    update();
}

void BookletPage::setEmptyText(const QString& text)
{
    m_emptyText = text;
    update();
}

void BookletPage::setMark(const QRectF& points)
{
    m_mark = points;
    update();
}

QSizeF BookletPage::pagePoints() const
{
    QSizeF page(595, 842);
    if (m_document && m_pageIndex >= 0 && m_pageIndex < m_document->pageCount())
        page = m_document->pagePointSize(m_pageIndex);
    if (page.isEmpty())
        page = QSizeF(595, 842);
    return page;
}

QSize BookletPage::sizeFor(const QSize& available, double zoom) const
{
    const QSizeF page = pagePoints();
    const QSizeF room(std::max(1, available.width() - 2 * Margin), std::max(1, available.height() - 2 * Margin));
    const QSizeF fitted = page.scaled(room, Qt::KeepAspectRatio) * zoom;
    return QSize(int(fitted.width()) + 2 * Margin, int(fitted.height()) + 2 * Margin);
}

QRect BookletPage::pageRect() const
{
    if (!m_document || m_pageIndex < 0 || m_pageIndex >= m_document->pageCount())
        return {};
    const QSizeF room(std::max(1, width() - 2 * Margin), std::max(1, height() - 2 * Margin));
    // A page far wider than high (or the other way) still takes at least a pixel each way,
    // so it is shown as the sliver it is rather than as no page at all.
    const QSize fitted = pagePoints().scaled(room, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

QRect BookletPage::markInWidget() const
{
    const QRect page = pageRect();
    if (page.isEmpty() || m_mark.isEmpty())
        return {};
    const QSizeF points = pagePoints();
    const double scale = page.width() / points.width();
    return QRectF(page.left() + m_mark.left() * scale, page.top() + m_mark.top() * scale, m_mark.width() * scale,
                  m_mark.height() * scale)
        .toAlignedRect();
}

void BookletPage::renderIfNeeded()
{
    const QRect page = pageRect();
    if (page.isEmpty()) {
        m_image = QImage();
        return;
    }
    const QSize pixels = (QSizeF(page.size()) * devicePixelRatioF()).toSize();
    if (m_imagePage == m_pageIndex && m_imageSize == pixels && !m_image.isNull())
        return;
    m_image = m_document->render(m_pageIndex, pixels);
    m_image.setDevicePixelRatio(devicePixelRatioF());
    m_imageSize = pixels;
    m_imagePage = m_pageIndex;
}

void BookletPage::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x5a, 0x62, 0x6e));
    renderIfNeeded();
    const QRect page = pageRect();
    if (page.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        return;
    }
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 70));
    painter.fillRect(page, Qt::white);
    if (!m_image.isNull())
        painter.drawImage(page, m_image);

    const QRect mark = markInWidget();
    if (!mark.isEmpty()) {
        // Marker-pen yellow, multiplied into the page so white paper turns yellow while the
        // print stays as dark as it was; the firm border makes the place easy to find.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
        painter.fillRect(mark, QColor(255, 232, 110));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPen border(QColor(230, 110, 0), 3);
        border.setJoinStyle(Qt::RoundJoin);
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(mark).adjusted(-2, -2, 2, 2), 4, 4);
    }
}
