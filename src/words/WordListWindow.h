#pragma once

#include "session/AppContext.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

/// A list of glossary words with their meanings and a search box: the whole glossary
/// (the "Word list"), or the words of what a window shows (its "Words" button). Enter or
/// a double click on a word opens its meaning pop-up.
class WordListWindow : public QDialog {
    Q_OBJECT
public:
    /// `entries` are the glossary entries to list, in order; empty lists the whole glossary.
    WordListWindow(const AppContext& context, const QList<int>& entries, const QString& title, QWidget* parent);

    /// The menu's "Word list" button, hidden (and outside any layout) until the caller
    /// finds a glossary loaded; a click shows the whole glossary over `parent`.
    static QPushButton* makeMenuButton(const AppContext& context, QWidget* parent);
    /// Shows the whole glossary over `parent` until the user closes it.
    static void showWholeList(const AppContext& context, QWidget* parent);

    /// Shows only the words (or meanings) that hold `text`, ignoring case.
    void search(const QString& text);

private:
    void showCurrent();
    void openPopup(QListWidgetItem* item);

    const AppContext& m_context;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_meaning = nullptr;
    QToolButton* m_speaker = nullptr;
};
