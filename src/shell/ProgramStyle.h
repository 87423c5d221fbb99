#pragma once

#include <QColor>
#include <QString>

class QApplication;

/// How the program's stylesheet is drawn: the text size in per cent and the look.
struct ProgramLook {
    int textSize = 100; ///< per cent
    bool highContrast = false;
};

/// The program's one stylesheet, kept as a resource.
QString programStyleSheet();

/// The stylesheet for a look: sizes scaled to the text size and, in high contrast, every
/// colour made plain (white or a dark shade behind, text and marks at least 7:1) and
/// focus rings made thick.
QString programStyleSheet(const ProgramLook& look);

/// The colour a high-contrast look gives a colour of the usual one, by the property that
/// carries it ("color", "background", "border", ...) and whether the rule is a focus rule.
QColor highContrastColour(const QColor& colour, const QString& property);

/// The WCAG 2.1 contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

/// Gives the whole program its stylesheet; windows carry no sheets of their own.
void applyProgramStyle(QApplication& app);
