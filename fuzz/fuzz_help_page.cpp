// Builds help pages from the fuzzer's bytes, nesting tables, lists, quotes and inline
// elements and writing words of any length, and judges each with the page bounds. A page
// the bounds let through is laid out by Qt's text engine, as the help window would: a
// crash, or a layout slower than PageMilliseconds, is a finding. The raw bytes are judged as a
// page too.

#include "help/HelpPageBounds.h"
#include "help/HelpSitemap.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Under the sanitizers layout runs several times slower than in the program: this is about
// a second there.
constexpr qint64 PageMilliseconds = 8000;

QString buildPage(const std::uint8_t* data, std::size_t size)
{
    static const char* const opens[] = {"<table><tr><td>", "<ul><li>", "<ol><li>", "<blockquote>", "<div>",
                                        "<span>", "<b>", "<dl><dd>", "<td>", "<li>", "<tr><td>", "<p>"};
    static const char* const closes[] = {"</td></tr></table>", "</li></ul>", "</li></ol>", "</blockquote>",
                                         "</div>", "</span>", "</b>", "</dd></dl>", "</td>", "</li>", "</td></tr>", "</p>"};
    QString html;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t op = data[i];
        const int kind = op % 12;
        const int count = 1 + op / 12; // 1 to 22
        switch (op % 4) {
        case 0: // open `count` elements of one kind
            for (int n = 0; n < count * 4; ++n)
                html += QLatin1String(opens[kind]);
            break;
        case 1:
            for (int n = 0; n < count; ++n)
                html += QLatin1String(closes[kind]);
            break;
        case 2: // a word: its length from the next byte
            if (i + 1 < size)
                html += QString(1 + int(data[++i]) * count / 2, QLatin1Char('w')) + QLatin1Char(' ');
            break;
        default: // a copy of everything so far, which multiplies the shapes cheaply
            if (html.size() < 64 * 1024)
                html += html;
            break;
        }
    }
    return html;
}

void layOut(const QString& html)
{
    QElapsedTimer timer;
    timer.start();
    QTextDocument document;
    document.setTextWidth(640);
    document.setHtml(html);
    document.documentLayout()->documentSize();
    if (timer.elapsed() > PageMilliseconds) {
        std::fprintf(stderr, "a page within the bounds took %lld ms to lay out\n", timer.elapsed());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_help_page";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const HelpPageLimits limits;
    const QString built = buildPage(data, size);
    if (built.toUtf8().size() <= limits.maxBytes && checkHelpPage(built, limits) == HelpPageVerdict::Fits)
        layOut(built);
    const QString raw = decodeHelpText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (checkHelpPage(raw, limits) == HelpPageVerdict::Fits)
        layOut(raw);
    return 0;
}
