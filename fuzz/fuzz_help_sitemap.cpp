// Feeds arbitrary bytes to the help file's sitemap reader, and each link it finds to the
// link resolver. Any crash, a tree outside the limits, or a page path that could leave
// the help file stops the fuzzer. Nothing is written to disk.

#include "help/HelpLink.h"
#include "help/HelpSitemap.h"
#include "help/HelpText.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

// Small limits, so the fuzzer reaches them with small inputs.
const SitemapLimits Limits{4096, 6, 200, 40, 8};

void check(const QList<SitemapEntry>& entries, int depth, int& count)
{
    if (depth > Limits.maxDepth && !entries.isEmpty())
        fail("tree deeper than the limit");
    for (const SitemapEntry& entry : entries) {
        ++count;
        if (entry.name.isEmpty() || entry.name.size() > std::max(Limits.maxTextLength, 512))
            fail("entry name empty or too long");
        if (!entry.page.isEmpty() && !isCleanHelpPath(entry.page))
            fail("page path leaves the help file");
        if (!entry.page.isEmpty() && entry.linkRefused)
            fail("refused link kept its page");
        check(entry.children, depth + 1, count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const Sitemap map = parseSitemap(input, Limits);
    int count = 0;
    check(map.entries, 1, count);
    if (count != map.entryCount || count > Limits.maxEntries)
        fail("entry count wrong or over the limit");

    // The same bytes as a link from a page in a folder, and as a page for the search.
    if (size < 4096) {
        if (const auto location = resolveHelpLink(QStringLiteral("guide/page.html"), QString::fromUtf8(input))) {
            if (!isCleanHelpPath(location->path))
                fail("resolved link leaves the help file");
        }
    }
    extractHelpPageText(input, 64 * 1024);
    return 0;
}
