/*
 * Builds the program's stylesheet from resources and rewrites it for a look. In high contrast,
 * comments are stripped, each declaration's value passes through highContrastValue, and the result
 * is wrapped between two high-contrast resource sheets. For any text size other than 100, comments
 * are stripped again and the sizes of the properties sizeFollowsText lists are scaled. Colours are
 * judged by relative luminance and moved darker or lighter until they reach a 7:1 ratio. A
 * resource that cannot be opened contributes an empty string.
 */
#include "shell/ProgramStyle.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

QString resourceText(const QString& path)
{
    QFile sheet(path);
    // A missing or unreadable resource yields an empty string, so the sheet built from it simply
    // lacks that part.
    if (!sheet.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(sheet.readAll());
}

double channel(double value)
{
    // Linearises one sRGB channel in 0..1: small values scale linearly, larger ones follow the 2.4
    // power curve.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// Sizes that make the text and the controls around it larger; border widths stay, so
// edges and focus rings keep their weight.
bool sizeFollowsText(const QString& property)
{
    // Matched by exact property name, so a "padding" shorthand with several values has all of its
    // values scaled.
    static const QStringList scaled{QStringLiteral("font-size"),      QStringLiteral("min-height"),
                                    QStringLiteral("min-width"),      QStringLiteral("padding"),
                                    QStringLiteral("padding-left"),   QStringLiteral("padding-right"),
                                    QStringLiteral("padding-top"),    QStringLiteral("padding-bottom"),
                                    QStringLiteral("spacing"),        QStringLiteral("width"),
                                    QStringLiteral("height"),         QStringLiteral("border-radius")};
    return scaled.contains(property);
}

QString scaledValue(const QString& value, double factor)
{
    // Only numbers with pt or px are scaled; bare numbers and other units pass unchanged.
    static const QRegularExpression size(QStringLiteral("(\\d+(?:\\.\\d+)?)(pt|px)"));
    QString out;
    qsizetype from = 0;
    for (auto it = size.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(from, m.capturedStart() - from);
        // At 125 %, "9pt" becomes 11.25 and round(22.5)/2 gives 11.5pt, while "10px" becomes 12.5
        // and rounds to 13px.
        const double scaled = m.captured(1).toDouble() * factor;
        // Points keep a half point; pixels are whole.
        const double rounded = m.captured(2) == QLatin1String("pt") ? std::round(scaled * 2) / 2 : std::round(scaled);
        out += QString::number(rounded) + m.captured(2);
        from = m.capturedEnd();
    }
    return out + value.mid(from);
}

bool isBackground(const QString& property)
{
    return property.startsWith(QLatin1String("background")) || property == QLatin1String("selection-background-color");
}

bool isText(const QString& property)
{
    return property == QLatin1String("color") || property == QLatin1String("selection-color");
}

QString highContrastValue(const QString& property, QString value, bool focusRule)
{
    // Only six-digit hex colours and the word white are rewritten; other colour forms pass
    // unchanged.
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6}\\b|\\bwhite\\b"));
    QString out;
    qsizetype from = 0;
    for (auto it = colour.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += value.mid(from, m.capturedStart() - from);
        // name() writes the new colour back as #rrggbb.
        out += highContrastColour(QColor(m.captured()), property).name();
        from = m.capturedEnd();
    }
    out += value.mid(from);
    // A focus ring is thick: three pixels wherever the usual look draws one.
    if (focusRule && (property == QLatin1String("border") || property.startsWith(QLatin1String("border-")))) {
        static const QRegularExpression width(QStringLiteral("\\b\\d+px\\b"));
        // A border-color in a focus rule gets the width and style appended inside the same
        // declaration: "border-color: <colour>; border-width: 3px; border-style: solid".
        if (property == QLatin1String("border") || property == QLatin1String("border-width"))
            out.replace(width, QStringLiteral("3px"));
        else if (property == QLatin1String("border-color"))
            out += QStringLiteral("; border-width: 3px; border-style: solid");
    }
    return out;
}

// Rewrites every declaration of the sheet through `change(selector, property, value)`.
template <typename Change>
QString rewriteDeclarations(const QString& sheet, Change change)
{
    // Matches a selector and one brace block with no braces nested inside it.
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
    QString out;
    qsizetype from = 0;
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Everything up to the block body, the selector and "{" included, is copied unchanged.
        out += sheet.mid(from, m.capturedStart(2) - from);
        const QString selector = m.captured(1);
        QStringList declarations = m.captured(2).split(QLatin1Char(';'));
        for (QString& declaration : declarations) {
            const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
            // Pieces without a colon, such as the empty text after a final ";", are kept
            // unchanged; the value passed on keeps its leading spaces, while the property is
            // trimmed.
            if (colon < 0)
                continue;
            const QString property = declaration.left(colon).trimmed();
            declaration = declaration.left(colon + 1) + change(selector, property, declaration.mid(colon + 1));
        }
        out += declarations.join(QLatin1Char(';'));
        from = m.capturedEnd(2);
    }
    return out + sheet.mid(from);
}

