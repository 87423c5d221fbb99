#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

/// One word of the glossary: the headword as written (it may be several words), its
/// plain meaning and an example, which may be empty. A word with everyday senses the
/// glossary does not mean ("right", "pass") may be listed only: it is in the word lists
/// but never marked in a text.
struct GlossaryEntry {
    QString word;
    QString meaning;
    QString example;
    bool listOnly = false;
};

/// Where a glossary word stands in a text: `entry` is the index of its glossary entry.
struct GlossarySpan {
    qsizetype start = 0;
    qsizetype length = 0;
    int entry = -1;

    bool operator==(const GlossarySpan&) const = default;
};

/// The home's word list (glossary.tsv): one entry a line, "word<TAB>meaning<TAB>example",
/// and after a fourth tab "list only" for a word that is listed but not marked.
/// Words are found in texts case-insensitively and as whole words only, the longest
/// headword first, with simple plurals (s, es, and ies for a headword ending in y). A
/// word touching an "&" is never marked, so access keys and entities stay whole.
class Glossary {
public:
    /// A word list larger than this is not a glossary; the program then shows no word help.
    static constexpr qint64 MaxBytes = qint64(2) * 1024 * 1024;

    /// Reads the entries of a UTF-8 text. Bad lines and repeated words are skipped, each
    /// with a line in `problems` when it is given; blank lines are allowed.
    static Glossary parse(const QString& text, QStringList* problems = nullptr);
    /// Reads the file at `path`. A missing file gives an empty glossary and no problem;
    /// a file that cannot be read, or is not UTF-8, gives an empty glossary and a problem.
    static Glossary read(const QString& path, QStringList* problems = nullptr);

    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return int(m_entries.size()); }
    const QList<GlossaryEntry>& entries() const { return m_entries; }
    const GlossaryEntry& entry(int index) const { return m_entries.at(index); }

    /// The entry for a word as it may stand in a text (any case, a plural, blanks or line
    /// breaks between its words); -1 when the glossary does not hold it.
    int find(QStringView word) const;
    /// The glossary words in `text` that are marked (not the list-only ones), left to
    /// right, never overlapping.
    QList<GlossarySpan> spans(QStringView text) const;
    /// The entries whose words stand in any of `texts`, each once, in the order met.
    QList<int> entriesIn(const QStringList& texts) const;

private:
    void addEntry(GlossaryEntry entry);
    void buildMatcher();

    QList<GlossaryEntry> m_entries;
    QHash<QString, int> m_byKey;
    QRegularExpression m_matcher;
};
