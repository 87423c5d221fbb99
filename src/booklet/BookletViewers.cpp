#include "booklet/BookletViewers.h"

#include "booklet/BookletHint.h"
#include "booklet/frmPDF.h"

#include <algorithm>

BookletViewers::BookletViewers(const AppContext& context) : m_context(context) {}

BookletViewers::~BookletViewers() = default;

void BookletViewers::letGo(std::unique_ptr<frmPDF> viewer)
{
    if (!viewer)
        return;
    if (viewer->isVisible()) {
        // Still being read: it goes when the user closes it.
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer.release();
    }
}

void BookletViewers::forgetGoneCallers()
{
    for (auto it = m_viewers.begin(); it != m_viewers.end();) {
        if (it->caller) {
            ++it;
            continue;
        }
        letGo(std::move(it->viewer));
        it = m_viewers.erase(it);
    }
}

frmPDF* BookletViewers::viewerFor(const QWidget* caller) const
{
    const auto it = std::find_if(m_viewers.begin(), m_viewers.end(),
                                 [caller](const Entry& entry) { return entry.caller && entry.caller == caller; });
    return it == m_viewers.end() ? nullptr : it->viewer.get();
}

void BookletViewers::showHint(QWidget* caller, const HintPosition& hint)
{
    forgetGoneCallers();
    frmPDF* viewer = viewerFor(caller);
    if (!viewer) {
        m_viewers.push_back({caller, std::make_unique<frmPDF>(m_context)});
        viewer = m_viewers.back().viewer.get();
        if (m_openTimeLimitMs >= 0)
            viewer->setOpenTimeLimit(m_openTimeLimitMs);
    }
    ShowBookletHint(m_context, caller, *viewer, hint);
}

void BookletViewers::release(QWidget* caller)
{
    for (auto it = m_viewers.begin(); it != m_viewers.end();) {
        if (!it->caller || it->caller == caller) {
            letGo(std::move(it->viewer));
            it = m_viewers.erase(it);
        } else {
            ++it;
        }
    }
}

void BookletViewers::showTestViewer()
{
    if (!m_testViewer)
        m_testViewer = std::make_unique<frmPDF>(m_context);
    m_testViewer->setHintPara(QString(), 0, 0, 0, 0, 0);
    m_testViewer->load();
    m_testViewer->show();
}
