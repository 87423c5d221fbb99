#pragma once

#include <QString>

class Glossary;

/// The rich text a label shows for a plain text with the glossary's words marked: each
/// word a link "word:<entry>" with a dotted underline, in `colour` (a colour name such as
/// "#1a1a1a", the text's own) when given. Blanks and line breaks stay as written, and
/// every other character is shown as itself.
QString glossaryMarkedText(const Glossary& glossary, const QString& plainText, const QString& colour = QString());

/// The entry a link of glossaryMarkedText names; -1 for any other link.
int glossaryEntryOfLink(const QString& link);
