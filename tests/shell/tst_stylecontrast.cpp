/*
 * Checks the program's stylesheet for colour contrast in two ways. StyleRules parses the sheet
 * text into (selector, property) values, and the data-driven slots compare colour pairs by the
 * WCAG 2.1 ratio; pixel helpers compare rendered widgets where a sheet colour alone cannot show
 * what appears on screen. Each data row names a foreground selector and property, a background
 * selector and property, and a minimum ratio. checkColourPair fetches a row, builds StyleRules
 * from programStyleSheet for the row's look, and fails when either colour is absent or the ratio
 * falls short. Other checks scan the sheet text directly for focus-ring widths and text-size
 * scaling, and ScopedProgramStyle installs the sheet on the application while rendered widgets are
 * grabbed.
 */
#include "practice/AnswerOption.h"
#include "shell/ProgramStyle.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QColor>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>

#include <cmath>
#include <optional>

using namespace testsupport;

namespace {

/// The declarations of the program's stylesheet, by selector: the last rule that names a
/// selector and sets a property wins, as in the sheet itself for rules of one selector.
class StyleRules {
public:
    // Parses flat rules only: the rule pattern admits no braces inside a selector list or a body,
    // so each match is one selector list with its declarations. Each comma-separated selector
    // receives every declaration of its rule, so "A, B { color: #000000; }" stores (A, color) and
    // (B, color). A later match overwrites an earlier one for the same pair.
    explicit StyleRules(QString sheet)
    {
        // Comments go first, matched lazily so each one ends at its own closing mark and a comment
        // holding braces, commas or colons cannot split or add rules; DotMatchesEverything lets a
        // comment span lines.
        sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                        QRegularExpression::DotMatchesEverythingOption));
        const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^{}]*)\\}"));
        for (auto match = rule.globalMatch(sheet); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            const QStringList selectors = m.captured(1).split(QLatin1Char(','));
            const QStringList declarations = m.captured(2).split(QLatin1Char(';'));
            for (const QString& selector : selectors) {
                for (const QString& declaration : declarations) {
                    // Fragments without a colon, such as the empty one after a rule's last
                    // semicolon, are skipped; the first colon splits name from value, so a value
                    // may hold more colons.
                    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
                    if (colon < 0)
                        continue;
                    m_values[{normalised(selector), declaration.left(colon).trimmed()}] =
                        declaration.mid(colon + 1).trimmed();
                }
            }
        }
    }

    /// The colour a selector gives a property; "border" and "border-color" are read from
    /// either form.
    std::optional<QColor> colour(const QString& selector, const QString& property) const
    {
        // For "border", border-color is tried before the shorthand, so "border-color: #111111"
        // wins over "border: 1px solid #222222" wherever each stands in the sheet.
        QStringList properties{property};
        if (property == QLatin1String("border"))
            properties = {QStringLiteral("border-color"), QStringLiteral("border")};
        for (const QString& name : properties) {
            // Lookup is by exact selector text after whitespace is collapsed, with no cascade:
            // "X:hover" finds only what rules written for "X:hover" set, not what a rule for "X"
            // sets.
            const auto found = m_values.constFind({normalised(selector), name});
            if (found == m_values.cend())
                continue;
            // Only six-digit hex colours and the word white are recognised; a value in any other
            // form is passed over, and if no candidate property yields one the result is empty.
            // For example "1px solid #aab6c6" yields #aab6c6.
            const QRegularExpressionMatch hex =
                QRegularExpression(QStringLiteral("#[0-9a-fA-F]{6}\\b|\\bwhite\\b")).match(*found);
            if (hex.hasMatch())
                return QColor(hex.captured());
        }
        return std::nullopt;
    }

private:
    // Collapses runs of whitespace and trims, so line breaks and indentation in the sheet don't
    // matter, but spacing around a combinator still does: "A > B" and "A>B" are different keys.
    static QString normalised(const QString& selector) { return selector.simplified(); }

    // Keyed by (normalised selector, trimmed property name), holding the trimmed declaration
    // value.
    QHash<QPair<QString, QString>, QString> m_values;
};

