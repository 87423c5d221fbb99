#include "help/frmHelp.h"

#include "help/HelpBrowser.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/NamedButton.h"
#include "words/WordListWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr int PageRole = Qt::UserRole;
constexpr int FragmentRole = Qt::UserRole + 1;

} // namespace

frmHelp::frmHelp(const AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_context(context)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Help"));

    m_back = widgets::makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("< &Back"),
                                 QStringLiteral("Back to the page you read before (Alt+Left)"));
    m_forward = widgets::makeButton(this, QStringLiteral("cmdForward"), QStringLiteral("&Forward >"),
                                    QStringLiteral("Forward to the next page again (Alt+Right)"));
    m_home = widgets::makeButton(this, QStringLiteral("cmdHome"), QStringLiteral("&Welcome Page"),
                                 QStringLiteral("Go to the help's first page"));
    m_close = widgets::makeButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"),
                                  QStringLiteral("Close the help window (Esc)"));
    // Alt+W is the Welcome Page's here, so the word list takes Alt+L.
    m_wordList = widgets::makeButton(this, QStringLiteral("cmdWordList"), QStringLiteral("Word &list"),
                                     QStringLiteral("The words of the test and what they mean"));
    m_wordList->setVisible(!m_context.tables.glossary.isEmpty());
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    m_contents = new QTreeWidget(this);
    m_contents->setObjectName(QStringLiteral("tvwContents"));
    m_contents->setAccessibleName(QStringLiteral("Contents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    m_contents->setUniformRowHeights(true);

    auto* searchPane = new QWidget(this);
    searchPane->setObjectName(QStringLiteral("searchPane"));
    m_searchText = new QLineEdit(searchPane);
    m_searchText->setObjectName(QStringLiteral("txtSearch"));
    m_searchText->setAccessibleName(QStringLiteral("Words to find"));
    m_searchText->setPlaceholderText(QStringLiteral("Words to find"));
    m_searchText->setToolTip(QStringLiteral("Type words to find in the help pages (Ctrl+F)"));
    m_searchText->setClearButtonEnabled(true);
    m_searchButton = widgets::makeButton(searchPane, QStringLiteral("cmdSearch"), QStringLiteral("Fi&nd"),
                                         QStringLiteral("Find the pages that contain all these words"));
    m_resultCount = new QLabel(searchPane);
    m_resultCount->setObjectName(QStringLiteral("lblResults"));
    m_resultCount->setWordWrap(true);
    m_results = new QListWidget(searchPane);
    m_results->setObjectName(QStringLiteral("lstResults"));
    m_results->setAccessibleName(QStringLiteral("Pages found"));
    m_results->setWordWrap(true);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->addWidget(m_searchText, 1);
    searchRow->addWidget(m_searchButton);
    auto* searchLayout = new QVBoxLayout(searchPane);
    searchLayout->setContentsMargins(6, 8, 6, 6);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(m_resultCount);
    searchLayout->addWidget(m_results, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabNavigation"));
    m_tabs->addTab(m_contents, QStringLiteral("C&ontents"));
    m_tabs->addTab(searchPane, QStringLiteral("&Search"));

    m_page = new HelpBrowser(this);
    m_page->setObjectName(QStringLiteral("txtPage"));
    m_page->setAccessibleName(QStringLiteral("Help page"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_page);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({260, 640});

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAccessibleName(QStringLiteral("Status"));

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_back);
    buttonRow->addWidget(m_forward);
    buttonRow->addWidget(m_home);
    buttonRow->addWidget(m_wordList);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 8);
    layout->setSpacing(8);
    layout->addLayout(buttonRow);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);

    connect(m_back, &QPushButton::clicked, m_page, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_page, &QTextBrowser::forward);
    connect(m_home, &QPushButton::clicked, this, [this] {
        if (m_file)
            openPage(m_file->startPage());
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_wordList, &QPushButton::clicked, this, [this] { WordListWindow::showWholeList(m_context, this); });
    connect(m_page, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_page, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    connect(m_page, &QTextBrowser::sourceChanged, this, &frmHelp::pageShown);
    connect(m_page, &HelpBrowser::linkRefused, this, [this](const QUrl& url) {
        showStatus(QStringLiteral("This link leads out of the help and was not opened: ") +
                   url.toDisplayString().left(200));
    });
    connect(m_page, &QTextBrowser::highlighted, this, [this](const QUrl& url) {
        showStatus(url.isEmpty() ? QString() : url.toDisplayString().left(200));
    });
    connect(m_contents, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { contentsItemChosen(item); });
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { contentsItemChosen(item); });
    connect(m_searchButton, &QPushButton::clicked, this, &frmHelp::runSearch);
    connect(m_searchText, &QLineEdit::returnPressed, this, &frmHelp::runSearch);
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        openPage({item->data(PageRole).toString(), QString()});
    });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        openPage({item->data(PageRole).toString(), QString()});
    });
    // Moving through the pages found shows each at once, as the contents do.
    connect(m_results, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            openPage({item->data(PageRole).toString(), QString()});
    });

    // Each shortcut says what it does, for the keyboard help page.
    auto* findShortcut = new QShortcut(QKeySequence::Find, this);
    findShortcut->setWhatsThis(QStringLiteral("Search the help pages"));
    connect(findShortcut, &QShortcut::activated, this, [this] {
        m_tabs->setCurrentIndex(1);
        m_searchText->setFocus();
        m_searchText->selectAll();
    });
    auto* backShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    backShortcut->setWhatsThis(QStringLiteral("Back to the page you read before"));
    connect(backShortcut, &QShortcut::activated, m_page, &QTextBrowser::backward);
    auto* forwardShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    forwardShortcut->setWhatsThis(QStringLiteral("Forward again"));
    connect(forwardShortcut, &QShortcut::activated, m_page, &QTextBrowser::forward);

    setTabOrder(m_back, m_forward);
    setTabOrder(m_forward, m_home);
    setTabOrder(m_home, m_wordList);
    setTabOrder(m_wordList, m_close);
    setTabOrder(m_close, m_tabs);
    setTabOrder(m_tabs, m_contents);
    setTabOrder(m_contents, m_searchText);
    setTabOrder(m_searchText, m_searchButton);
    setTabOrder(m_searchButton, m_results);
    setTabOrder(m_results, m_page);

    resize(940, 640);
    setMinimumSize(600, 420);
}