QString withoutComments(QString sheet)
{
    // Comments are removed first, so a comment's text cannot become part of a selector or a
    // declaration.
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    return sheet.remove(comment);
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // White against black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor highContrastColour(const QColor& colour, const QString& property)
{
    // A luminance of 0.3 splits colours into light and dark; each property kind then treats the
    // two groups differently.
    const bool light = relativeLuminance(colour) > 0.3;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // Light text stands on a dark fill: it is made lighter until it reaches 7:1 against
    // black. Everything else dark is made darker, keeping its hue, until it reaches 7:1
    // against white, so the dark bands, the green of a pass and the red of a fail keep
    // their meaning.
    auto darkened = [&](QColor c) {
        // Each darker(105) step lowers the brightness by a factor of 1.05, for at most 100 steps.
        for (int i = 0; i < 100 && contrastRatio(c, white) < 7.0; ++i)
            c = c.darker(105);
        return c;
    };
    auto lightened = [&](QColor c) {
        // Each step adds 0.03 to every channel, clamped at 1.0, so white is reached within 34
        // steps.
        for (int i = 0; i < 100 && contrastRatio(c, black) < 7.0; ++i)
            c = QColor::fromRgbF(std::min(1.0f, c.redF() + 0.03f), std::min(1.0f, c.greenF() + 0.03f),
                                 std::min(1.0f, c.blueF() + 0.03f));
        return c;
    };
    // A light fill becomes plain white, and a dark one is darkened until it reaches 7:1 against
    // white.
    if (isBackground(property))
        return light ? white : darkened(colour);
    if (isText(property))
        return light ? lightened(colour) : darkened(colour);
    // Edges, lines and grid: light edges on light fills become black.
    return light ? black : darkened(colour);
}

QString programStyleSheet()
{
    return resourceText(QStringLiteral(":/style/tarvelo.qss")) + resourceText(QStringLiteral(":/style/settings.qss"));
}

QString programStyleSheet(const ProgramLook& look)
{
    QString sheet = programStyleSheet();
    // Colours are rewritten before the sizes are scaled, so the sizes in both high-contrast
    // resource sheets are scaled too.
    if (look.highContrast) {
        sheet = rewriteDeclarations(withoutComments(sheet), [](const QString& selector, const QString& property,
                                                               const QString& value) {
            return highContrastValue(property, value, selector.contains(QLatin1String(":focus")));
        });
        sheet = resourceText(QStringLiteral(":/style/high-contrast-base.qss")) + sheet +
                resourceText(QStringLiteral(":/style/high-contrast.qss"));
    }
    // At 100 % the sheet's sizes stay exactly as written.
    if (look.textSize != 100) {
        const double factor = look.textSize / 100.0;
        sheet = rewriteDeclarations(withoutComments(sheet), [factor](const QString&, const QString& property,
                                                                     const QString& value) {
            return sizeFollowsText(property) ? scaledValue(value, factor) : value;
        });
    }
    return sheet;
}

void applyProgramStyle(QApplication& app)
{
    // Sets the standard sheet, with sizes unscaled and colours unchanged.
    app.setStyleSheet(programStyleSheet());
}