// Relative luminance as WCAG 2.1 defines it: each sRGB channel in 0..1 is linearised and the three
// are weighted, giving 0 for black and 1 for white.
double relativeLuminance(const QColor& colour)
{
    auto channel = [](double value) {
        // For grey #767676 each channel is 118/255 ≈ 0.463, linearised to ((0.463 + 0.055) /
        // 1.055)^2.4 ≈ 0.181; the weights sum to 1, so its luminance is also about 0.181.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

/// The contrast ratio of WCAG 2.1, from 1 to 21.
double wcagContrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Taking max over min makes the ratio independent of argument order. #767676 on white gives (1
    // + 0.05) / (0.181 + 0.05) ≈ 4.54, just over the 4.5 text minimum; white on black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// The strongest contrast of any pixel of `area` against `background`: a line drawn
/// thinner than a pixel, or dotted, is blended with what is behind it and never reaches
/// the colour the sheet gives it.
double strongestAgainst(const QImage& image, const QRect& area, const QColor& background)
{
    // Starts at 1, the lowest possible ratio, which is also the result for an empty area.
    double strongest = 1.0;
    // Both bounds are inclusive, matching what QRect's bottom() and right() return.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), background));
    return strongest;
}

/// How many pixels of two renderings of one place differ by at least `ratio`: the mark
/// that shows a state, against the same place without it.
int pixelsStandingOut(const QImage& without, const QImage& with, double ratio)
{
    // Only the overlap of the two images is compared, so grabs of slightly different sizes are
    // still compared pixel for pixel at the same coordinates.
    int count = 0;
    for (int y = 0; y < std::min(without.height(), with.height()); ++y)
        for (int x = 0; x < std::min(without.width(), with.width()); ++x)
            if (contrastRatio(without.pixelColor(x, y), with.pixelColor(x, y)) >= ratio)
                ++count;
    return count;
}

/// Gives the application the program's stylesheet for one test.
class ScopedProgramStyle {
public:
    // Every widget shown while an instance lives is styled by the program's sheet.
    ScopedProgramStyle() { qApp->setStyleSheet(programStyleSheet()); }
    // Clearing back to an empty sheet leaves later tests unstyled; declare the guard before the
    // widgets it styles so they are destroyed before it.
    ~ScopedProgramStyle() { qApp->setStyleSheet(QString()); }
};

// Selectors must be written exactly as in the sheet, up to whitespace, because StyleRules matches
// text rather than widgets; the rows append pseudo-states such as ":hover" or "::indicator" to
// these.
const QString PracticeWindow = QStringLiteral("QWidget#FrmPracQuest");
const QString PracticeButton = QStringLiteral("#FrmPracQuest > QPushButton");
const QString Option = QStringLiteral("#FrmPracQuest > AnswerOption");
const QString StrongButton = QStringLiteral("#FrmPracQuest > #CmdCheckAns");
const QString DialogButton = QStringLiteral("#frmAns QPushButton");
const QString BoxButton = QStringLiteral("QMessageBox#messageBox QPushButton");
const QString Guessed = QStringLiteral("#frmAns #chkGuessed");
const QString TestSpeaker = QStringLiteral("#FrmSampletest QToolButton");

} // namespace

// The two data-driven checks share checkColourPair; their data functions differ in the look and
// thresholds they pass to addColourPairs, and the high-contrast one adds rows for its own bands,
// menu and buttons.
class TestStyleContrast : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Text needs 4.5:1 against what is behind it, focus and state marks 3:1 against the
    // colours next to them (WCAG 2.1 AA, 1.4.3 and 1.4.11).
    void coloursOfThePracticeWindowsAndBoxesContrast_data() { addColourPairs(false, 4.5, 3.0); }
    // Qt Test runs this once per row of the matching _data function, pairing them by name.
    void coloursOfThePracticeWindowsAndBoxesContrast() { checkColourPair(); }

    // The high-contrast look: text and marks at least 7:1 (WCAG 2.1 AAA, 1.4.6), for the
    // same pairs, and for the light text on the dark bands and the marks of a result.
    void highContrastColoursReachSevenToOne_data()
    {
        // Every usual pair is checked again at 7:1 for text and marks alike, before the rows that
        // only the high-contrast look must meet.
        addColourPairs(true, 7.0, 7.0);
        const QString c = QStringLiteral("color");
        const QString bg = QStringLiteral("background");
        QTest::newRow("test title on the band")
            << true << "#FrmSampletest #Label2" << c << "#FrmSampletest #Shape1" << bg << 7.0;
        QTest::newRow("result summary on the band, passed")
            << true << "#FrmResult #Shape1 #LblSummary[pass=\"true\"]" << c << "#FrmResult #Shape1" << bg << 7.0;
        QTest::newRow("result summary on the band, not passed")
            << true << "#FrmResult #Shape1 #LblSummary[pass=\"false\"]" << c << "#FrmResult #Shape1" << bg << 7.0;
        QTest::newRow("result row passed") << true << "#FrmResult #Shape2 QLabel[pass=\"true\"]" << c
                                           << "#FrmResult #Shape2" << bg << 7.0;
        QTest::newRow("result row not passed") << true << "#FrmResult #Shape2 QLabel[pass=\"false\"]" << c
                                               << "#FrmResult #Shape2" << bg << 7.0;
        // Where one selector sets both text colour and fill, the pair comes from a single rule.
        QTest::newRow("menu button") << true << "#frmMain #Shape3 QPushButton" << c << "#frmMain #Shape3 QPushButton"
                                     << bg << 7.0;
        // Edges and focus rings are read through the border lookup, which prefers border-color
        // over the shorthand.
        QTest::newRow("menu button edge against the menu")
            << true << "#frmMain #Shape3 QPushButton" << "border" << "#frmMain #Shape3" << bg << 7.0;
        QTest::newRow("menu focus ring") << true << "#frmMain #Shape3 QPushButton:focus" << "border"
                                         << "#frmMain #Shape3" << bg << 7.0;
        QTest::newRow("disabled help button") << true << "#frmHelp QPushButton:disabled" << c
                                              << "#frmHelp QPushButton:disabled" << bg << 7.0;
        // Bare QPushButton rows cover buttons outside the named windows.
        QTest::newRow("a window's own button") << true << "QPushButton" << c << "QPushButton" << bg << 7.0;
        QTest::newRow("a window's own focus ring") << true << "QPushButton:focus" << "border" << "QPushButton" << bg
                                                   << 7.0;
    }
    void highContrastColoursReachSevenToOne() { checkColourPair(); }

    // Focus rings of the high-contrast look are three pixels wide wherever the usual
    // look draws a ring.
    void highContrastFocusRingsAreThick()
    {
        // Text size 100 with the high-contrast look; the first field scales sizes, as
        // textSizeScalesTheSheet shows.
        const QString sheet = programStyleSheet({100, true});
        // Matches each flat rule whose selector text contains :focus; a selector list with several
        // parts counts as one rule.
        const QRegularExpression focusRule(QStringLiteral("([^{}]*:focus[^{}]*)\\{([^{}]*)\\}"));
        int rings = 0;
        for (auto it = focusRule.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString body = m.captured(2);
            // Bodies with no border, or a transparent one, draw no visible ring and are not
            // counted.
            if (!body.contains(QLatin1String("border")) || body.contains(QLatin1String("transparent")))
                continue;
            ++rings;
            // The failure message is the selector and body, so the thin ring can be found in the
            // sheet.
            QVERIFY2(body.contains(QLatin1String("3px")), qPrintable(m.captured(1).simplified() + body));
        }
        // More than ten counted rules guards against the pattern matching nothing, which would let
        // every check above pass without testing anything.
        QVERIFY(rings > 10);
    }

    // Text size scales the sheet's text and control sizes, and leaves edges as they are.
    void textSizeScalesTheSheet()
    {
        // The default arguments must give the same sheet as {100, false}, which the last check
        // confirms.
        const QString usual = programStyleSheet();
        const QString large = programStyleSheet({150, false});
        QVERIFY(usual.contains(QLatin1String("#FrmPracQuest > #LblHeader { color: #0b1f4d; background: transparent; "
                                             "font-size: 17pt;")));
        // At 150 the heading's 17pt becomes 17 × 1.5 = 25.5pt.
        QVERIFY(large.contains(QLatin1String("#FrmPracQuest > #LblHeader { color: #0b1f4d; background: transparent; "
                                             "font-size: 25.5pt;")));
        QVERIFY(large.contains(QLatin1String("min-height: 45px; padding: 6px 27px; font-size: 16.5pt;")));
        // Border widths stay at 1px at 150, since edges are not scaled.
        QVERIFY(large.contains(QLatin1String("border: 1px solid #aab6c6;")));
        QCOMPARE(programStyleSheet({100, false}), usual);
    }

private:
    // Rows pair a foreground with a background; the text minimum applies to text rows and the mark
    // minimum to borders, focus fills and indicators, so one list serves both looks.
    void addColourPairs(bool highContrast, double text, double mark)
    {
        QTest::addColumn<bool>("highContrast");
        QTest::addColumn<QString>("foreground");
        QTest::addColumn<QString>("foregroundProperty");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("backgroundProperty");
        QTest::addColumn<double>("minimum");
        const QString c = QStringLiteral("color");
        const QString bg = QStringLiteral("background");
        const QString border = QStringLiteral("border");
        const bool hc = highContrast;

        QTest::newRow("question text") << hc << "#QuestionArea #Label4" << c << "#QuestionArea #Label4" << bg << text;
        QTest::newRow("question number") << hc << "#FrmPracQuest > #LblQuest" << c << PracticeWindow << bg << text;
        QTest::newRow("question number under the mouse")
            << hc << "#FrmPracQuest > #LblQuest[hot=\"true\"]" << c << PracticeWindow << bg << text;
        QTest::newRow("part title") << hc << "#FrmPracQuest > #LblSubHeader" << c << PracticeWindow << bg << text;
        QTest::newRow("heading") << hc << "#FrmPracQuest > #LblHeader" << c << PracticeWindow << bg << text;
        QTest::newRow("answer option") << hc << Option << c << Option << bg << text;
        QTest::newRow("answer option under the mouse") << hc << Option << c << Option + ":hover" << bg << text;
        QTest::newRow("chosen answer option") << hc << Option << c << Option + ":checked" << bg << text;
        QTest::newRow("answer option with the focus") << hc << Option << c << Option + ":focus" << bg << text;
        QTest::newRow("button") << hc << PracticeButton << c << PracticeButton << bg << text;
        QTest::newRow("button under the mouse") << hc << PracticeButton << c << PracticeButton + ":hover" << bg << text;
        QTest::newRow("button pressed") << hc << PracticeButton << c << PracticeButton + ":pressed" << bg << text;
        QTest::newRow("Answer and Next") << hc << StrongButton << c << StrongButton << bg << text;
        QTest::newRow("Answer and Next under the mouse") << hc << StrongButton << c << StrongButton + ":hover" << bg << text;
        QTest::newRow("Answer and Next with the focus")
            << hc << StrongButton + ":focus" << c << StrongButton + ":focus" << bg << text;
        // The right verdict is picked out by a property selector; the plain #Label1 rule supplies
        // the wrong verdict's colour.
        QTest::newRow("right verdict") << hc << "#frmAns #Label1[right=\"true\"]" << c << "QDialog#frmAns" << bg << text;
        QTest::newRow("wrong verdict") << hc << "#frmAns #Label1" << c << "QDialog#frmAns" << bg << text;
        QTest::newRow("explanation") << hc << "#FrmExplain #Label1" << c << "#FrmExplain #Label1" << bg << text;
        QTest::newRow("jump prompt") << hc << "#frmGoto #Label1" << c << "QDialog#frmGoto" << bg << text;
        QTest::newRow("jump number") << hc << "#frmGoto QLineEdit" << c << "#frmGoto QLineEdit" << bg << text;
        QTest::newRow("result heading") << hc << "#FrmPracResult #Label4" << c << "QDialog#FrmPracResult" << bg << text;
        QTest::newRow("result column heads") << hc << "#FrmPracResult #Label2" << c << "QDialog#FrmPracResult" << bg << text;
        QTest::newRow("result saved") << hc << "#FrmPracResult #Lblsave" << c << "QDialog#FrmPracResult" << bg << text;
        QTest::newRow("result not saved")
            << hc << "#FrmPracResult #Lblsave[failed=\"true\"]" << c << "QDialog#FrmPracResult" << bg << text;
        QTest::newRow("message box text") << hc << "QMessageBox#messageBox QLabel" << c << "QMessageBox#messageBox" << bg
                                          << text;
        QTest::newRow("message box button") << hc << BoxButton << c << BoxButton << bg << text;
        QTest::newRow("message box button under the mouse") << hc << BoxButton << c << BoxButton + ":hover" << bg << text;

        // From here rows use the mark minimum: each ring, edge or state fill is compared with each
        // colour it touches, both the control's own fill and the window around it.
        QTest::newRow("focus ring against the button") << hc << DialogButton + ":focus" << border << DialogButton << bg << mark;
        QTest::newRow("focus ring against the window") << hc << DialogButton + ":focus" << border << "QDialog#frmAns" << bg
                                                       << mark;
        // Both sides are fills: this button's focus shows as a change of fill, so the focus fill
        // must stand apart from the usual fill by the mark minimum.
        QTest::newRow("Answer and Next: focus fill against the usual fill")
            << hc << StrongButton + ":focus" << bg << StrongButton << bg << mark;
        QTest::newRow("Answer and Next: focus border against the button bar")
            << hc << StrongButton + ":focus" << border << "#FrmPracQuest > #Shape3" << bg << mark;
        QTest::newRow("Answer and Next: focus border against the focus fill")
            << hc << StrongButton + ":focus" << border << StrongButton + ":focus" << bg << mark;
        QTest::newRow("question text focus") << hc << "#QuestionArea #Label4:focus" << border << "#QuestionArea #Label4"
                                             << bg << mark;
        QTest::newRow("question number focus") << hc << "#FrmPracQuest > #LblQuest:focus" << border << PracticeWindow << bg
                                               << mark;
        QTest::newRow("chosen option against the window") << hc << Option + ":checked" << border << PracticeWindow << bg
                                                          << mark;
        QTest::newRow("option with the focus against the window") << hc << Option + ":focus" << border << PracticeWindow
                                                                  << bg << mark;
        QTest::newRow("option with the focus against its fill")
            << hc << Option + ":focus" << border << Option + ":focus" << bg << mark;
        QTest::newRow("chosen option against an option") << hc << Option + ":checked" << border << Option << bg << mark;
        QTest::newRow("read-aloud focus against the button")
            << hc << "#FrmPracQuest > QToolButton:focus" << border << "#FrmPracQuest > QToolButton" << bg << mark;
        QTest::newRow("read-aloud focus against the window")
            << hc << "#FrmPracQuest > QToolButton:focus" << border << PracticeWindow << bg << mark;
        QTest::newRow("explanation focus") << hc << "#FrmExplain #Label1:focus" << border << "#FrmExplain #Label1" << bg
                                           << mark;
        QTest::newRow("answer option edge against the window") << hc << Option << border << PracticeWindow << bg << mark;
        QTest::newRow("answer option edge against its fill") << hc << Option << border << Option << bg << mark;
        QTest::newRow("answer option edge under the mouse")
            << hc << Option + ":hover" << border << PracticeWindow << bg << mark;
        // Four rows, one per state of the option behind the unchosen circle; the empty state gives
        // the plain row its name, "unchosen answer circle on the option".
        for (const QString state : {QString(), QStringLiteral(":hover"), QStringLiteral(":focus"),
                                    QStringLiteral(":checked")})
            QTest::addRow("unchosen answer circle on the option%s", qPrintable(state))
                << hc << Option + "::indicator" << border << Option + state << bg << mark;
        QTest::newRow("chosen answer circle on the chosen option")
            << hc << Option + "::indicator:checked" << border << Option + ":checked" << bg << mark;
        QTest::newRow("\"I guessed\" box edge against the window") << hc << Guessed + "::indicator" << border
                                                                 << "QDialog#frmAns" << bg << mark;
        QTest::newRow("\"I guessed\" box edge against its fill") << hc << Guessed + "::indicator" << border
                                                               << Guessed + "::indicator" << bg << mark;
        // The tick is checked through the indicator's checked fill against the dialog's
        // background.
        QTest::newRow("\"I guessed\" ticked against the window") << hc << Guessed + "::indicator:checked" << bg
                                                               << "QDialog#frmAns" << bg << mark;
        QTest::newRow("\"I guessed\" focus") << hc << Guessed + ":focus" << border << "QDialog#frmAns" << bg << mark;
        QTest::newRow("test read-aloud edge against its fill") << hc << TestSpeaker << border << TestSpeaker << bg << mark;
        QTest::newRow("test read-aloud edge against the card") << hc << TestSpeaker << border << "#FrmSampletest #Shape3"
                                                               << bg << mark;
        QTest::newRow("message box focus against the button") << hc << BoxButton + ":focus" << border << BoxButton << bg
                                                              << mark;
        QTest::newRow("message box focus against the box") << hc << BoxButton + ":focus" << border
                                                           << "QMessageBox#messageBox" << bg << mark;
    }

    void checkColourPair()
    {
        QFETCH(bool, highContrast);
        QFETCH(QString, foreground);
        QFETCH(QString, foregroundProperty);
        QFETCH(QString, background);
        QFETCH(QString, backgroundProperty);
        QFETCH(double, minimum);
        // A fresh parse per row at text size 100; only the look varies between rows.
        const StyleRules rules(programStyleSheet({100, highContrast}));
        const std::optional<QColor> front = rules.colour(foreground, foregroundProperty);
        const std::optional<QColor> back = rules.colour(background, backgroundProperty);
        // A missing colour fails naming the selector and property, which happens when the selector
        // text differs from the sheet's or its value is neither a six-digit hex nor white.
        QVERIFY2(front, qPrintable(foreground + QLatin1Char(' ') + foregroundProperty));
        QVERIFY2(back, qPrintable(background + QLatin1Char(' ') + backgroundProperty));
        const double ratio = wcagContrast(*front, *back);
        // A failure reads, for example, "#777777 on #ffffff: 4.48:1, needs 4.5:1": one step
        // lighter than #767676 already falls short.
        QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3:1, needs %4:1")
                                                  .arg(front->name(), back->name())
                                                  .arg(ratio, 0, 'f', 2)
                                                  .arg(minimum)));
        // Passing ratios are logged so the margin of each pair shows in the test output.
        qInfo("%s on %s: %.2f:1", qPrintable(front->name()), qPrintable(back->name()), ratio);
    }

    // The marks as they are drawn, where the sheet's colour alone does not tell: a dotted
    // or thin line blends into what is behind it, and a circle or box the base style draws
    // takes none of the sheet's colours.
    void marksStandOutAsDrawn()
    {
        // Declared first so it is destroyed last, after the windows it styles.
        const ScopedProgramStyle style;
        // 3:1 is the non-text minimum that the sheet rows also use for marks.
        const double mark = 3.0;

        // The "Question n" label's focus mark, against the same label without the focus.
        QWidget practice;
        // Object names match the sheet's #FrmPracQuest and #LblQuest selectors, and the widgets
        // are direct children so the ">" rules apply to them.
        practice.setObjectName(QStringLiteral("FrmPracQuest"));
        practice.resize(420, 300);
        auto* number = new QLabel(QStringLiteral("Question 12"), &practice);
        number->setObjectName(QStringLiteral("LblQuest"));
        // Labels take no focus by default; strong focus lets the label receive focus so its :focus
        // rule can draw a ring.
        number->setFocusPolicy(Qt::StrongFocus);
        number->setGeometry(20, 20, 300, 30);
        // Holds the focus for the plain shot, so the label is first grabbed without its ring.
        auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"), &practice);
        elsewhere->setGeometry(20, 240, 120, 34);
        auto* option = new AnswerOption(&practice);
        option->setObjectName(QStringLiteral("Option1_0"));
        option->setText(QStringLiteral("People from Britain"));
        option->setGeometry(20, 70, 380, 48);
        practice.show();
        // Focus is only given within an active window, so without this wait setFocus could leave
        // the label without :focus.
        QVERIFY(QTest::qWaitForWindowActive(&practice));
        elsewhere->setFocus();
        // Taken with the window behind it, as it shows on screen.
        const auto shot = [number] { return number->parentWidget()->grab(number->geometry()).toImage(); };
        const QImage plain = shot();
        number->setFocus();
        // Confirms the focus moved; otherwise the two shots would match and the count would only
        // reflect that.
        QCOMPARE(QApplication::focusWidget(), number);
        const QImage focused = shot();
        // Roughly a one-pixel border all round: 2 × (300 + 30) = 660 for this 300×30 label, so a
        // ring changing fewer pixels than a full one-pixel outline fails.
        const int ring = 2 * (number->width() + number->height());
        QVERIFY2(pixelsStandingOut(plain, focused, mark) >= ring,
                 qPrintable(QStringLiteral("question number focus: %1 of %2 pixels")
                                .arg(pixelsStandingOut(plain, focused, mark))
                                .arg(ring)));

        // The circle of an answer not chosen, against the answer's fill.
        const QImage answer = option->grab().toImage();
        // Sampled near the right end at mid-height and taken as the option's fill behind the
        // circle.
        const QColor fill = answer.pixelColor(answer.width() - 6, answer.height() / 2);
        const int circle = option->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, option);
        // Assumes the circle sits 8 pixels in and is centred vertically; if the metric were 16,
        // the 48-pixel-high option gives a top of (48 − 16) / 2 = 16.
        const QRect circleArea(8, (option->height() - circle) / 2, circle, circle);
        // The strongest pixel decides, so antialiased edges do not lower the result as long as
        // some part of the circle reaches 3:1.
        const double circleContrast = strongestAgainst(answer, circleArea, fill);
        QVERIFY2(circleContrast >= mark, qPrintable(QStringLiteral("answer circle: %1:1").arg(circleContrast)));
        qInfo("unchosen answer circle: %.2f:1", circleContrast);

        // The "I guessed" box, against the feedback window.
        QDialog feedback;
        feedback.setObjectName(QStringLiteral("frmAns"));
        feedback.resize(300, 120);
        // The ampersand makes g the checkbox's mnemonic.
        auto* guessed = new QCheckBox(QStringLiteral("I &guessed"), &feedback);
        guessed->setObjectName(QStringLiteral("chkGuessed"));
        guessed->move(20, 40);
        // Gives the checkbox its size hint before initFrom copies its rectangle into the style
        // option.
        guessed->adjustSize();
        feedback.show();
        QVERIFY(QTest::qWaitForWindowExposed(&feedback));
        const QImage window = feedback.grab().toImage();
        QStyleOptionButton box;
        box.initFrom(guessed);
        // subElementRect returns the indicator in the checkbox's own coordinates; translating by
        // its position places it in the grabbed dialog image.
        const QRect boxArea =
            guessed->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, guessed).translated(guessed->pos());
        // Pixel (4, 4) lies in the dialog's corner, away from the checkbox at (20, 40), and stands
        // for the window's background.
        const double boxContrast = strongestAgainst(window, boxArea, window.pixelColor(4, 4));
        QVERIFY2(boxContrast >= mark, qPrintable(QStringLiteral("\"I guessed\" box: %1:1").arg(boxContrast)));
        qInfo("\"I guessed\" box: %.2f:1", boxContrast);
    }
};

TARVELO_TEST_MAIN(TestStyleContrast)
#include "tst_stylecontrast.moc"
