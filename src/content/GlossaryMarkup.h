#pragma once

#include <QString>

class Glossary;

/// The rich text a label shows for a plain text with the glossary's words marked: each
/// word a link "word:<entry>" with a dotted underline in the text's own colour. Blanks
/// and line breaks stay as written, and every other character is shown as itself.
QString glossaryMarkedText(const Glossary& glossary, const QString& plainText);

/// The entry a link of glossaryMarkedText names; -1 for any other link.
int glossaryEntryOfLink(const QString& link);