frmHelp::~frmHelp()
{
    // The browser reads from the file until it goes, so it lets go of it first.
    m_page->setHelpFile(nullptr);
}

bool frmHelp::openFile(const QString& path)
{
    HelpFile::OpenResult opened = HelpFile::open(path);
    if (!opened.file) {
        m_context.services.messageBoxes->tell(helpFailureText(opened.failure, path), helpFailureTitle(opened.failure),
                                              MsgIcon::Exclamation);
        return false;
    }
    m_page->setHelpFile(nullptr);
    m_file = std::move(opened.file);
    m_page->setHelpFile(m_file.get());
    setWindowTitle(QStringLiteral("TarVELO(TM) - ") +
                   (m_file->title().isEmpty() ? QStringLiteral("Help") : m_file->title()));
    m_results->clear();
    m_resultCount->clear();
    m_searchText->clear();
    m_status->clear();
    showContents();
    m_tabs->setCurrentIndex(0);
    openPage(m_file->startPage());

    if (!isVisible())
        widgets::centreOnScreen(*this, m_context.services.screen.get());
    show();
    raise();
    activateWindow();
    m_contents->setFocus();
    return true;
}

QString frmHelp::filePath() const
{
    return m_file ? m_file->path() : QString();
}

void frmHelp::openPage(const HelpLocation& location)
{
    if (!m_file || location.path.isEmpty())
        return;
    m_page->openLocation(location);
}

QString frmHelp::currentPage() const
{
    return m_page->currentPage();
}

void frmHelp::showContents()
{
    m_contents->clear();
    // Built without recursion on the tree: a list of (entries, parent item) still to add.
    std::vector<std::pair<const QList<SitemapEntry>*, QTreeWidgetItem*>> pending{{&m_file->contents().entries, nullptr}};
    while (!pending.empty()) {
        const auto [entries, parent] = pending.back();
        pending.pop_back();
        for (const SitemapEntry& entry : *entries) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_contents);
            item->setText(0, entry.name);
            item->setData(0, PageRole, entry.page);
            item->setData(0, FragmentRole, entry.fragment);
            if (entry.linkRefused)
                item->setToolTip(0, QStringLiteral("This entry points outside the help and cannot be opened."));
            if (!entry.children.isEmpty())
                pending.push_back({&entry.children, item});
        }
    }
    m_contents->expandAll();
}

void frmHelp::contentsItemChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString page = item->data(0, PageRole).toString();
    if (page.isEmpty())
        return; // a heading: its pages are under it
    openPage({page, item->data(0, FragmentRole).toString()});
}

void frmHelp::pageShown(const QUrl& url)
{
    const auto location = HelpBrowser::locationOf(url);
    const QString page = location ? location->path : QString();
    selectContentsItemFor(page);
    if (!m_status->text().startsWith(QStringLiteral("This link leads out")))
        m_status->clear();
}

void frmHelp::selectContentsItemFor(const QString& page)
{
    if (page.isEmpty())
        return;
    QTreeWidgetItem* current = m_contents->currentItem();
    if (current && current->data(0, PageRole).toString() == page)
        return;
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, PageRole).toString() == page) {
            const QSignalBlocker quiet(m_contents);
            m_contents->setCurrentItem(*it);
            m_contents->scrollToItem(*it);
            return;
        }
    }
}

void frmHelp::search(const QString& words)
{
    m_tabs->setCurrentIndex(1);
    m_searchText->setText(words);
    runSearch();
}

void frmHelp::runSearch()
{
    m_results->clear();
    if (!m_file)
        return;
    const QString words = m_searchText->text().simplified();
    if (words.isEmpty()) {
        m_resultCount->setText(QStringLiteral("Type one or more words to find."));
        return;
    }
    const QList<HelpSearchHit> hits = m_file->search(words);
    for (const HelpSearchHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, m_results);
        item->setData(PageRole, hit.page);
        item->setToolTip(hit.excerpt);
    }
    m_resultCount->setText(hits.isEmpty() ? QStringLiteral("No page contains \"%1\".").arg(words)
                           : hits.size() == 1 ? QStringLiteral("1 page found.")
                                              : QStringLiteral("%1 pages found.").arg(hits.size()));
    if (!hits.isEmpty())
        m_results->setCurrentRow(0);
}

void frmHelp::showStatus(const QString& text)
{
    m_status->setText(text);
}

void frmHelp::showEvent(QShowEvent* event)
{
    // The home's glossary may have been loaded after the window was made.
    m_wordList->setVisible(!m_context.tables.glossary.isEmpty());
    QWidget::showEvent(event);
}

void frmHelp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
