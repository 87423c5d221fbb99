#pragma once

#include "session/AppContext.h"
#include "session/HintPosition.h"

#include <QPointer>

#include <memory>
#include <vector>

class QWidget;
class frmPDF;

/// The booklet viewers of the program: one for each window that gives hints, made on
/// that window's first hint and reused by its later ones, and one for the menu's test
/// button. A viewer still on screen when its window goes stays until the user closes it.
class BookletViewers {
public:
    explicit BookletViewers(const AppContext& context);
    ~BookletViewers();
    BookletViewers(const BookletViewers&) = delete;
    BookletViewers& operator=(const BookletViewers&) = delete;

    void showHint(QWidget* caller, const HintPosition& hint);
    /// Forgets the viewer of `caller` (the caller is unloading).
    void release(QWidget* caller);
    /// The menu's test button: a viewer without hint values.
    void showTestViewer();

    /// The viewer that belongs to `caller`, or null when it has none (yet).
    frmPDF* viewerFor(const QWidget* caller) const;
    frmPDF* testViewer() const { return m_testViewer.get(); }
    /// How long the viewers made from now on may take to open a booklet.
    void setOpenTimeLimit(int ms) { m_openTimeLimitMs = ms; }

private:
    struct Entry {
        QPointer<QWidget> caller;
        std::unique_ptr<frmPDF> viewer;
    };
    /// Lets go of viewers whose window is gone.
    void forgetGoneCallers();
    static void letGo(std::unique_ptr<frmPDF> viewer);

    AppContext m_context;
    std::vector<Entry> m_viewers;
    std::unique_ptr<frmPDF> m_testViewer;
    int m_openTimeLimitMs = -1; ///< below 0: the viewer's own limit
};
