#pragma once

#include "help/HelpFile.h"
#include "session/AppContext.h"

#include <QWidget>

#include <memory>

class HelpBrowser;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

/// The program's help window: the help file's contents on the left, its pages on the
/// right, back and forward through the pages read, and a search over their text. It is a
/// window of its own, independent of the menu, and stays open while the user works.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(const AppContext& context, QWidget* parent = nullptr);
    ~frmHelp() override;

    /// Opens the help file at `path` and shows it at its contents and first page. A missing,
    /// unreadable or damaged file is explained in a message naming it; the window then
    /// stays as it was and false is returned.
    bool openFile(const QString& path);
    /// The file shown now; empty before one was opened.
    QString filePath() const;

    /// Shows the page, as a click on a link to it would.
    void openPage(const HelpLocation& location);
    QString currentPage() const;
    /// Searches the pages' text and lists the pages found.
    void search(const QString& words);

    HelpBrowser* txtPage() const { return m_page; }
    QTreeWidget* tvwContents() const { return m_contents; }
    QListWidget* lstResults() const { return m_results; }
    QLabel* lblStatus() const { return m_status; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showContents();
    void contentsItemChosen(QTreeWidgetItem* item);
    void pageShown(const QUrl& url);
    void selectContentsItemFor(const QString& page);
    void runSearch();
    void showStatus(const QString& text);

    AppContext m_context;
    std::unique_ptr<HelpFile> m_file;

    QPushButton* m_back = nullptr;
    QPushButton* m_forward = nullptr;
    QPushButton* m_home = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_wordList = nullptr; ///< shown only when the home has a glossary
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_searchText = nullptr;
    QPushButton* m_searchButton = nullptr;
    QLabel* m_resultCount = nullptr;
    QListWidget* m_results = nullptr;
    HelpBrowser* m_page = nullptr;
    QLabel* m_status = nullptr;
};
