// Prints three figures of the booklet subsystem, on the sample booklet:
//  - the time from a hint to its page rendered on screen, for a viewer opened for the
//    first time (the document is loaded) and for a viewer moved to another hint;
//  - the time to find the text under a mark on generated dense pages;
//  - the download's throughput on loopback, next to curl's for the same file from the
//    same server (python3's http.server serving the sample booklet's folder).

#include "session/NoWindows.h"
#include "booklet/BookletFile.h"
#include "booklet/BookletMarkedText.h"
#include "booklet/BookletViewers.h"
#include "booklet/BookletPage.h"
#include "booklet/BookletTransfer.h"
#include "booklet/frmPDF.h"
#include "content/ContentTables.h"
#include "core/Settings.h"
#include "session/AppContext.h"
#include "session/SessionState.h"
#include "shell/RealServices.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// For an even count this takes the upper of the two middle values (the third of four); it returns
// 0 for no values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Reads the tab-separated page index and keeps only rows with exactly six fields. Field 0 is
// skipped and fields 1 to 5 fill a HintPosition in order. An unreadable file gives an empty list,
// which main reports as an error.
QList<HintPosition> sampleHints(const QString& indexPath)
{
    QList<HintPosition> hints;
    QFile file(indexPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return hints;
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (f.size() == 6)
            hints.append({std::int16_t(f[1].toInt()), f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt()});
    }
    return hints;
}

/// Shows the hint and paints the viewer's page, as the screen would; returns milliseconds.
double hintToPage(BookletViewers& viewers, QWidget* caller, const HintPosition& hint)
{
    // Timing starts before showHint, so opening or moving the viewer is counted along with the
    // paint.
    QElapsedTimer timer;
    timer.start();
    viewers.showHint(caller, hint);
    frmPDF* viewer = viewers.viewerFor(caller);
    // A missing or hidden viewer gives -1, which main treats as a failed hint.
    if (!viewer || !viewer->isVisible())
        return -1;
    viewer->pageView()->grab(); // paints: renders the page and the mark
    const double ms = timer.nsecsElapsed() / 1e6;
    // A null rendered page after the grab also gives -1.
    return viewer->pageView()->renderedPage().isNull() ? -1 : ms;
}

