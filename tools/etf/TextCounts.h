#pragma once

#include <QStringView>

/// The sentences, words and syllables of some text, the counts behind the average
/// sentence length and the Flesch reading ease. Counts of several texts add up, so a
/// figure can cover a whole question bank.
struct TextCounts {
    int sentences = 0;
    int words = 0;
    int syllables = 0;

    /// Counts one text. A sentence ends at '.', '!' or '?' before a space or the end of
    /// the text (so "1.5" and "e.g.x" do not end one); a text without such an end is one
    /// sentence. Words are runs of letters, digits and apostrophes, joined by hyphens.
    static TextCounts of(QStringView text);
    /// The syllables of one word, by the usual spelling rules (groups of vowels, a silent
    /// final e, "-le" after a consonant). A number counts one syllable a digit.
    static int syllablesOf(QStringView word);

    TextCounts& operator+=(const TextCounts& other);

    /// Words per sentence; 0 for no text.
    double wordsPerSentence() const;
    /// 206.835 - 1.015 words per sentence - 84.6 syllables per word; 0 for no text.
    /// Plain English for adults scores 60 or more.
    double readingEase() const;
};