/// Milliseconds to find the marked text on a page of `lines` lines of `columns` monospace
/// characters, the mark over columns [first, last) of lines [top, bottom]; -1 when the
/// text found is not what lies there.
double markedTextMs(const QString& folder, int lines, int columns, double size, int top, int bottom, int first, int last)
{
    // The name depends only on the line count, so the two 400-line calls rewrite the same file
    // with the same text.
    const QString path = folder + QStringLiteral("/dense-%1.pdf").arg(lines);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPointSizeF(size);
    const double left = 20;
    const double lineHeight = 1.2 * size;
    double advance = 0;
    QStringList text;
    for (int l = 0; l < lines; ++l) {
        QString line;
        for (int c = 0; c < columns; ++c)
            line += c % 7 == 6 ? QChar(u' ') : QChar(u'a' + (l + c) % 26);
        text.append(line);
    }
    {
        // The writer and painter live in this inner block, so the PDF is finished before it is
        // loaded below.
        QPdfWriter writer(path);
        // At 72 dots per inch one device unit is one point, so the measured advance and the page
        // size share units.
        writer.setResolution(72);
        advance = QFontMetricsF(font, &writer).horizontalAdvance(QLatin1Char('a'));
        // The width fits the columns at the measured advance with a 20-point margin each side. The
        // height holds lines + 1 baselines plus 40 points.
        writer.setPageSize(QPageSize(QSizeF(2 * left + columns * advance, 40 + lineHeight * (lines + 1)), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.setFont(font);
        for (int l = 0; l < lines; ++l)
            painter.drawText(QPointF(left, 20 + lineHeight * (l + 1)), text[l]);
    }
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return -1;
    // The mark runs from 0.8 × size above the top line's baseline to 0.3 × size below the bottom
    // line's. Horizontally it runs from column first to column last at the monospace advance.
    const QRectF mark(QPointF(left + first * advance, 20 + lineHeight * (top + 1) - 0.8 * size),
                      QPointF(left + last * advance, 20 + lineHeight * (bottom + 1) + 0.3 * size));
    QStringList expected;
    // The expected text is the same column slice of each marked line.
    for (int l = top; l <= bottom; ++l)
        expected.append(text[l].mid(first, last - first));
    // Only bookletMarkedText is timed; writing and loading the PDF are not.
    QElapsedTimer timer;
    timer.start();
    const QString found = bookletMarkedText(document, 0, mark);
    const double ms = timer.nsecsElapsed() / 1e6;
    // Both sides have their whitespace simplified, so the spaces at every seventh column and at
    // slice edges do not spoil the match. A mismatch gives -1.
    return found == expected.join(QLatin1Char(' ')).simplified() ? ms : -1;
}

quint16 freePort()
{
    // Listening on port 0 makes the system pick a free loopback port. The probe closes on return,
    // leaving the port for the server to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool waitForServer(quint16 port)
{
    // Each try waits up to 100 ms to connect, then sleeps 50 ms. Giving up takes at most about 15
    // seconds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(100))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Both fields stay -1 when the download fails or the file has the wrong size.
struct OwnTiming {
    double lastByte = -1; ///< seconds until the last chunk was written
    double inPlace = -1;  ///< seconds until the file was flushed to disk and moved into place
};

/// One download with the program's own transfer.
OwnTiming ownDownload(QNetworkAccessManager& manager, const QUrl& url, const QString& target, qint64 size)
{
    // The target is removed first, so the size check below cannot pass on a file left by the
    // previous run.
    QFile::remove(target);
    BookletTransfer transfer;
    QEventLoop loop;
    BookletTransfer::Outcome outcome = BookletTransfer::Outcome::Stopped;
    // The handler stores the outcome and quits the local loop that exec below blocks in.
    QObject::connect(&transfer, &BookletTransfer::finished, &loop, [&](BookletTransfer::Outcome o) {
        outcome = o;
        loop.quit();
    });
    QElapsedTimer timer;
    timer.start();
    OwnTiming timing;
    double lastByte = 0;
    // Each written chunk overwrites lastByte, so after the loop it holds the last chunk's time.
    QObject::connect(&transfer, &BookletTransfer::chunkWritten, &loop,
                     [&](qint64, qint64) { lastByte = timer.nsecsElapsed() / 1e9; });
    // If the transfer does not start, both timings stay -1.
    if (!transfer.start(&manager, url, target))
        return timing;
    loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Timings are kept only for a completed transfer whose file has the expected size.
    if (outcome == BookletTransfer::Outcome::Completed && QFileInfo(target).size() == size)
        timing = {lastByte, seconds};
    return timing;
}

/// The process's resident memory now, in kilobytes (from /proc).
qint64 residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Finds the line such as "VmRSS:   51234 kB", drops the label and returns the first number. It
    // returns -1 when the file or the line is missing.
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

/// Writes a PDF of about `size` bytes (one page and a long filler stream) without
/// holding it in memory.
bool writeLargePdf(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The header and first three objects are built in memory; only the filler is streamed.
    QByteArray head = "%PDF-1.4\n";
    QList<qint64> offsets;
    const auto object = [&](const QByteArray& text) {
        // Nothing has been written yet, so file.pos() is 0 and the offset is the object's position
        // within head.
        offsets.append(file.pos() + head.size());
        head += QByteArray::number(offsets.size()) + " 0 obj\n" + text + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    // The stream length leaves 1000 bytes for the header, dictionaries and trailer, so the file
    // ends close to `size`.
    const qint64 filler = size - 1000;
    // Object 4's offset is taken before its header is appended, so it points at "4 0 obj".
    offsets.append(head.size());
    head += "4 0 obj\n<< /Length " + QByteArray::number(filler) + " >>\nstream\n";
    file.write(head);
    const QByteArray block(1 << 20, 'x');
    // The filler goes out in full 1 MiB blocks and a shorter last one. For the 190,000,000-byte
    // file that is 181 full blocks plus 206,744 bytes.
    for (qint64 left = filler; left > 0; left -= block.size())
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    file.write("\nendstream\nendobj\n");
    // startxref must point at the xref keyword, so its offset is read before the tail is written.
    const qint64 table = file.pos();
    QByteArray tail = "xref\n0 5\n0000000000 65535 f \n";
    // Each entry is a 10-digit zero-padded offset. The count 5 covers the free entry 0 and the
    // four objects.
    for (const qint64 offset : offsets)
        tail += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    tail += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    file.write(tail);
    return file.flush();
}

/// One download with curl, as curl itself times it (without starting the process).
double curlDownload(const QString& curl, const QUrl& url, const QString& target, qint64 size)
{
    QFile::remove(target);
    QProcess process;
    // -s hides progress and --noproxy * skips any proxy. -w prints curl's total time to stdout,
    // where it is read below.
    process.start(curl, {QStringLiteral("-s"), QStringLiteral("--noproxy"), QStringLiteral("*"), QStringLiteral("-o"),
                         target, QStringLiteral("-w"), QStringLiteral("%{time_total}"), url.toString()});
    // Waits up to 60 seconds; a timeout or a nonzero exit gives -1.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    const double seconds = process.readAllStandardOutput().trimmed().toDouble();
    // The size check rejects a partial file.
    return QFileInfo(target).size() == size ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller set one, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's remarks about window placement are no figures.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    // Types from QtCriticalMsg on in the enum's order reach stderr; that includes QtInfoMsg, which
    // comes last. Debug and warning messages are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type >= QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);

    const QString home = QStringLiteral(TARVELO_SAMPLE_HOME);
    const QString booklet = BookletFile::bookletPath(home);
    // Exits with 1 unless the sample booklet is there whole.
    if (BookletFile::inspect(booklet) != BookletFile::State::Whole) {
        std::fprintf(stderr, "bench_booklet: no whole sample booklet at %s (build the sample_booklet target)\n",
                     qPrintable(booklet));
        return 1;
    }
    const QList<HintPosition> hints = sampleHints(QStringLiteral(TARVELO_SAMPLE_SOURCES) + QStringLiteral("/content/pdfindx.tsv"));
    if (hints.isEmpty()) {
        std::fprintf(stderr, "bench_booklet: no hints in the sample page index\n");
        return 1;
    }

    ContentTables tables;
    Settings settings;
    settings.home_path = home;
    SessionState state;
    NoWindows windows;
    AppContext context{makeRealServices(), tables, settings, state, windows};

    // A new viewer for each hint: loading the document is part of the time.
    std::vector<double> firstHints, laterHints;
    // Each hint advances the index by one and steps 7 through the hints modulo their count. The
    // first run uses hints 0 and 7, the next 14 and 21.
    int index = 0;
    for (int run = 0; run < 15; ++run) {
        // A fresh BookletViewers each run makes the first hint load the document. The second hint
        // moves the same caller's viewer.
        BookletViewers viewers(context);
        QWidget caller;
        const double first = hintToPage(viewers, &caller, hints[(index++ * 7) % hints.size()]);
        const double later = hintToPage(viewers, &caller, hints[(index++ * 7) % hints.size()]);
        // Any failed hint ends the run with 1 rather than leaving a gap in the medians.
        if (first < 0 || later < 0) {
            std::fprintf(stderr, "bench_booklet: a hint did not show its page\n");
            return 1;
        }
        firstHints.push_back(first);
        laterHints.push_back(later);
        // The viewer is closed before the viewers and caller leave scope at the end of the run.
        viewers.viewerFor(&caller)->close();
    }
    std::printf("booklet hint to rendered page (sample booklet, %lld bytes, 15 runs):\n",
                QFileInfo(booklet).size());
    std::printf("  first hint of a window (opens the document): median %.1f ms, worst %.1f ms\n", median(firstHints),
                *std::max_element(firstHints.begin(), firstHints.end()));
    std::printf("  later hint (viewer moved to another page):  median %.1f ms, worst %.1f ms\n", median(laterHints),
                *std::max_element(laterHints.begin(), laterHints.end()));

    // The text under a mark, on dense pages: one reading of the page, however tall the mark.
    {
        QTemporaryDir pages;
        const double dense = markedTextMs(pages.path(), 60, 85, 9.0, 5, 54, 10, 61);
        const double paragraph = markedTextMs(pages.path(), 400, 95, 6.0, 100, 108, 0, 95);
        const double everyLine = markedTextMs(pages.path(), 400, 95, 6.0, 0, 399, 30, 38);
        std::printf("booklet marked text (read only when the speaker button asks for it):\n");
        std::printf("  60 lines of 85 characters, a mark over 50 lines:      %.1f ms\n", dense);
        std::printf("  38,000 characters, a mark over one paragraph:        %.1f ms\n", paragraph);
        std::printf("  38,000 characters, a mark across every line:         %.1f ms\n", everyLine);
    }

    // The download: the same file from the same loopback server, for the program and for curl.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    // Missing tools skip only the download figures, with exit 0, after the other figures have been
    // printed.
    if (python.isEmpty() || curl.isEmpty()) {
        std::printf("booklet download: skipped (python3 and curl are needed; scripts/setup.sh installs them)\n");
        return 0;
    }
    QTemporaryDir served, fetched;
    // The copy is served under the name the program expects, and the URL below asks for that name.
    QFile::copy(booklet, served.filePath(BookletFile::FileName));
    const qint64 size = QFileInfo(booklet).size();
    const quint16 port = freePort();
    QProcess server;
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(python, {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                          QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), served.path()});
    // waitForStarted only means the process ran; waitForServer waits until the port accepts
    // connections.
    if (!server.waitForStarted() || !waitForServer(port)) {
        std::fprintf(stderr, "bench_booklet: the loopback server did not start\n");
        return 1;
    }
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(BookletFile::FileName));
    const QString target = fetched.filePath(BookletFile::FileName);
    QNetworkAccessManager manager;
    std::vector<double> own, ownLastByte, theirs;
    // Each of the 9 runs does one own download and one curl download to the same target path, and
    // each removes the target first.
    for (int run = 0; run < 9; ++run) {
        const OwnTiming a = ownDownload(manager, url, target, size);
        const double b = curlDownload(curl, url, target, size);
        // On any failure the server is killed and waited for before exiting with 1, so no python
        // process is left running.
        if (a.inPlace <= 0 || b <= 0) {
            std::fprintf(stderr, "bench_booklet: a download failed\n");
            server.kill();
            server.waitForFinished();
            return 1;
        }
        own.push_back(a.inPlace);
        ownLastByte.push_back(a.lastByte);
        theirs.push_back(b);
    }
    // Memory while a large booklet streams to the disk: the body must never be held whole.
    const qint64 largeSize = 190LL * 1000 * 1000;
    const QString largeName = QStringLiteral("large.pdf");
    qint64 peakGrowthKb = -1;
    qint64 residentBeforeKb = -1;
    BookletTransfer::Outcome largeOutcome = BookletTransfer::Outcome::Stopped;
    if (writeLargePdf(served.filePath(largeName), largeSize)) {
        const QUrl largeUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(largeName));
        QFile::remove(target);
        // Resident memory is sampled before the start, after every written chunk and once more
        // after the loop. The peak minus the starting value is the growth reported.
        const qint64 before = residentKb();
        residentBeforeKb = before;
        qint64 peak = before;
        BookletTransfer transfer;
        QEventLoop loop;
        QObject::connect(&transfer, &BookletTransfer::finished, &loop, [&](BookletTransfer::Outcome o) {
            largeOutcome = o;
            loop.quit();
        });
        QObject::connect(&transfer, &BookletTransfer::chunkWritten, &loop,
                         [&](qint64, qint64) { peak = std::max(peak, residentKb()); });
        // If the transfer does not start, the loop is skipped and largeOutcome stays Stopped,
        // printed as "did not complete".
        if (transfer.start(&manager, largeUrl, target))
            loop.exec();
        peak = std::max(peak, residentKb());
        peakGrowthKb = peak - before;
        // The large file is removed from the served folder once measured, whatever the outcome.
        QFile::remove(served.filePath(largeName));
    }
    // terminate asks the server to stop; up to 5 seconds are allowed for it.
    server.terminate();
    server.waitForFinished(5000);
    // Throughput is decimal megabytes over the median time. A 5,000,000-byte booklet in a median
    // 0.025 s gives 200 MB/s.
    const double mb = size / 1e6;
    const double ownRate = mb / median(own);
    const double curlRate = mb / median(theirs);
    std::printf("booklet download on loopback (%lld bytes, python3 http.server, median of 9):\n", size);
    std::printf("  Tarvelo2: %.0f MB/s (%.1f ms to the booklet flushed to disk and in place; last byte written at %.1f ms)\n",
                ownRate, median(own) * 1000, median(ownLastByte) * 1000);
    std::printf("  curl:     %.0f MB/s (%.1f ms)\n", curlRate, median(theirs) * 1000);
    // The second ratio divides times rather than rates; that is the same thing, since both share
    // the size. It is curl's median time over the median time to the last chunk.
    std::printf("  ratio:    %.2f of curl's throughput (%.2f up to the last byte written, before the flush to disk"
                " that curl does not do)\n",
                ownRate / curlRate, median(theirs) / median(ownLastByte));
    // Resident figures are kilobytes divided by 1024, while the file size is divided by 1,000,000.
    // A failed PDF write leaves both resident figures at -1.
    std::printf("booklet download of a %lld MB PDF on loopback: resident memory %.1f MB before, grew by at most"
                " %.1f MB while it streamed (%s)\n",
                largeSize / 1000000, residentBeforeKb / 1024.0, peakGrowthKb / 1024.0,
                largeOutcome == BookletTransfer::Outcome::Completed ? "completed" : "did not complete");
    return 0;
}
